/*
 * Checks that engine::NewestSavedPicture names the same newest picture in a webcam folder as a
 * fresh listing by LatestJpegInFolder. Each test starts from a folder holding two dated pictures
 * and a text file. The program's own saves are reported through Written, with the identity its
 * write returned, and Newest is asked afterwards. Listings counts the folder listings actually
 * made, so a test can tell an answer kept from recorded saves apart from one that needed a new
 * listing.
 */
#include "engine/newest_saved_picture.h"

#include "engine/picture_folder.h"
#include "engine/webcam_folder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// What a webcam knows of its newest picture against what a listing of the folder finds, after
// its own saves and after changes made behind its back.
class NewestSaved : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash lets file names be appended directly.
        folder_ = temp_.folder() + "cam/";
        fs::create_directories(folder_);
        // header.txt is not a JPEG, so it must never be picked, even though its name sorts after
        // both pictures.
        for (const char* name : {"cam20260101000000.jpg", "cam20260102000000.jpg", "header.txt"})
            testsupport::WriteFile(folder_ + name, name);
    }
    // The program's own save, as the new-picture step makes it.
    void Save(const std::string& name, const std::string& bytes) {
        // The identity comes from the write itself, so Written can record the newest file without
        // a stat or a listing.
        const std::optional<engine::FileIdentity> written = engine::WritePictureFile(folder_ + name, bytes);
        ASSERT_TRUE(written);
        saved_.Written(folder_, folder_ + name, *written);
    }
    void ExpectSameAsListing(const std::string& what) {
        // The listing is the reference answer whatever NewestSavedPicture has recorded.
        EXPECT_EQ(saved_.Newest(folder_).Name, engine::LatestJpegInFolder(folder_)) << what;
    }

    testsupport::TempDir temp_;
    std::string folder_;
    engine::NewestSavedPicture saved_;
};

TEST_F(NewestSaved, OwnSavesAreKnownWithoutListingTheFolderAgain) {
    EXPECT_EQ(saved_.Newest(folder_).Name, "cam20260102000000.jpg");
    // Names run cam20260103000010 to cam20260103000039, each newer than the one before, and the
    // file for i holds i bytes. So Id.size shows which save was recorded.
    for (int i = 10; i < 40; ++i) {
        Save("cam202601030000" + std::to_string(i) + ".jpg", std::string(i, 'x'));
        const engine::SavedPictureFile& newest = saved_.Newest(folder_);
        EXPECT_EQ(newest.Name, "cam202601030000" + std::to_string(i) + ".jpg");
        EXPECT_EQ(newest.Id.size, i);
    }
    // The name dated 2025 sorts before every existing picture, so the newest must stay the one
    // saved last.
    Save("cam20250101000000.jpg", "an older name");
    ExpectSameAsListing("a save under an older name leaves the newest");
    // The only listing is the first Newest call, before any save.
    EXPECT_EQ(saved_.Listings(), 1) << "listed once, when first asked";
}

// However the program's own picture got its name (an unnamed file linked, over an older file of
// that name, or the named fallback renamed), the folder's notice of it lists nothing again, and
// the newest is known with the written file's identity; a picture made by anyone else is a
// change.
TEST_F(NewestSaved, OwnPicturesPlacedAnyWayWakeNoListingAndOthersDo) {
    // Both TemporaryPictureFile::Write and WriteNamed fit this signature. The second and fourth
    // cases reuse a name placed by the case before them, so they place over an existing file.
    struct Case {
        const char* what;
        std::optional<engine::TemporaryPictureFile> (*write)(const std::string& folder, std::string_view bytes);
        const char* name;
    };
    const Case cases[] = {
        {"linked under a new name", &engine::TemporaryPictureFile::Write, "cam20260103000000.jpg"},
        {"linked over a file of that name", &engine::TemporaryPictureFile::Write, "cam20260103000000.jpg"},
        {"named and renamed", &engine::TemporaryPictureFile::WriteNamed, "cam20260104000000.jpg"},
        {"named and renamed over a file of that name", &engine::TemporaryPictureFile::WriteNamed,
         "cam20260104000000.jpg"},
    };
    // Takes the one expected listing up front, so each case can check that the count stays at 1.
    saved_.Newest(folder_);
    std::string bytes = "own";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sizes are 4, 5, 6 and 7 bytes, so no two cases can share an identity.
        bytes += '+';  // another size each time
        std::optional<engine::TemporaryPictureFile> file = c.write(folder_, bytes);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->PlaceAs(folder_ + c.name));
        saved_.Written(folder_, folder_ + c.name, file->Identity());
        const engine::SavedPictureFile& newest = saved_.Newest(folder_);
        EXPECT_EQ(newest.Name, c.name);
        EXPECT_EQ(newest.Id, file->Identity());
        EXPECT_EQ(saved_.Listings(), 1);
    }
    // Written directly and never reported through Written, so Newest must list again.
    testsupport::WriteFile(folder_ + "cam20260105000000.jpg", "another's");
    EXPECT_EQ(saved_.Newest(folder_).Name, "cam20260105000000.jpg");
    EXPECT_EQ(saved_.Listings(), 2) << "another's picture is a change";
}

