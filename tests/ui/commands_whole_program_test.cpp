// The commands on webcams of ovl as a whole, driven with the keyboard as a person would, on a
// private Xvfb display with local nginx: from an empty data folder, a webcam is created in the
// editor, started, seen, stopped and deleted with its pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/definition_files.h"
#include "engine/webcam_records.h"
#include "tests/support/peers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb_display.h"
#include "tests/ui/whole_program_fixture.h"

namespace wholeprogram {
namespace {

using namespace std::chrono_literals;

// The names of the records in webcams.def, read as the file stands.
std::vector<std::string> StoredNames(const std::filesystem::path& file) {
    const std::string bytes = std::filesystem::exists(file) ? testsupport::ReadFile(file) : std::string();
    std::vector<std::string> names;
    for (std::size_t at = 0; at + sizeof(engine::TWebcamDefRec) <= bytes.size(); at += sizeof(engine::TWebcamDefRec)) {
        const std::size_t name = at + offsetof(engine::TWebcamDefRec, Name);
        names.push_back(bytes.substr(name + 1, static_cast<unsigned char>(bytes[name])));
    }
    return names;
}

bool HasPicture(const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder)) return false;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".jpg") return true;
    return false;
}

class CommandsWholeProgram : public WholeProgramTest {
protected:
    // Chooses the webcam whose thumbnail shows red in the grid, by a click where the screen
    // shows it, and deletes it: "Effacer la webcam sélectionnée...", answered Yes.
    void DeleteTheRedWebcam(const std::string& step) {
        const std::optional<testsupport::Screenshot> shot = Shot(step);
        ASSERT_TRUE(shot.has_value());
        const std::optional<std::pair<int, int>> cell = shot->CentreOf(kRed);
        ASSERT_TRUE(cell.has_value()) << "no thumbnail";
        ASSERT_TRUE(desktop_->ClickAt(*cell));
        WebcamsMenuItem(kDeleteCurrent);
        ConfirmBox();
    }

    // Items of the Webcams menu, counted from the first.
    static constexpr int kStartAll = 0, kStopAll = 1, kNew = 5, kDeleteCurrent = 14;
};

TEST_F(CommandsWholeProgram, CreateStartStopAndDeleteAWebcamThroughTheMenus) {
    ServePicture("garden.jpg", kRed);
    ASSERT_TRUE(StartOvl());
    const std::filesystem::path definitions = dataDir() / "webcams.def";
    const std::filesystem::path folder = dataDir() / "Garden";

    // New webcam: its address, its name, a refresh of one second (nine fields further), OK.
    WebcamsMenuItem(kNew);
    const std::string editor = desktop_->WaitForWindow("^Créer une nouvelle webcam$");
    ASSERT_FALSE(editor.empty()) << OvlLog();
    ASSERT_TRUE(desktop_->Focus(editor));
    ASSERT_TRUE(desktop_->Keys({"ctrl+a"}));
    ASSERT_TRUE(desktop_->Type(Url("garden.jpg")));
    ASSERT_TRUE(desktop_->Keys({"Tab", "ctrl+a"}));
    ASSERT_TRUE(desktop_->Type("Garden"));
    ASSERT_TRUE(desktop_->Keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "ctrl+a"}));
    ASSERT_TRUE(desktop_->Type("1"));
    ASSERT_TRUE(desktop_->Keys({"Return"}));
    const std::vector<std::string> garden{"Garden"};
    ASSERT_TRUE(testsupport::WaitFor([&] { return StoredNames(definitions) == garden; }, 10s)) << OvlLog();
    Shot("created");

    WebcamsMenuItem(kStartAll);
    EXPECT_TRUE(ScreenShows("running", [&](const testsupport::Screenshot& shot) {
        return HasPicture(folder) && shot.CountNear(kRed) >= kThumbnailPixels;
    })) << OvlLog();

    // Stopped: the camera is asked no more, though its refresh is one second.
    WebcamsMenuItem(kStopAll);
    std::this_thread::sleep_for(1500ms);  // a request under way when the stop came ends first
    const int requests = Requests("garden.jpg");
    EXPECT_GE(requests, 1);
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(Requests("garden.jpg"), requests);

    // Deleted with its pictures: then the record, the folder and the thumbnail go.
    DeleteTheRedWebcam("stopped");
    ConfirmBox();  // and its pictures?
    const auto gone = [&] { return StoredNames(definitions).empty() && !std::filesystem::exists(folder); };
    EXPECT_TRUE(testsupport::WaitFor(gone, 10s)) << OvlLog();
    EXPECT_TRUE(ScreenShows("deleted", [](const testsupport::Screenshot& shot) { return shot.WidestRun(kRed) < 20; }))
        << OvlLog();
    StopOvl();
}

// A webcam named as the temporary of the definition files' rewrite, from before such names were
// refused, has its folder where the rewrite would make its file: deleting another webcam cannot
// rewrite the files. The user is told, and nothing is deleted, records nor pictures.
TEST_F(CommandsWholeProgram, ADeleteThatCannotRewriteTheFilesSaysSoAndKeepsThePictures) {
    ORVELLO_NEED_PEER("dbus-daemon");
    for (const auto& [n, name] : {std::pair{0, "Garden"}, std::pair{1, "webcams.def_"}}) {
        auto rec = engine::ZeroRecord<engine::TWebcamDefRec>();
        rec.PictureURL.assign(Url(std::string("cam") + std::to_string(n) + ".jpg"));
        rec.Name.assign(name);
        rec.Refresh = 60;
        rec.Enabled = 1;
        ASSERT_TRUE(engine::WriteDefRecord(dataFolder(), n, rec));
    }
    SavePicture(dataDir() / "Garden", kRed, 60);
    SavePicture(dataDir() / "webcams.def_", kBlue, 60);
    const std::filesystem::path definitions = dataDir() / "webcams.def";
    ASSERT_TRUE(SeeWidgets());
    ASSERT_TRUE(StartOvl());
    ASSERT_TRUE(ScreenShows("loaded", [](const testsupport::Screenshot& shot) {
        return shot.CountNear(kRed) >= kThumbnailPixels;
    })) << OvlLog();
    const std::string before = testsupport::ReadFile(definitions);
    const std::string before1 = testsupport::ReadFile(dataDir() / "webcams1.def");

    DeleteTheRedWebcam("shown");
    // No question about the pictures: the message that nothing was deleted.
    EXPECT_TRUE(WaitForWidget("label", ".*Aucune webcam n'a été effacée")) << OvlLog();
    Shot("not_deleted");
    ConfirmBox();  // the message's OK (or, were it the pictures' question, its Yes)

    EXPECT_EQ(StoredNames(definitions), (std::vector<std::string>{"Garden", "webcams.def_"}));
    EXPECT_EQ(testsupport::ReadFile(definitions), before);
    EXPECT_EQ(testsupport::ReadFile(dataDir() / "webcams1.def"), before1);
    EXPECT_TRUE(HasPicture(dataDir() / "Garden"));
    EXPECT_TRUE(HasPicture(dataDir() / "webcams.def_"));
    EXPECT_TRUE(ScreenShows("kept", [](const testsupport::Screenshot& shot) {
        return shot.CountNear(kRed) >= kThumbnailPixels;
    })) << OvlLog();
    StopOvl();
}

}  // namespace
}  // namespace wholeprogram
