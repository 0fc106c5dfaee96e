/*
 * Drives ui::ViewFilters through fakes that record every call as a short text, so each test
 * compares the exact sequence of host and view calls with a list. FakeHost also holds the state
 * the filters read back (filter item, current webcam, viewer page, follow switch, thumbnail
 * switch) and owns the motion gauge, while FakeView only records. The fixture adds three webcams,
 * builds the filters over the manager, host and view, applies the filter once and clears the
 * host's record, so each test sees only its own calls. Picture events take a zero-based webcam
 * index, but the host is called with one-based numbers: index 1 appears as "cell 2".
 */
#include "ui/filters/view_filters.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "engine/webcam_events.h"
#include "media/qt/led_gauge.h"
#include "tests/ui/dialog_test_support.h"
#include "tests/ui/filters_fixture.h"
#include "ui/filters/view_filter.h"
#include "ui/filters/view_filter_host.h"

namespace {

using engine::kPictureMotion;
using engine::kPictureNoChange;
using engine::kPictureNoTest;

// Records each viewer call; bool arguments print as 0 or 1, so "live 1" means the live picture is
// shown and "file ... 1" means the file is shown with a caption.
class FakeView : public ui::PictureView {
public:
    void SetShowsLivePicture(bool live) override { calls << QStringLiteral("live %1").arg(live); }
    void ShowPictureFile(const std::string& fileName, bool withCaption) override {
        calls << QStringLiteral("file %1 %2").arg(QString::fromStdString(fileName)).arg(withCaption);
    }
    void DisplayEnginePicture(engine::twebcampicture&) override { calls << QStringLiteral("display"); }
    void ShowUnsavedCaption() override { calls << QStringLiteral("unsaved caption"); }
    void RepaintPicture() override { calls << QStringLiteral("repaint"); }
    QStringList calls;
};

// Besides recording, ShowWebcam and ShowNoWebcam update current and SetDiskShowThumbnails updates
// thumbnails, so later reads by the filters see the change; a current of 0 stands for no webcam.
class FakeHost : public ui::ViewFilterHost {
public:
    int FilterItem() const override { return item; }
    int CurrentWebcam() const override { return current; }
    void ShowWebcam(int webcam) override {
        calls << QStringLiteral("show %1").arg(webcam);
        current = webcam;
    }
    void ShowNoWebcam() override {
        calls << QStringLiteral("show none");
        current = 0;
    }
    void MarkCurrentWebcam(int webcam) override { calls << QStringLiteral("mark %1").arg(webcam); }
    void RedrawWebcamCell(int webcam) override { calls << QStringLiteral("cell %1").arg(webcam); }
    void GridChanged() override { calls << QStringLiteral("grid"); }
    void FocusGrid() override { calls << QStringLiteral("focus"); }
    bool ViewerPageShown() const override { return viewerPage; }
    bool FollowNewPictures() const override { return follow; }
    void SetStatusLabel(const QString& text) override { status = text; }
    void UpdateStatusGauges() override { calls << QStringLiteral("gauges"); }
    media::TMMLEDGauge& MotionGauge() override { return gauge; }
    int MotionThreshold() const override { return 5; }
    bool DiskShowThumbnails() const override { return thumbnails; }
    void SetDiskShowThumbnails(bool on) override {
        thumbnails = on;
        calls << QStringLiteral("thumbnails %1").arg(on);
    }
    void DiskRefreshSelectLast() override { calls << QStringLiteral("disk refresh"); }
    void DiskAddPending() override { calls << QStringLiteral("disk pending"); }
    void ShowWebcamInfo() override { calls << QStringLiteral("info"); }
    void UpdateQuickBarButton(int webcam) override { calls << QStringLiteral("quick %1").arg(webcam); }

