// The views of ovl as a whole after a change, on a private Xvfb display: a webcam renamed in the
// editor, a delete under a view filter, and every picture of a webcam deleted. Every view shows
// the webcam (or the list) as it is now, and a command on "the selected" webcam acts on one the
// grid shows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/definition_files.h"
#include "engine/webcam_records.h"
#include "tests/support/peers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb_display.h"
#include "tests/ui/whole_program_fixture.h"
#include "ui/filters/view_filter.h"

namespace wholeprogram {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A webcam of the test: the colour of its one saved picture, and whether it is a live video one.
struct SavedWebcam {
    testsupport::Rgb colour;
    bool streaming = false;
};

// The names of the records in webcams.def, read as the file stands.
std::vector<std::string> StoredNames(const fs::path& file) {
    const std::string bytes = fs::exists(file) ? testsupport::ReadFile(file) : std::string();
    std::vector<std::string> names;
    for (std::size_t at = 0; at + sizeof(engine::TWebcamDefRec) <= bytes.size(); at += sizeof(engine::TWebcamDefRec)) {
        const std::size_t name = at + offsetof(engine::TWebcamDefRec, Name);
        names.push_back(bytes.substr(name + 1, static_cast<unsigned char>(bytes[name])));
    }
    return names;
}

class ViewsWholeProgram : public WholeProgramTest {
protected:
    // Stopped webcams Cam1, Cam2, ... whose cameras are gone; each saved its picture minutesAgo
    // minutes ago.
    void Webcams(const std::vector<SavedWebcam>& webcams, int minutesAgo) {
        for (std::size_t i = 0; i < webcams.size(); ++i) {
            const std::string name = "Cam" + std::to_string(i + 1);
            engine::TWebcamDefRec rec{};
            rec.PictureURL.assign(Url("gone" + std::to_string(i + 1) + ".jpg"));
            rec.Name.assign(name);
            rec.Refresh = 30;
            rec.Enabled = 1;
            rec.WebcamType = webcams[i].streaming ? 2 : 0;
            ASSERT_TRUE(engine::WriteDefRecord(dataFolder(), static_cast<int>(i), rec));
            SavePicture(dataDir() / name, webcams[i].colour, 60 * minutesAgo);
        }
    }
    // Whether a label whose whole text matches the pattern shows, within timeout.
    bool LabelShows(const std::string& pattern, std::chrono::milliseconds timeout = 10s) const {
        return testsupport::WaitFor([&] { return widgets_->Find("label", pattern).has_value(); }, timeout);
    }
    bool LabelGone(const std::string& pattern, std::chrono::milliseconds timeout = 10s) const {
        return testsupport::WaitFor([&] { return !widgets_->Find("label", pattern).has_value(); }, timeout);
    }

