#include "engine/picture_folder.h"

#include "engine/folder_files.h"
#include "platform/fd_io.h"
#include "platform/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>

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

// Makes a new file of the temporary names' form in folder, as mkstemp does but with the mode
// of any new file (0666 less the umask): a name is drawn until one is free. The descriptor, or
// -1 with errno set.
int CreateTemporaryFile(int folder, std::string& name) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::uint64_t kCount = sizeof kLetters - 1;
    thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".picture-";  // kTemporaryPictureMask; no ".jpg", so no listing takes it for a picture
        std::uint64_t bits = random();
        for (int i = 0; i < 6; ++i, bits /= kCount) name += kLetters[bits % kCount];
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool WritePictureFile(const std::string& path, std::string_view bytes) {
    std::optional<TemporaryPictureFile> file = TemporaryPictureFile::Write(FolderOf(path), bytes);
    return file && file->PlaceAs(path);
}

std::optional<TemporaryPictureFile> TemporaryPictureFile::Write(const std::string& folder, std::string_view bytes) {
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return std::nullopt;
    std::string name;
    const int fd = CreateTemporaryFile(folderFd, name);
    if (fd < 0) {
        const int error = errno;
        ::close(folderFd);
        errno = error;
        return std::nullopt;
    }
    TemporaryPictureFile file(folder, folderFd, std::move(name));  // removes it on failure
    int error = platform::WriteAll(fd, bytes.data(), bytes.size()) ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        file.Drop();
        errno = error;
        return std::nullopt;
    }
    return file;
}

TemporaryPictureFile::TemporaryPictureFile(TemporaryPictureFile&& other) noexcept
    : folder_(std::move(other.folder_)), folderFd_(std::exchange(other.folderFd_, -1)), name_(std::move(other.name_)) {}

TemporaryPictureFile& TemporaryPictureFile::operator=(TemporaryPictureFile&& other) noexcept {
    if (this != &other) {
        Drop();
        folder_ = std::move(other.folder_);
        folderFd_ = std::exchange(other.folderFd_, -1);
        name_ = std::move(other.name_);
    }
    return *this;
}

TemporaryPictureFile::~TemporaryPictureFile() { Drop(); }

void TemporaryPictureFile::Drop() noexcept {
    if (folderFd_ < 0) return;
    const int error = errno;
    ::unlinkat(folderFd_, name_.c_str(), 0);
    ::close(std::exchange(folderFd_, -1));
    errno = error;
}

bool TemporaryPictureFile::PlaceAs(const std::string& path) {
    if (folderFd_ < 0 || FolderOf(path) != folder_) {
        errno = EINVAL;
        return false;
    }
    // Through the folder held since the write, wherever its path leads now.
    const std::string name = fs::path(path).filename().string();
    if (::renameat(folderFd_, name_.c_str(), folderFd_, name.c_str()) != 0)
        return false;
    ::close(std::exchange(folderFd_, -1));
    return true;
}

void RemoveStaleTemporaryPictures(const std::string& folder) { DeleteFilesInFolder(folder, kTemporaryPictureMask); }

}  // namespace engine
