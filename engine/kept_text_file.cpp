#include "engine/kept_text_file.h"

#include "engine/webcam_folder.h"
#include "platform/fd_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace engine {
namespace {

// Whether the lines read back from their file as they are: none holds a line feed of its own.
bool ReadBackUnchanged(const std::vector<std::string>& lines) {
    return std::none_of(lines.begin(), lines.end(),
                        [](const std::string& line) { return line.find('\n') != std::string::npos; });
}

}  // namespace

void KeptTextFile::Forget() {
    identity_.reset();
    lines_.clear();
}

const std::vector<std::string>& KeptTextFile::Lines(const std::string& path) {
    const std::optional<FileIdentity> now = IdentityOf(path);
    if (!now) {
        Forget();
        return lines_;
    }
    if (identity_ == now && path == path_) return lines_;
    // Identified before the read: a change made meanwhile is seen by the next look.
    lines_ = ReadTextLines(path);
    path_ = path;
    identity_ = now;
    return lines_;
}

bool KeptTextFile::Replace(const std::string& path, const std::vector<std::string>& lines) {
    if (identity_ && path == path_ && lines == lines_ && IdentityOf(path) == identity_) return true;
    Forget();
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    // Rewritten in place: a new file renamed over the old one costs the file system an inode
    // made and one freed, and the data written out at once, at every turn. Never through a
    // link, and never anything but a regular file (a pipe would block the open). A longer file
    // is cut before the write, so a program killed in between leaves the start of the old lines
    // (whose dates are never newer), never the new lines followed by the tail of the old ones.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    const auto size = static_cast<off_t>(text.size());
    struct stat written {};
    bool ok = fd >= 0 && ::fstat(fd, &written) == 0 && S_ISREG(written.st_mode) &&
              (written.st_size <= size || ::ftruncate(fd, size) == 0) &&
              platform::WriteAll(fd, text.data(), text.size()) && ::fstat(fd, &written) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(path.c_str());
        return false;
    }
    // The next look knows the file by its identity, without a read.
    if (ReadBackUnchanged(lines)) {
        path_ = path;
        lines_ = lines;
        identity_ = IdentityFrom(written);
    }
    return true;
}

}  // namespace engine
