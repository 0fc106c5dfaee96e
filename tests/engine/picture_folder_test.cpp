#include "engine/picture_folder.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

TEST(PictureFolder, WritesWholeFilesAndLeavesNothingWhenItCannot) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "a.jpg").string();
    ASSERT_TRUE(engine::WritePictureFile(path, "first"));
    ASSERT_TRUE(engine::WritePictureFile(path, "second"));
    EXPECT_EQ(testsupport::ReadFile(path), "second");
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
        EXPECT_EQ(entries(), 3u);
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

// The folder is held open while a file waits and let go once it is placed, dropped, or given to
// another holder; a write that fails holds nothing.
TEST(PictureFolder, TheFolderIsHeldOnlyWhileAFileWaits) {
    testsupport::TempDir dir;
    const std::string folder = dir.folder();
    ASSERT_EQ(DescriptorsInto(dir.path()), 0);
    {
        std::optional<engine::TemporaryPictureFile> placed = engine::TemporaryPictureFile::Write(folder, "a");
        std::optional<engine::TemporaryPictureFile> dropped = engine::TemporaryPictureFile::Write(folder, "b");
        ASSERT_TRUE(placed && dropped);
        EXPECT_EQ(DescriptorsInto(dir.path()), 2);
        ASSERT_TRUE(placed->PlaceAs(folder + "a.jpg"));
        EXPECT_EQ(DescriptorsInto(dir.path()), 1);
        engine::TemporaryPictureFile moved = std::move(*dropped);
        dropped.reset();
        EXPECT_EQ(DescriptorsInto(dir.path()), 1) << "moved, not doubled";
        std::optional<engine::TemporaryPictureFile> next = engine::TemporaryPictureFile::Write(folder, "c");
        ASSERT_TRUE(next);
        moved = std::move(*next);  // drops "b"
        next.reset();
        EXPECT_EQ(DescriptorsInto(dir.path()), 1);
        EXPECT_EQ(EntriesIn(dir.path()), 2u) << "a.jpg and the file of \"c\"";
    }
    EXPECT_EQ(DescriptorsInto(dir.path()), 0);
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
    EXPECT_FALSE(engine::TemporaryPictureFile::Write(folder + "missing/", "x"));
    EXPECT_FALSE(engine::WritePictureFile(folder + "missing/x.jpg", "x"));
    EXPECT_EQ(DescriptorsInto(dir.path()), 0);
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
