#include "engine/picture_folder.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::size_t EntriesIn(const fs::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
}

// This process's open descriptors that lead into folder (the folder itself included).
int DescriptorsInto(const fs::path& folder) {
    const std::string prefix = fs::canonical(folder).string();
    int count = 0;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = fs::read_symlink(fd.path(), error).string();
        if (!error && (target == prefix || target.rfind(prefix + "/", 0) == 0)) ++count;
    }
    return count;
}

engine::FileIdentity StatIdentity(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return engine::IdentityFrom(st);
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The two ways a file waits for its name: unnamed (where the file system allows it, as the
// test folder's does) and the named temporary file that is the fallback.
struct WaitingWay {
    const char* what;
    std::optional<engine::TemporaryPictureFile> (*write)(const std::string& folder, std::string_view bytes);
    std::size_t namesWhileWaiting;
};
const WaitingWay kWaitingWays[] = {
    {"unnamed", &engine::TemporaryPictureFile::Write, 0},
    {"named", &engine::TemporaryPictureFile::WriteNamed, 1},
};

TEST(PictureFolder, WritesWholeFilesAndLeavesNothingWhenItCannot) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "a.jpg").string();
    ASSERT_TRUE(engine::WritePictureFile(path, "first"));
    const std::optional<engine::FileIdentity> second = engine::WritePictureFile(path, "second");
    ASSERT_TRUE(second);
    EXPECT_EQ(testsupport::ReadFile(path), "second");
    EXPECT_EQ(*second, StatIdentity(path)) << "the identity given is the file's now at that name";
    std::string read;
    ASSERT_TRUE(engine::ReadPictureFile(path, read));
    EXPECT_EQ(read, "second");

    EXPECT_FALSE(engine::WritePictureFile((dir.path() / "missing" / "b.jpg").string(), "x"));
    fs::create_directory(dir.path() / "c.jpg");  // the name is taken by a folder: the rename fails
    EXPECT_FALSE(engine::WritePictureFile((dir.path() / "c.jpg").string(), "x"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 2u) << "no temporary file is left";
    EXPECT_FALSE(engine::ReadPictureFile((dir.path() / "none.jpg").string(), read));
}

// A file written ahead takes a name in its own folder only, with the mode of a direct write;
// one left unplaced, or refused a name, goes when it is dropped.
TEST(PictureFolder, AFileWrittenAheadIsPlacedInItsFolderOnlyAndRemovedWhenDropped) {
    testsupport::TempDir dir;
    fs::create_directory(dir.path() / "other");
    const std::string folder = dir.path().string() + "/";
    const auto entries = [&] {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++n;
        return n;
    };
    {
        std::optional<engine::TemporaryPictureFile> file = engine::TemporaryPictureFile::Write(folder, "bytes");
        ASSERT_TRUE(file);
        EXPECT_FALSE(file->PlaceAs((dir.path() / "other" / "a.jpg").string())) << "another folder";
        fs::create_directory(dir.path() / "b.jpg");
        EXPECT_FALSE(file->PlaceAs(folder + "b.jpg")) << "a name taken by a folder";
        EXPECT_EQ(entries(), 2u) << "the waiting file has no name";
    }
    EXPECT_EQ(entries(), 2u) << "the unplaced file is removed";

    std::optional<engine::TemporaryPictureFile> file = engine::TemporaryPictureFile::Write(folder, "picture");
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->PlaceAs(folder + "c.jpg"));
    EXPECT_FALSE(file->PlaceAs(folder + "d.jpg")) << "placed once";
    file.reset();
    EXPECT_EQ(testsupport::ReadFile(dir.path() / "c.jpg"), "picture");
    ASSERT_TRUE(engine::WritePictureFile(folder + "e.jpg", "picture"));
    struct stat ahead {}, direct {};
    ASSERT_EQ(::stat((folder + "c.jpg").c_str(), &ahead), 0);
    ASSERT_EQ(::stat((folder + "e.jpg").c_str(), &direct), 0);
    EXPECT_EQ(ahead.st_mode, direct.st_mode);
    EXPECT_EQ(entries(), 4u) << "no temporary file is left";
    EXPECT_FALSE(engine::TemporaryPictureFile::Write(folder + "missing/", "x"));
}

