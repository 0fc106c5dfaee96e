#include "engine/picture_folder.h"

#include "engine/folder_files.h"
#include "platform/fd_io.h"
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

bool ReadPictureFile(const std::string& path, std::string& bytes) {
    return platform::ReadRegularFile(path, kMaxPictureBytes, bytes);
}

namespace {

// The folder of a file's path, as TemporaryPictureFile takes it: ending in '/', or empty for
// a bare name.
std::string FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string() : parent.string() + "/";
}

}  // namespace

bool WritePictureFile(const std::string& path, std::string_view bytes) {
    std::optional<TemporaryPictureFile> file = TemporaryPictureFile::Write(FolderOf(path), bytes);
    return file && file->PlaceAs(path);
}

std::optional<TemporaryPictureFile> TemporaryPictureFile::Write(const std::string& folder, std::string_view bytes) {
    // The temporary name does not end in ".jpg", so no listing takes it for a picture.
    std::string path = folder + ".picture-XXXXXX";  // kTemporaryPictureMask
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    TemporaryPictureFile file(folder, path);  // removes it on failure
    bool ok = platform::WriteAll(fd, bytes.data(), bytes.size());
    ok = ::fchmod(fd, 0644) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        return std::nullopt;
    return file;
}

TemporaryPictureFile::TemporaryPictureFile(TemporaryPictureFile&& other) noexcept
    : folder_(std::move(other.folder_)), path_(std::exchange(other.path_, {})) {}

TemporaryPictureFile& TemporaryPictureFile::operator=(TemporaryPictureFile&& other) noexcept {
    if (this != &other) {
        if (!path_.empty()) ::unlink(path_.c_str());
        folder_ = std::move(other.folder_);
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

TemporaryPictureFile::~TemporaryPictureFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

bool TemporaryPictureFile::PlaceAs(const std::string& path) {
    if (path_.empty() || FolderOf(path) != folder_ || ::rename(path_.c_str(), path.c_str()) != 0)
        return false;
    path_.clear();
    return true;
}

void RemoveStaleTemporaryPictures(const std::string& folder) { DeleteFilesInFolder(folder, kTemporaryPictureMask); }

}  // namespace engine