    // Defaults: every webcam shown, webcam 1 current, viewer page shown, not following new
    // pictures, thumbnails on.
    int item = ui::kFilterAll;
    int current = 1;
    bool viewerPage = true;
    bool follow = false;
    bool thumbnails = true;
    QString status;
    QStringList calls;
    media::TMMLEDGauge gauge;
};

class ViewFilterEvents : public filterstest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        for (const char* name : {"one", "two", "three"}) Add(name);
        owned_ = std::make_unique<ui::ViewFilters>(*manager_, host_, view_);
        filters().ApplyViewFilter();
        host_.calls.clear();
    }
    void TearDown() override {
        // The filters object is released before the base fixture's teardown runs, since it was
        // built on the manager that fixture provides.
        owned_.reset();
        ManagerTest::TearDown();
    }
    // Builds an 8 x 6 picture on each call and passes it only when withPicture is set; the third
    // argument is always null here. For example, NewPicture(1, "", kind, true, 30) reports a
    // picture of webcam 2 with score 30.
    void NewPicture(int index, const std::string& file, std::uint8_t kind, bool withPicture, int score = 0) {
        auto picture = filterstest::MakePicture(filterstest::PictureBytes(8, 6));
        filters().NewPictureArrived(index, file, nullptr, kind, withPicture ? picture.get() : nullptr, score);
    }

    FakeHost host_;
    FakeView view_;
    std::unique_ptr<ui::ViewFilters> owned_;
    ui::ViewFilters& filters() { return *owned_; }
};