TEST_F(NewestSaved, ChangesBehindItsBackGiveWhatAListingFinds) {
    const std::string outside = temp_.folder() + "outside.jpg";
    testsupport::WriteFile(outside, "copied");
    struct Case {
        const char* what;
        std::function<void(const std::string& folder)> change;
        const char* newest;  // what the listing must find afterwards
    };
    // In the cases below, an uppercase .JPG still counts, a.jpg sorts before every cam name, and a
    // directory with a .jpg name is not a picture.
    const Case cases[] = {
        {"nothing changed", [](const std::string&) {}, "cam20260102000000.jpg"},
        {"the newest deleted", [](const std::string& f) { fs::remove(f + "cam20260102000000.jpg"); },
         "cam20260101000000.jpg"},
        {"every picture deleted",
         [](const std::string& f) {
             fs::remove(f + "cam20260101000000.jpg");
             fs::remove(f + "cam20260102000000.jpg");
         },
         ""},
        {"a newer picture copied in", [&](const std::string& f) { fs::copy_file(outside, f + "cam20260105000000.jpg"); },
         "cam20260105000000.jpg"},
        {"a newer picture moved in", [&](const std::string& f) { fs::rename(outside, f + "cam20260106000000.JPG"); },
         "cam20260106000000.JPG"},
        {"an older picture copied in", [&](const std::string& f) { fs::copy_file(f + "header.txt", f + "a.jpg"); },
         "cam20260102000000.jpg"},
        {"a folder named like a newer picture", [](const std::string& f) { fs::create_directory(f + "zzz.jpg"); },
         "cam20260102000000.jpg"},
        {"the folder replaced by another",
         [](const std::string& f) {
             // The path loses its trailing slash so the folder itself is renamed, to "cam-old". A
             // new folder at the old path then holds only a picture dated 2020, which must win
             // because the old pictures are gone.
             fs::rename(f, f.substr(0, f.size() - 1) + "-old");
             testsupport::WriteFile(f + "other20200101000000.jpg", "other");
         },
         "other20200101000000.jpg"},
        {"the folder removed", [](const std::string& f) { fs::remove_all(f); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case rebuilds the folder from scratch. outside.jpg is written again because
        // remove_all deleted it and the "moved in" case renames it away.
        fs::remove_all(temp_.path());
        SetUp();
        testsupport::WriteFile(outside, "copied");
        EXPECT_EQ(saved_.Newest(folder_).Name, "cam20260102000000.jpg");
        Save("cam20260103000000.jpg", "own");
        // The recorded newest is now a file that no longer exists, so every expected answer has to
        // come from a listing.
        fs::remove(folder_ + "cam20260103000000.jpg");  // gone again: the state of the table
        c.change(folder_);
        EXPECT_EQ(saved_.Newest(folder_).Name, c.newest);
        ExpectSameAsListing(c.what);
    }
}

TEST_F(NewestSaved, ARewrittenNewestFileGetsANewIdentity) {
    const engine::FileIdentity before = saved_.Newest(folder_).Id;
    testsupport::WriteFile(folder_ + "cam20260102000000.jpg", "rewritten in place, longer");
    const engine::SavedPictureFile& after = saved_.Newest(folder_);
    EXPECT_EQ(after.Name, "cam20260102000000.jpg");
    EXPECT_NE(after.Id, before);
    // "rewritten in place, longer" is 26 bytes, which the new identity must reflect.
    EXPECT_EQ(after.Id.size, 26);
}

TEST_F(NewestSaved, AnotherFolderOrForgetListsAgain) {
    saved_.Newest(folder_);
    const std::string other = temp_.folder() + "other/";
    testsupport::WriteFile(other + "x20200101000000.jpg", "x");
    EXPECT_EQ(saved_.Newest(other).Name, "x20200101000000.jpg");
    saved_.Forget();
    saved_.Newest(other);
    // Three listings: the first folder, the other folder, and the other folder again after Forget.
    EXPECT_EQ(saved_.Listings(), 3);
}

}  // namespace
