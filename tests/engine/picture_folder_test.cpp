#include "engine/picture_folder.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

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

}  // namespace