    static constexpr int kEdit = 6, kDeleteCurrent = 14;
    static constexpr int kLiveVideoFilter = ui::kFilterStreaming;  // "Camera Video live", the last item
};

TEST_F(ViewsWholeProgram, ARenamedWebcamShowsItsNewNameAndFolderInTheViewsAtOnce) {
    Webcams({{kRed}}, 10);
    BuildDiskThumbnailsAtOnce();
    ORVELLO_NEED_PEER("dbus-daemon");
    ASSERT_TRUE(SeeWidgets());
    ASSERT_TRUE(StartOvl());
    ASSERT_TRUE(LabelShows("Cam1", 20s)) << OvlLog();  // the current webcam's panel

    // "Editer la webcam sélectionnée...": the name, the field after the address; Ok.
    WebcamsMenuItem(kEdit);
    const std::string editor = desktop_->WaitForWindow("^Editer WebCam$", 10000, mainWindow_);
    ASSERT_FALSE(editor.empty()) << OvlLog();
    ASSERT_TRUE(desktop_->Focus(editor));
    ASSERT_TRUE(desktop_->Keys({"Tab", "ctrl+a"}));
    ASSERT_TRUE(desktop_->Type("Garden"));
    ASSERT_TRUE(desktop_->Keys({"Return"}));
    ASSERT_TRUE(testsupport::WaitFor([&] { return fs::is_directory(dataDir() / "Garden"); }, 10s)) << OvlLog();
    ASSERT_FALSE(fs::exists(dataDir() / "Cam1"));

    // No other webcam was clicked: the panel names it as it is now, and the "Disque" page lists
    // its new folder, with its picture.
    EXPECT_TRUE(LabelShows("Garden")) << OvlLog();
    EXPECT_TRUE(LabelGone("Cam1"));
    ASSERT_TRUE(ClickWidget("page tab", "Disque")) << OvlLog();
    EXPECT_TRUE(LabelShows(".*/Garden/?")) << OvlLog();
    EXPECT_TRUE(ScreenShows("disk_page", [](const testsupport::Screenshot& shot) {
        return shot.CountNear(kRed) >= kThumbnailPixels + 2500;  // the grid's thumbnail and the page's
    })) << OvlLog();
    StopOvl();
}

TEST_F(ViewsWholeProgram, AfterADeleteTheChosenFilterStillAppliesAndNoHiddenWebcamIsTheSelectedOne) {
    // Only Cam1 is a live video camera.
    Webcams({{kRed, true}, {kGreen}, {kBlue}}, 10);
    ASSERT_TRUE(StartOvl());
    ASSERT_TRUE(ScreenShows("all", [](const testsupport::Screenshot& shot) {
        return shot.CountNear(kGreen) >= kThumbnailPixels && shot.CountNear(kBlue) >= kThumbnailPixels;
    })) << OvlLog();
    // ComboBox1, at the top of the left panel: "Camera Video live".
    ASSERT_TRUE(desktop_->Focus(mainWindow_));
    ASSERT_TRUE(desktop_->Click(mainWindow_, 100, 60));
    std::vector<std::string> keys(kLiveVideoFilter, "Down");
    keys.push_back("Return");
    ASSERT_TRUE(desktop_->Keys(keys));
    ASSERT_TRUE(ScreenShows("live_only", [](const testsupport::Screenshot& shot) {
        return shot.CountNear(kRed) >= kThumbnailPixels && shot.CountNear(kGreen) == 0 && shot.CountNear(kBlue) == 0;
    })) << OvlLog();

    // The live camera, the selected one, deleted with its picture.
    WebcamsMenuItem(kDeleteCurrent);
    ConfirmBox();  // delete Cam1?
    ConfirmBox();  // and its pictures?
    const std::vector<std::string> left{"Cam2", "Cam3"};
    ASSERT_TRUE(testsupport::WaitFor([&] { return StoredNames(dataDir() / "webcams.def") == left; }, 10s));

    // Nothing is left for the filter: the delete command says there is no selected webcam. A
    // question about a webcam the grid does not show would be answered Yes here and delete it.
    WebcamsMenuItem(kDeleteCurrent);
    ConfirmBox();
    const std::string another = desktop_->WaitForWindow("^Orvello$", 2000, mainWindow_);
    if (!another.empty()) ConfirmBox();
    EXPECT_EQ(StoredNames(dataDir() / "webcams.def"), left);
    EXPECT_TRUE(ScreenShows("none_shown", [](const testsupport::Screenshot& shot) {
        return shot.CountNear(kGreen) == 0 && shot.CountNear(kBlue) == 0 && shot.CountNear(kRed) == 0;
    })) << OvlLog();
    StopOvl();
}

TEST_F(ViewsWholeProgram, ThePanelTellsNoAgeOnceEveryPictureOfTheWebcamIsDeleted) {
    Webcams({{kRed}}, 1);
    ORVELLO_NEED_PEER("dbus-daemon");
    ASSERT_TRUE(SeeWidgets());
    ASSERT_TRUE(StartOvl());
    const std::string age = ".*Dernière image enregistré.*";
    ASSERT_TRUE(LabelShows(age, 20s)) << OvlLog();

    // "Effacer toutes les images pour la webcam sélectionnée" (Maj+Suppr), Oui.
    ASSERT_TRUE(desktop_->Focus(mainWindow_));
    ASSERT_TRUE(desktop_->Keys({"shift+Delete"}));
    ConfirmBox();
    ASSERT_TRUE(testsupport::WaitFor([&] { return fs::is_empty(dataDir() / "Cam1"); }, 10s)) << OvlLog();
    EXPECT_TRUE(LabelGone(age)) << OvlLog();
    EXPECT_TRUE(LabelShows("Cam1"));  // the webcam itself is still the current one
    StopOvl();
}

}  // namespace
}  // namespace wholeprogram
