#include "engine/picture_folder.h"

#include "engine/folder_files.h"
#include "platform/fd_io.h"
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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

// Draws names of the temporary names' form until make (which returns -1 with errno set when
// it fails) takes one that is free. make's result, or -1 with errno set.
template <typename Make>
int WithFreeTemporaryName(std::string& name, Make make) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::uint64_t kCount = sizeof kLetters - 1;
    thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".picture-";  // kTemporaryPictureMask; no ".jpg", so no listing takes it for a picture
        std::uint64_t bits = random();
        for (int i = 0; i < 6; ++i, bits /= kCount) name += kLetters[bits % kCount];
        const int result = make(name.c_str());
        if (result >= 0 || errno != EEXIST) return result;
    }
    return -1;
}

// An unnamed file is given its name by a link of its descriptor (AT_EMPTY_PATH), or where the
// kernel wants a privilege for that (before Linux 6.10), of its /proc/self/fd entry; without
// /proc, files are named from the start.
bool UnnamedFilesCanBeLinked() {
    static const bool procFdLinks = ::access("/proc/self/fd", X_OK) == 0;
    return procFdLinks;
}

// The errors of a file system or kernel that makes no unnamed files.
bool RefusesUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

}  // namespace

std::optional<FileIdentity> WritePictureFile(const std::string& path, std::string_view bytes) {
    std::optional<TemporaryPictureFile> file = TemporaryPictureFile::Write(FolderOf(path), bytes);
    if (!file || !file->PlaceAs(path)) return std::nullopt;
    return file->Identity();
}

std::optional<TemporaryPictureFile> TemporaryPictureFile::Write(const std::string& folder, std::string_view bytes) {
    return Make(folder, bytes, UnnamedFilesCanBeLinked());
}

std::optional<TemporaryPictureFile> TemporaryPictureFile::WriteNamed(const std::string& folder, std::string_view bytes) {
    return Make(folder, bytes, false);
}

std::optional<TemporaryPictureFile> TemporaryPictureFile::Make(const std::string& folder, std::string_view bytes,
                                                               bool unnamed) {
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return std::nullopt;
    // 0666: a new file's mode less the umask, as for any file the program makes.
    int fd = unnamed ? ::openat(folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    std::string name;
    if (fd < 0 && (!unnamed || RefusesUnnamedFiles(errno)))
        fd = WithFreeTemporaryName(name, [folderFd](const char* free) {
            return ::openat(folderFd, free, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
    if (fd < 0) {
        const int error = errno;
        ::close(folderFd);
        errno = error;
        return std::nullopt;
    }
    const bool named = !name.empty();
    TemporaryPictureFile file(folder, folderFd, fd, std::move(name));  // removed on failure
    struct stat written {};
    int error = platform::WriteAll(fd, bytes.data(), bytes.size()) && ::fstat(fd, &written) == 0 ? 0 : errno;
    // A named file needs no descriptor to be placed; its close also reports a delayed write error.
    if (named && ::close(std::exchange(file.fileFd_, -1)) != 0 && error == 0) error = errno;
    if (error != 0) {
        file.Drop();
        errno = error;
        return std::nullopt;
    }
    file.identity_ = IdentityFrom(written);
    return file;
}

TemporaryPictureFile::TemporaryPictureFile(TemporaryPictureFile&& other) noexcept
    : folder_(std::move(other.folder_)),
      folderFd_(std::exchange(other.folderFd_, -1)),
      fileFd_(std::exchange(other.fileFd_, -1)),
      name_(std::move(other.name_)),
      identity_(other.identity_) {}

TemporaryPictureFile& TemporaryPictureFile::operator=(TemporaryPictureFile&& other) noexcept {
    if (this != &other) {
        Drop();
        folder_ = std::move(other.folder_);
        folderFd_ = std::exchange(other.folderFd_, -1);
        fileFd_ = std::exchange(other.fileFd_, -1);
        name_ = std::move(other.name_);
        identity_ = other.identity_;
    }
    return *this;
}

TemporaryPictureFile::~TemporaryPictureFile() { Drop(); }

void TemporaryPictureFile::LetGo() noexcept {
    if (fileFd_ >= 0) ::close(std::exchange(fileFd_, -1));
    ::close(std::exchange(folderFd_, -1));
}

void TemporaryPictureFile::Drop() noexcept {
    if (folderFd_ < 0) return;
    const int error = errno;
    if (!name_.empty()) ::unlinkat(folderFd_, name_.c_str(), 0);
    LetGo();
    errno = error;
}

int TemporaryPictureFile::Link(const char* as) const {
    // Cleared once the kernel refused a link by descriptor that the /proc entry then made.
    static std::atomic<bool> byDescriptor{true};
    if (byDescriptor.load(std::memory_order_relaxed)) {
        if (::linkat(fileFd_, "", folderFd_, as, AT_EMPTY_PATH) == 0) return 0;
        if (errno != ENOENT && errno != EPERM) return -1;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fileFd_);
    if (::linkat(AT_FDCWD, self.c_str(), folderFd_, as, AT_SYMLINK_FOLLOW) != 0) return -1;
    byDescriptor.store(false, std::memory_order_relaxed);
    return 0;
}

bool TemporaryPictureFile::LinkAs(const std::string& name) {
    if (Link(name.c_str()) == 0) return true;
    if (errno != EEXIST) return false;
    // A link replaces nothing: the file gets a temporary name that is renamed over the old file.
    std::string temporary;
    if (WithFreeTemporaryName(temporary, [this](const char* as) { return Link(as); }) < 0) return false;
    if (::renameat(folderFd_, temporary.c_str(), folderFd_, name.c_str()) == 0) return true;
    const int error = errno;
    ::unlinkat(folderFd_, temporary.c_str(), 0);
    errno = error;
    return false;
}

bool TemporaryPictureFile::PlaceAs(const std::string& path) {
    if (folderFd_ < 0 || FolderOf(path) != folder_) {
        errno = EINVAL;
        return false;
    }
    // Through the folder held since the write, wherever its path leads now.
    const std::string name = fs::path(path).filename().string();
    const bool placed = name_.empty() ? LinkAs(name) : ::renameat(folderFd_, name_.c_str(), folderFd_, name.c_str()) == 0;
    if (!placed) return false;
    LetGo();
    return true;
}

void RemoveStaleTemporaryPictures(const std::string& folder) { DeleteFilesInFolder(folder, kTemporaryPictureMask); }

}  // namespace engine
