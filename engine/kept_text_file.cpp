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

bool KeptTextFile::Replace(const std::string& path, const std::string& temporary,
                           const std::vector<std::string>& lines) {
    if (identity_ && path == path_ && lines == lines_ && IdentityOf(path) == identity_) return true;
    Forget();
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    struct stat written {};
    bool ok = fd >= 0 && platform::WriteAll(fd, text.data(), text.size()) && ::fstat(fd, &written) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        ::unlink(path.c_str());
        return false;
    }
    // The file renamed keeps its inode, size and time: the next look knows it without a read.
    if (ReadBackUnchanged(lines)) {
        path_ = path;
        lines_ = lines;
        identity_ = IdentityFrom(written);
    }
    return true;
}

}  // namespace engine
