#include "platform/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform {
namespace {

// $XDG_RUNTIME_DIR, or else (fallback) a folder of the user's own under ${TMPDIR:-/tmp}.
struct LockFolder {
    std::string path;
    bool fallback;
};

LockFolder LockFolderOfUser() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return {runtime, false};
    const char* tmp = std::getenv("TMPDIR");
    return {std::string(tmp && *tmp ? tmp : "/tmp") + "/orvello-" + std::to_string(::geteuid()), true};
}

// The folder as the lock files need it: owner, the one user a lock file in it may belong to
// (whoever owns the folder could replace its files anyway); ownPrivate, whether it is this
// user's runtime folder closed to everybody else, where an odd entry of this user's is set
// right rather than obeyed for good (in a folder of the temporary folder it is not: another
// user may have made the folder first and meant its entries).
struct FolderState {
    uid_t owner = 0;
    bool ownPrivate = false;
};

// The folder of the locks, made when it is the fallback and missing. A fallback that is not a
// folder of this user's, closed to everybody else, is refused: another user may have made it
// first.
bool LockFolderReady(FolderState& state, std::string& why) {
    const auto [folder, fallback] = LockFolderOfUser();
    if (fallback && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        why = folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        why = folder + ": " + std::strerror(errno);
        return false;
    }
    const bool ownClosed = S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
    if (fallback && !ownClosed) {
        why = folder + ": not a private folder of this user";
        return false;
    }
    state.owner = st.st_uid;
    state.ownPrivate = ownClosed && !fallback;
    return true;
}

const char* KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    return "a special file";
}

// A regular file of this user's that its mode keeps closed gets 0600 back through a descriptor
// of that very file: a lock another program still holds on it stays in force, as it would not
// on a file put in its place. It must have no other name, whose file would change too.
bool GiveModeBack(const std::string& path, std::string& note) {
    const int pinned = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (pinned < 0) return false;
    struct stat st {};
    const bool alone = ::fstat(pinned, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                       st.st_nlink == 1 && (st.st_mode & 0600) != 0600;
    const std::string self = "/proc/self/fd/" + std::to_string(pinned);
    const bool given = alone && ::chmod(self.c_str(), 0600) == 0;
    ::close(pinned);
    if (given) note = path + ": a file closed to its owner; its mode set to 0600";
    return given;
}

// What is at path is no lock file. In this user's private runtime folder an entry of this
// user's is set right: a closed file gets its mode back, anything else is renamed aside (never
// followed or opened) so that a lock file can be made in its place. True when the path is
// worth a second try; note says what was done.
bool SetRight(const std::string& path, const FolderState& folder, std::string& note) {
    struct stat st {};
    if (!folder.ownPrivate) return false;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;  // gone meanwhile
    if (st.st_uid != ::geteuid()) return false;
    if (S_ISREG(st.st_mode)) return GiveModeBack(path, note);  // never aside: it may be held
    // Named after the entry, which no other entry shares while it exists.
    const std::string aside = path + ".odd-" + std::to_string(st.st_ino);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0)
        return errno == ENOENT;
    note = path + ": " + KindOf(st.st_mode) + " moved aside to " + aside;
    return true;
}

// Never through a link, never blocking on a FIFO; what is found must be a regular file of the
// folder's owner, or be set right first where that is safe.
int OpenLockFile(const std::string& path, const FolderState& folder, std::string& why,
                 std::vector<std::string>& notes) {
    for (int attempt = 0;; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0) {
            why = path + ": " + std::strerror(errno);
        } else {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == folder.owner) return fd;
            why = path + ": not a regular file of the folder's owner";
            ::close(fd);
        }
        std::string note;
        if (attempt > 0 || !SetRight(path, folder, note)) return -1;
        if (!note.empty()) notes.push_back(note);
    }
}

int Flock(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// The gate makes asking and taking one step for every holder: without it two programs could
// both find the lock free before either holds it (and flock's change from exclusive to shared
// is not atomic either). Each holder has it for two system calls; one stopped inside them
// makes the others give up after a second rather than hang.
bool TakeGate(int gate) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (Flock(gate, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace

std::string LockFile::PathFor(const std::string& name) {
    return LockFolderOfUser().path + "/" + name + ".lock";
}

bool LockFile::Fail(const std::string& what) {
    failure_ = what;
    return false;
}

bool LockFile::OpenGated(int& fd, int& gate) {
    fd = gate = -1;
    notes_.clear();
    std::string why;
    FolderState folder;
    if (!LockFolderReady(folder, why)) return Fail(why);
    fd = OpenLockFile(PathFor(name_), folder, why, notes_);
    if (fd < 0) return Fail(why);
    const std::string gatePath = PathFor(name_ + ".gate");
    gate = OpenLockFile(gatePath, folder, why, notes_);
    if (gate >= 0 && TakeGate(gate)) return true;
    if (gate >= 0) {
        why = gatePath + ": held for more than a second";
        ::close(gate);
        gate = -1;
    }
    ::close(fd);
    fd = -1;
    return Fail(why);
}

LockFile::Result LockFile::Acquire() {
    if (held()) return acquired_;
    int fd, gate;
    if (!OpenGated(fd, gate)) return Result::Failed;
    // Every other holder keeps a shared lock: an exclusive one can be had only when there is none.
    const bool alone = Flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool askable = alone || errno == EWOULDBLOCK;
    const bool holds = askable && Flock(fd, LOCK_SH | LOCK_NB) == 0;
    if (!holds) failure_ = PathFor(name_) + ": " + std::strerror(errno);
    ::close(gate);  // drops the gate
    if (!holds) {
        ::close(fd);
        return Result::Failed;
    }
    fd_ = fd;
    acquired_ = alone ? Result::Created : Result::AlreadyExists;
    return acquired_;
}

LockFile::Result LockFile::Probe() {
    if (held()) return acquired_;
    int fd, gate;
    if (!OpenGated(fd, gate)) return Result::Failed;
    Result answer = Result::AlreadyExists;
    if (Flock(fd, LOCK_EX | LOCK_NB) == 0) {
        answer = Result::Created;
    } else if (errno != EWOULDBLOCK) {
        failure_ = PathFor(name_) + ": " + std::strerror(errno);
        answer = Result::Failed;
    }
    ::close(fd);  // drops the exclusive lock before the gate lets anybody else ask
    ::close(gate);
    return answer;
}

void LockFile::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor drops the flock
    fd_ = -1;
    acquired_ = Result::Failed;
}

}  // namespace platform