// Every new file gets 0666 less the umask, as every other file the program writes: written
// directly or ahead, new or over an older file.
TEST(PictureFolder, NewFilesTakeTheirModeFromTheUmask) {
    struct Case {
        mode_t umask;
        mode_t mode;
    };
    const Case cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {027, 0640}};
    testsupport::TempDir dir;
    const std::string folder = dir.folder();
    struct RestoredUmask {
        mode_t old = ::umask(022);
        ~RestoredUmask() { ::umask(old); }
    } restored;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << c.umask);
        ::umask(c.umask);
        ASSERT_TRUE(engine::WritePictureFile(folder + "direct.jpg", "picture"));
        std::optional<engine::TemporaryPictureFile> ahead = engine::TemporaryPictureFile::Write(folder, "picture");
        ASSERT_TRUE(ahead);
        ASSERT_TRUE(ahead->PlaceAs(folder + "ahead.jpg"));
        for (const char* name : {"direct.jpg", "ahead.jpg"}) {
            struct stat written {};
            ASSERT_EQ(::stat((folder + name).c_str(), &written), 0);
            EXPECT_EQ(written.st_mode & 07777, c.mode) << name << ": 0" << std::oct << (written.st_mode & 07777);
        }
    }
}

// A file written ahead is named, or removed, in the folder it was written to, though the path
// of that folder leads elsewhere by then: nothing is stranded there and nothing lands in the
// folder the path now names.
TEST(PictureFolder, AFileWrittenAheadStaysWithItsFolderWhenThePathLeadsElsewhere) {
    struct Case {
        const char* what;
        bool link;   // the old path then leads to another folder
        bool place;  // else dropped
    };
    const Case cases[] = {
        {"folder renamed, then placed", false, true},
        {"folder renamed, then dropped", false, false},
        {"folder swapped for a link, then placed", true, true},
        {"folder swapped for a link, then dropped", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const fs::path cam = dir.path() / "cam", moved = dir.path() / "cam.old", elsewhere = dir.path() / "elsewhere";
        fs::create_directory(cam);
        fs::create_directory(elsewhere);
        std::optional<engine::TemporaryPictureFile> file = engine::TemporaryPictureFile::Write(cam.string() + "/", "picture");
        ASSERT_TRUE(file);
        fs::rename(cam, moved);
        if (c.link) fs::create_directory_symlink(elsewhere, cam);
        if (c.place) {
            EXPECT_TRUE(file->PlaceAs((cam / "a.jpg").string()));
            EXPECT_EQ(testsupport::ReadFile(moved / "a.jpg"), "picture");
        }
        file.reset();
        EXPECT_EQ(EntriesIn(moved), c.place ? 1u : 0u) << "no temporary file is left";
        EXPECT_EQ(EntriesIn(elsewhere), 0u);
    }
}

// The folder and the unnamed file are held open while a file waits and let go once it is
// placed, dropped, or given to another holder; a write that fails holds nothing.
TEST(PictureFolder, TheFolderIsHeldOnlyWhileAFileWaits) {
    testsupport::TempDir dir;
    const std::string folder = dir.folder();
    constexpr int kPerFile = 2;  // the folder's descriptor and the file's
    ASSERT_EQ(DescriptorsInto(dir.path()), 0);
    {
        std::optional<engine::TemporaryPictureFile> placed = engine::TemporaryPictureFile::Write(folder, "a");
        std::optional<engine::TemporaryPictureFile> dropped = engine::TemporaryPictureFile::Write(folder, "b");
        ASSERT_TRUE(placed && dropped);
        EXPECT_EQ(DescriptorsInto(dir.path()), 2 * kPerFile);
        ASSERT_TRUE(placed->PlaceAs(folder + "a.jpg"));
        EXPECT_EQ(DescriptorsInto(dir.path()), kPerFile);
        engine::TemporaryPictureFile moved = std::move(*dropped);
        dropped.reset();
        EXPECT_EQ(DescriptorsInto(dir.path()), kPerFile) << "moved, not doubled";
        std::optional<engine::TemporaryPictureFile> next = engine::TemporaryPictureFile::Write(folder, "c");
        ASSERT_TRUE(next);
        moved = std::move(*next);  // drops "b"
        next.reset();
        EXPECT_EQ(DescriptorsInto(dir.path()), kPerFile);
        EXPECT_EQ(EntriesIn(dir.path()), 1u) << "a.jpg; the file of \"c\" has no name";
    }
    EXPECT_EQ(DescriptorsInto(dir.path()), 0);
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
    EXPECT_FALSE(engine::TemporaryPictureFile::Write(folder + "missing/", "x"));
    EXPECT_FALSE(engine::WritePictureFile(folder + "missing/x.jpg", "x"));
    EXPECT_EQ(DescriptorsInto(dir.path()), 0);
}

// Either way, a waiting file shows no name in the folder but its own temporary one (the unnamed
// file none at all), takes its name or replaces a file of that name with its identity unchanged,
// and leaves nothing when dropped.
TEST(PictureFolder, AWaitingFileIsPlacedOverAnyFileOfItsNameOrLeavesNothing) {
    for (const WaitingWay& way : kWaitingWays) {
        SCOPED_TRACE(way.what);
        testsupport::TempDir dir;
        const std::string folder = dir.folder();
        testsupport::WriteFile(dir.path() / "old.jpg", "the older picture, longer");
        for (const std::string name : {"new.jpg", "old.jpg"}) {
            const std::string bytes = "bytes of " + name;
            const std::size_t before = EntriesIn(dir.path());
            std::optional<engine::TemporaryPictureFile> file = way.write(folder, bytes);
            ASSERT_TRUE(file);
            EXPECT_EQ(EntriesIn(dir.path()), before + way.namesWhileWaiting) << "while " << name << " waits";
            ASSERT_TRUE(file->PlaceAs(folder + name)) << name;
            EXPECT_EQ(testsupport::ReadFile(dir.path() / name), bytes);
            EXPECT_EQ(file->Identity(), StatIdentity(dir.path() / name)) << name;
        }
        EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"new.jpg", "old.jpg"}));
        {
            std::optional<engine::TemporaryPictureFile> dropped = way.write(folder, "dropped");
            ASSERT_TRUE(dropped);
        }
        EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"new.jpg", "old.jpg"})) << "nothing left when dropped";
    }
}

