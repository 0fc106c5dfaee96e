#include "engine/kept_text_file.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Each step changes the file (or not) and says what the kept lines are then: read again after
// any change of the file, size or time, kept while all three stand.
TEST(KeptTextFile, ReadsTheFileAgainOnlyWhenItChanged) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "header.txt";
    const std::string path = file.string();
    const auto write = [&](const std::string& text, fs::file_time_type time) {
        testsupport::WriteFile(file, text);
        fs::last_write_time(file, time);
    };
    const fs::file_time_type t0 = fs::file_time_type::clock::now() - std::chrono::hours(1);
    write("Date: one\r\nLast-Modified: A\r\n", t0);
    engine::KeptTextFile kept;
    ASSERT_EQ(kept.Lines(path), (Lines{"Date: one", "Last-Modified: A"}));

    struct Step {
        const char* what;
        std::function<void()> change;
        Lines lines;
    };
    const Step steps[] = {
        {"unchanged", [] {}, {"Date: one", "Last-Modified: A"}},
        // Rewritten in place with the same size and time: taken as the file kept.
        {"same inode, size and time", [&] { write("Date: two\r\nLast-Modified: B\r\n", t0); },
         {"Date: one", "Last-Modified: A"}},
        {"a later time", [&] { write("Date: two\r\nLast-Modified: B\r\n", t0 + std::chrono::seconds(1)); },
         {"Date: two", "Last-Modified: B"}},
        {"another size, same time",
         [&] { write("Date: three\r\nLast-Modified: C\r\n", t0 + std::chrono::seconds(1)); },
         {"Date: three", "Last-Modified: C"}},
        {"gone", [&] { fs::remove(file); }, {}},
        {"back with the time it had", [&] { write("Date: three\r\nLast-Modified: C\r\n", t0); },
         {"Date: three", "Last-Modified: C"}},
        {"replaced by a rename, same size and time",
         [&] {
             const fs::path next = dir.path() / "header.pxt";
             testsupport::WriteFile(next, "Date: thr3e\r\nLast-Modified: D\r\n");
             fs::last_write_time(next, t0);
             fs::rename(next, file);
         },
         {"Date: thr3e", "Last-Modified: D"}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(kept.Lines(path), step.lines) << step.what;
    }
    EXPECT_EQ(kept.Lines(dir.folder() + "other.txt"), Lines{});  // another file is no kept one
}

// Replace writes the file in place and keeps what it wrote: a file that already holds the lines
// is left untouched, one changed behind its back is written again, a longer one is cut to the
// new lines, and something that is no regular file (a pipe would block the write) is removed,
// so that it never answers old lines. Lines that would not read back as they are (a line feed
// of their own) are read again from the file.
TEST(KeptTextFile, ReplaceWritesOnlyWhatChangedAndKnowsWhatItWrote) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "header.txt";
    const std::string path = file.string();
    struct Step {
        const char* what;
        std::function<void()> before;
        Lines lines;
        bool ok;
        bool rewritten;    // the file's identity changed (a pipe has none)
        std::string text;  // on disk after the step; "-": no file
        Lines kept;        // what Lines answers then
    };
    const Step steps[] = {
        {"first", [] {}, {"Date: one", "Last-Modified: A"}, true, true, "Date: one\r\nLast-Modified: A\r\n",
         {"Date: one", "Last-Modified: A"}},
        {"the same lines", [] {}, {"Date: one", "Last-Modified: A"}, true, false, "Date: one\r\nLast-Modified: A\r\n",
         {"Date: one", "Last-Modified: A"}},
        {"fewer lines", [] {}, {"Date: two"}, true, true, "Date: two\r\n", {"Date: two"}},
        {"the same lines, the file changed meanwhile",
         [&] { testsupport::WriteFile(file, "Date: 2wo\r\nLast-Modified: B\r\n"); }, {"Date: two"}, true, true,
         "Date: two\r\n", {"Date: two"}},
        {"a line with a line feed of its own", [] {}, {"Date: three\nX"}, true, true, "Date: three\nX\r\n",
         {"Date: three", "X"}},
        {"a pipe in its place",
         [&] {
             fs::remove(file);
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         {"Date: four"}, false, false, "-", {}},
        {"back after the pipe", [] {}, {"Date: five"}, true, true, "Date: five\r\n", {"Date: five"}},
    };
    engine::KeptTextFile kept;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        const auto before = engine::IdentityOf(path);
        EXPECT_EQ(kept.Replace(path, step.lines), step.ok);
        EXPECT_EQ(engine::IdentityOf(path) != before, step.rewritten);
        EXPECT_EQ(fs::exists(file) ? testsupport::ReadFile(file) : "-", step.text);
        EXPECT_EQ(kept.Lines(path), step.kept);
    }
    // What Replace wrote is kept as written: the file is not read again while it stands.
    ASSERT_TRUE(kept.Replace(path, {"Date: six"}));
    const fs::file_time_type written = fs::last_write_time(file);
    testsupport::WriteFile(file, "Date: s1x\r\n");
    fs::last_write_time(file, written);
    EXPECT_EQ(kept.Lines(path), Lines{"Date: six"});
}

// Runs fn in a child process that the kernel kills at its first call of the system call number,
// before that call does anything: the program killed between two steps, at a chosen place.
// Whether it was killed there.
bool KilledAtSystemCall(long number, const std::function<void()>& fn) {
    const pid_t child = ::fork();
    if (child == 0) {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(number), 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            ::_exit(2);
        fn();
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS;
}

// A longer header.txt is cut before the new lines are written: a program killed between the two
// steps leaves the start of the old lines, never the new lines followed by the tail of the old.
TEST(KeptTextFile, AReplaceKilledHalfwayLeavesTheStartOfTheOldLines) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "header.txt";
    const std::string old = "Date: Mon, 01 Jan 2024 10:00:00 GMT\r\nLast-Modified: Mon, 01 Jan 2024 09:00:00 GMT\r\n"
                            "Content-Length: 123456\r\nServer: a server with a long name\r\n";
    const Lines lines = {"Date: Tue, 02 Jan 2024 10:00:00 GMT", "Last-Modified: Tue, 02 Jan 2024 09:00:00 GMT"};
    struct Case {
        const char* what;
        long systemCall;
    };
    const Case cases[] = {{"killed at the cut", SYS_ftruncate}, {"killed at the write", SYS_write}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteFile(file, old);
        ASSERT_TRUE(KilledAtSystemCall(c.systemCall, [&] { engine::KeptTextFile().Replace(file.string(), lines); }));
        const std::string left = testsupport::ReadFile(file);
        EXPECT_EQ(old.compare(0, left.size(), left), 0) << "not the start of the old lines:\n" << left;
    }
}

}  // namespace