TEST_F(ViewFilterEvents, ANewPictureOfAnotherWebcamOnlyRedrawsItsCellUnlessFollowed) {
    struct Case {
        const char* what;
        bool follow;
        std::uint8_t kind;
        QStringList hostCalls;
    };
    // Webcam 1 is current and the picture is of webcam 2. With following off, or with a picture
    // judged unchanged, only its cell and quick-bar button are redrawn; a motion or untested
    // picture first switches the viewer to it (show, mark).
    const std::vector<Case> cases = {
        {"follow off", false, kPictureNoTest, {"cell 2", "quick 2"}},
        {"follow on, no change", true, kPictureNoChange, {"cell 2", "quick 2"}},
        {"follow on, motion", true, kPictureMotion, {"show 2", "mark 2", "cell 2", "quick 2"}},
        {"follow on, no test", true, kPictureNoTest, {"show 2", "mark 2", "cell 2", "quick 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_.current = 1;
        host_.follow = c.follow;
        host_.calls.clear();
        view_.calls.clear();
        // Cleared so the check below shows whether this event set the webcam's new-picture flag,
        // which happens only when the viewer followed.
        manager_->GetWebcam(2)->FNewPicture = false;
        NewPicture(1, "", c.kind, true, 30);
        EXPECT_EQ(host_.calls, c.hostCalls);
        const bool followed = c.hostCalls.contains(QStringLiteral("show 2"));
        EXPECT_EQ(view_.calls, followed ? QStringList{"repaint"} : QStringList{});
        EXPECT_EQ(manager_->GetWebcam(2)->FNewPicture, followed);
        // The gauge takes the score, 30, only when the viewer followed a motion picture; otherwise
        // it stays at 0.
        EXPECT_EQ(host_.gauge.Progress(), followed && c.kind == kPictureMotion ? 30 : 0);
    }
}

TEST_F(ViewFilterEvents, TheCurrentWebcamsPictureGoesIntoTheViewer) {
    // A saved file with no picture in memory: the viewer leaves live mode and loads the file with
    // a caption.
    NewPicture(0, "/data/one/x20261210081502.jpg", kPictureMotion, false, 25);
    EXPECT_EQ(view_.calls, (QStringList{"live 0", "file /data/one/x20261210081502.jpg 1", "repaint"}));
    // The thumbnail switch is off while the new file is listed, and restored.
    EXPECT_EQ(host_.calls,
              (QStringList{"thumbnails 0", "disk refresh", "info", "thumbnails 1", "cell 1", "quick 1"}));
    // A motion score of 25 moves the gauge; both gauge points then read 20.
    EXPECT_EQ(host_.gauge.Progress(), 25);
    EXPECT_EQ(host_.gauge.Point1(), 20);
    EXPECT_EQ(host_.gauge.Point2(), 20);

    view_.calls.clear();
    // With a picture in memory and no file name, the viewer shows it live with the unsaved
    // caption, and an untested picture drops the gauge to 0.
    NewPicture(0, "", kPictureNoTest, true);
    EXPECT_EQ(view_.calls, (QStringList{"live 1", "display", "unsaved caption", "repaint"}));
    EXPECT_EQ(host_.gauge.Progress(), 0);
}

TEST_F(ViewFilterEvents, WhileTheDiskPageShowsOnlyTheCellAndTheQuickBarChange) {
    // With the disk page shown instead of the viewer, no event reaches the view and following
    // switches nothing, so each event only redraws its webcam's cell and quick-bar button.
    host_.viewerPage = false;
    host_.follow = true;
    NewPicture(0, "/data/one/x.jpg", kPictureMotion, false);
    NewPicture(1, "", kPictureMotion, true);
    filters().StreamPictureArrived(0, "", nullptr, kPictureNoTest, nullptr, 0);
    EXPECT_TRUE(view_.calls.isEmpty());
    EXPECT_EQ(host_.calls, (QStringList{"cell 1", "quick 1", "cell 2", "quick 2", "cell 1", "quick 1"}));
}

TEST_F(ViewFilterEvents, AStreamFrameOfTheCurrentWebcamIsDisplayedNotLoaded) {
    auto frame = filterstest::MakePicture(filterstest::PictureBytes(8, 6));
    // Unlike a saved picture, a frame of the current webcam is shown from memory without the
    // unsaved caption, and the disk page is asked to add it as pending rather than refresh and
    // select the last file.
    filters().StreamPictureArrived(0, "/data/one/x2026121008150201.jpg", nullptr, kPictureNoTest, frame.get(), 0);
    EXPECT_EQ(view_.calls, (QStringList{"live 1", "display", "repaint"}));
    EXPECT_EQ(host_.calls, (QStringList{"thumbnails 0", "disk pending", "info", "thumbnails 1", "cell 1", "quick 1"}));
    // Frames never make the viewer follow another webcam.
    host_.follow = true;
    host_.calls.clear();
    // Even a motion frame of webcam 2 with following on leaves the current webcam unchanged.
    filters().StreamPictureArrived(1, "", nullptr, kPictureMotion, frame.get(), 0);
    EXPECT_EQ(host_.calls, (QStringList{"cell 2", "quick 2"}));
}

TEST_F(ViewFilterEvents, TimeFiltersShowAHiddenWebcamWithItsNextPictureAndDropItWhenOld) {
    engine::twebcam& two = *manager_->GetWebcam(2);
    // Six minutes old, webcam 2 fails the 5-minute filter, and so do webcams 1 and 3, so the grid
    // starts empty.
    two.FLastNewPicture = platform::Now() - platform::DaysFromMinutes(6);
    host_.item = ui::kFilter5Minutes;
    filters().ApplyViewFilter();
    EXPECT_EQ(manager_->DisplayedCount(), 0);
    host_.calls.clear();
    // The engine stamps the arrival before it reports.
    two.FLastNewPicture = platform::Now();
    // The new picture puts webcam 2 back at once: the grid is rebuilt first, and the webcam takes
    // cell 0.
    NewPicture(1, "", kPictureNoTest, true);
    EXPECT_EQ(host_.calls.first(), QStringLiteral("grid"));
    EXPECT_EQ(two.FDisplayCell, 0);

    // The 30 s timer drops it once its picture is 5 minutes old, and leaves other filters alone.
    clock_.AdvanceSeconds(299);
    // At 299 s the picture is still under 5 minutes old; 30 s later it is 329 s old, past 300, and
    // the tick removes its cell (-1).
    filters().Timer4Timer();
    EXPECT_EQ(two.FDisplayCell, 0);
    clock_.AdvanceSeconds(30);
    filters().Timer4Timer();
    EXPECT_EQ(two.FDisplayCell, -1);
    // Under a filter that is not a time filter, the tick makes no host call at all.
    host_.item = ui::kFilterSelected;
    host_.calls.clear();
    filters().Timer4Timer();
    EXPECT_TRUE(host_.calls.isEmpty());
}

TEST_F(ViewFilterEvents, ChangingTheFilterShowsTheFirstCellWhenTheCurrentWebcamIsHidden) {
    // Only webcam 3 is selected, so kFilterSelected hides current webcam 1; the first shown cell,
    // webcam 3, becomes current before the grid takes focus.
    manager_->SelectWebcam(3);
    host_.current = 1;
    host_.item = ui::kFilterSelected;
    filters().ComboBox1Change();
    EXPECT_EQ(host_.calls, (QStringList{"grid", "show 3", "focus"}));
    host_.calls.clear();
    // ShowWebcam left webcam 3 current, and it stays shown under kFilterAll, so the grid is only
    // rebuilt and focused.
    host_.item = ui::kFilterAll;
    filters().ComboBox1Change();
    EXPECT_EQ(host_.calls, (QStringList{"grid", "focus"}));
}

// After a reload or an edit the chosen filter applies again, and the current webcam is one the
// grid shows, or none: a command on "the selected" webcam never acts on a hidden one.
TEST_F(ViewFilterEvents, ReapplyingTheFilterKeepsTheCurrentWebcamAmongTheShownOnes) {
    struct Case {
        const char* what;
        int item;
        int preferred;
        QStringList calls;
        int displayed;
    };
    const std::vector<Case> cases = {
        {"every webcam, the preferred one shown", ui::kFilterAll, 3, {"grid", "show 3", "mark 3"}, 3},
        {"within the hour: only two, the first shown", ui::kFilterHour, 1, {"grid", "show 2", "mark 2"}, 1},
        {"live video: none of them", ui::kFilterStreaming, 1, {"grid", "show none"}, 0},
    };
    // Only webcam 2 has a picture within the hour (30 minutes old), so the hour filter shows it
    // alone and the displayed count is 1.
    manager_->GetWebcam(2)->FLastNewPicture = platform::Now() - platform::DaysFromMinutes(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_.item = c.item;
        host_.current = 1;
        host_.calls.clear();
        // Reapplying shows and marks the preferred webcam when the filter keeps it, else the first
        // shown one, else none; unlike the combo box path it does not focus the grid.
        filters().ReapplyViewFilter(c.preferred);
        EXPECT_EQ(host_.calls, c.calls);
        EXPECT_EQ(manager_->DisplayedCount(), c.displayed);
    }
    // Chosen in the box, a filter that shows nothing leaves no webcam current either.
    host_.current = 2;
    // item is still kFilterStreaming from the last case, and that filter shows no webcam, so
    // webcam 2 is dropped and current becomes 0.
    host_.calls.clear();
    filters().ComboBox1Change();
    EXPECT_EQ(host_.calls, (QStringList{"grid", "show none", "focus"}));
    EXPECT_EQ(host_.current, 0);
}

TEST_F(ViewFilterEvents, StatusChangeRedrawsAndNamesTheStatus) {
    // Index 1 again means webcam 2: its cell is redrawn, the status gauges are updated, and the
    // label starts with its name "two" followed by some status text.
    filters().WebcamStatusChanged(1, engine::kStatusWaiting);
    EXPECT_EQ(host_.calls, (QStringList{"cell 2", "gauges"}));
    EXPECT_TRUE(host_.status.startsWith(QStringLiteral("two - ")));
    EXPECT_GT(host_.status.size(), 6);
}

}  // namespace