// A program killed while a file waits leaves nothing when the file was unnamed; the named
// fallback's leftover is what the webcam load removes.
TEST(PictureFolder, AProgramKilledWhileAFileWaitsLeavesNoUnnamedFile) {
    for (const WaitingWay& way : kWaitingWays) {
        SCOPED_TRACE(way.what);
        testsupport::TempDir dir;
        const std::string folder = dir.folder();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::optional<engine::TemporaryPictureFile> file = way.write(folder, "picture");
            ::kill(::getpid(), file ? SIGKILL : SIGTERM);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child wrote its file";
        EXPECT_EQ(EntriesIn(dir.path()), way.namesWhileWaiting);
        engine::RemoveStaleTemporaryPictures(folder);
        EXPECT_EQ(EntriesIn(dir.path()), 0u);
    }
}

// A write that fails says why in errno (the error log gives that reason), and leaves nothing.
TEST(PictureFolder, AFailedWriteSaysWhy) {
    struct Case {
        const char* what;
        const char* path;  // below the test folder
        int error;
    };
    const Case cases[] = {
        {"no folder", "missing/a.jpg", ENOENT},
        {"a file in the folder's place", "file/a.jpg", ENOTDIR},
        {"the name taken by a folder", "taken.jpg", EISDIR},
    };
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.path() / "file", "x");
    fs::create_directory(dir.path() / "taken.jpg");
    for (const Case& c : cases) {
        errno = 0;
        EXPECT_FALSE(engine::WritePictureFile((dir.path() / c.path).string(), "picture")) << c.what;
        EXPECT_EQ(errno, c.error) << c.what;
    }
    EXPECT_EQ(EntriesIn(dir.path()), 2u) << "no temporary file is left";
}

}  // namespace
