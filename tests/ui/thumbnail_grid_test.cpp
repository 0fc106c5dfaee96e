/*
 * Drives a ThumbnailGrid on a TDrawGrid1 through Qt mouse, help and key events and through direct
 * calls. FakeSource supplies the webcams and FakeHost logs what the grid asks of the main window.
 * The fixture sizes the grid, sets the thumbnail size and the source, and then runs the resize
 * timer handler by hand, so columns and rows exist before each test. Presses aim at cell centres
 * worked out from the 98 x 106 cells. The assertions check the source's selection, the host's call
 * log and how often the source was queried.
 */
#include "ui/grid/thumbnail_grid.h"

#include "tests/ui/dialog_test_support.h"
#include "tests/ui/thumbnail_grid_fakes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

#include "media/qt/qt_convert.h"
#include "ui/controls/draw_grid1.h"
#include "ui/grid/dragged_webcam.h"

namespace {

using gridtest::FakeHost;
using gridtest::FakeSource;

// Ten webcams in a grid of 500 x 300 with cells of 98 x 106: five columns, two rows.
class ThumbnailGridTest : public ::testing::Test {
protected:
    // The members are declared in the order source, host, grid, thumbnails, so the grid and its
    // source already exist when thumbnails is built. Calling resizetimerTimer lays the grid out
    // without waiting for the timer.
    ThumbnailGridTest() : source(10), thumbnails(grid, host) {
        grid.resize(500, 300);
        thumbnails.SetThumbnailSize(86, 80);
        thumbnails.SetSource(&source);
        thumbnails.resizetimerTimer();
    }

    // A press on a cell's middle (or on a viewport point) with the recorded shift state.
    void Press(int col, int row, Qt::MouseButton button = Qt::LeftButton) {
        // Column 2, row 1 lands at (2 * 98 + 49, 106 + 53) = (245, 159).
        PressAt(QPoint(col * 98 + 49, row * 106 + 53), button);
    }
    void PressAt(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
        // PressAt always sends NoModifier, so modifier keys reach the grid only through its
        // ShiftState field.
        QMouseEvent press(QEvent::MouseButtonPress, point, grid.viewport()->mapToGlobal(point), button, button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(grid.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, grid.viewport()->mapToGlobal(point), button,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid.viewport(), &release);
    }
    void Select(std::initializer_list<int> webcams) {
        for (int webcam : webcams) source.SetSelected(webcam, true);
    }
    void Current(int webcam) {
        host.current = webcam;
        // PreviousWebcam is reset so that nothing from an earlier click counts as the previous
        // webcam.
        thumbnails.PreviousWebcam = 0;
    }

    FakeSource source;
    FakeHost host;
    ui::TDrawGrid1 grid;
    ui::ThumbnailGrid thumbnails;
};

using Webcams = std::vector<int>;

// With ten webcams, 500 x 300 fits five columns of 98 and two rows of 106. Eleven webcams need a
// third row (318 > 300), so a scroll bar takes width and only four columns fit.
TEST_F(ThumbnailGridTest, RelayoutLeavesRoomForTheScrollBarOnlyWhenNeeded) {
    EXPECT_EQ(grid.DefaultColWidth(), 98);
    EXPECT_EQ(grid.DefaultRowHeight(), 106);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 2);
    source = FakeSource(11);
    int before = 0;
    thumbnails.BeforeRelayout = [&] { ++before; };
    // Two resizes in a row only start the 400 ms timer, and BeforeRelayout shows that the layout
    // runs once, on the tick.
    thumbnails.FormResize();
    thumbnails.FormResize();
    auto* timer = thumbnails.findChild<QTimer*>(QStringLiteral("resizetimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 400);
    EXPECT_EQ(grid.ColCount(), 5);  // nothing happens before the tick
    // The tick is simulated by calling the handler in the timer's context; afterwards the timer
    // must be stopped.
    QMetaObject::invokeMethod(timer, [&] { thumbnails.resizetimerTimer(); });
    QCoreApplication::processEvents();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(before, 1);
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(grid.RowCount(), 3);
}

TEST_F(ThumbnailGridTest, PlainClickShowsTheWebcamAndLeavesItAloneSelected) {
    Current(2);
    Select({2, 5, 9});
    Press(2, 1);  // cell 7: webcam 8
    // A plain click shows the webcam and then loads its motion settings, in that order, and drops
    // every other selection.
    EXPECT_EQ(host.calls, (QStringList{"show 8", "motion 8"}));
    EXPECT_EQ(source.Selected(), Webcams{8});
    // PreviousWebcam keeps the webcam that was current before the click.
    EXPECT_EQ(thumbnails.PreviousWebcam, 2);
    // DragStartPoint holds the press in global coordinates.
    EXPECT_EQ(thumbnails.DragStartPoint, grid.viewport()->mapToGlobal(QPoint(2 * 98 + 49, 106 + 53)));
}

TEST_F(ThumbnailGridTest, CtrlClickTogglesAndTwiceRestores) {
    Current(1);
    Select({1, 3});
    thumbnails.ShiftState = ui::ssCtrl;
    // Column 3 of row 0 is webcam 4. The first ctrl press adds it, the second removes it, and a
    // press on webcam 3 removes that one. None of these presses calls the host.
    Press(3, 0);
    EXPECT_EQ(source.Selected(), (Webcams{1, 3, 4}));
    Press(3, 0);
    EXPECT_EQ(source.Selected(), (Webcams{1, 3}));
    Press(2, 0);
    EXPECT_EQ(source.Selected(), (Webcams{1}));
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(ThumbnailGridTest, ShiftClickSelectsTheRangeFromThePreviousWebcamUnlessAlreadySelected) {
    struct Case {
        int current;
        Webcams selectedBefore;
        int col, row;
        Webcams selectedAfter;
    };
    for (const Case& c : {Case{7, {7}, 1, 0, {2, 3, 4, 5, 6, 7}},  // backwards from webcam 7 to webcam 2
                          Case{2, {2}, 0, 1, {2, 3, 4, 5, 6}},     // forwards to webcam 6
                          Case{2, {2, 4}, 3, 0, {2, 4}},           // webcam 4 is selected already
                          Case{0, {}, 2, 1, {8}}}) {               // no previous webcam: only this one
        // Each case starts from a new source with nothing selected, so no selection carries over
        // from the case before.
        source = FakeSource(10);
        Current(c.current);
        for (int webcam : c.selectedBefore) source.SetSelected(webcam, true);
        // In all four cases ShiftState holds both Shift and Ctrl.
        thumbnails.ShiftState = ui::ssShift | ui::ssCtrl;
        Press(c.col, c.row);
        EXPECT_EQ(source.Selected(), c.selectedAfter) << "from " << c.current;
        EXPECT_TRUE(host.calls.isEmpty());
    }
}

TEST_F(ThumbnailGridTest, RightClickPopsUpTheMenuWithoutTouchingTheSelection) {
    Current(3);
    Select({3});
    // Column 1, row 1 is webcam 7. The menu opens at the press's global point, and neither the
    // selection nor PreviousWebcam changes.
    Press(1, 1, Qt::RightButton);
    EXPECT_EQ(host.calls, (QStringList{"popup"}));
    EXPECT_EQ(host.popupPoint, grid.viewport()->mapToGlobal(QPoint(98 + 49, 106 + 53)));
    EXPECT_EQ(source.Selected(), Webcams{3});
    EXPECT_EQ(thumbnails.PreviousWebcam, 3);
}

TEST_F(ThumbnailGridTest, PressesOutsideTheShownWebcamsDoNothing) {
    source.cells.resize(8);  // cells 8 and 9 empty
    Current(1);
    Select({1});
    Press(1, 0);  // webcam 2 becomes the grid's current cell
    host.calls.clear();
    PressAt(QPoint(495, 20));  // beside the last column
    PressAt(QPoint(20, 290));  // below the last row
    Press(4, 1);               // an empty cell
    // A middle-button press on a shown webcam is ignored as well.
    Press(1, 0, Qt::MiddleButton);
    EXPECT_TRUE(host.calls.isEmpty());
    source.freed[2] = true;  // webcam 3's slot empty
    // With webcam 3's slot freed, a press on its cell calls nothing, and the selection stays the
    // webcam 2 picked by the first plain click.
    Press(2, 0);
    EXPECT_EQ(host.calls, QStringList{});
    EXPECT_EQ(source.Selected(), Webcams{2});
}

TEST_F(ThumbnailGridTest, ArrowKeysAreConsumedAndMapToPicturesAndWebcams) {
    struct Case {
        int key;
        ui::TShiftState shift;
        int current;
        QStringList calls;
    };
    // Left and Right step through pictures, and Alt+Left or Shift+Right jump to the first or last.
    // Up and Down step through webcams, and Ctrl+Up or Alt+Down jump to the first or last. At an
    // end, only the motion settings reload.
    for (const Case& c : {Case{Qt::Key_Left, 0, 4, {"previous picture"}},
                          Case{Qt::Key_Left, ui::ssAlt, 4, {"first picture"}},
                          Case{Qt::Key_Right, 0, 4, {"next picture"}},
                          Case{Qt::Key_Right, ui::ssShift, 4, {"last picture"}},
                          Case{Qt::Key_Up, 0, 4, {"show 3", "motion 3"}},
                          Case{Qt::Key_Up, 0, 1, {"motion 1"}},
                          Case{Qt::Key_Up, ui::ssCtrl, 4, {"show 1", "motion 1"}},
                          Case{Qt::Key_Down, 0, 4, {"show 5", "motion 5"}},
                          Case{Qt::Key_Down, 0, 10, {"motion 10"}},
                          Case{Qt::Key_Down, ui::ssAlt, 4, {"show 10", "motion 10"}}}) {
        host.calls.clear();
        Current(c.current);
        int key = c.key;
        thumbnails.FormKeyDown(key, c.shift);
        // Every arrow key handled here comes back as 0, which marks it as consumed.
        EXPECT_EQ(key, 0);
        EXPECT_EQ(host.calls, c.calls) << c.key << " " << c.shift << " on " << c.current;
        // After a webcam step, that webcam alone is selected; a picture step leaves the fresh
        // source with nothing selected.
        EXPECT_EQ(source.Selected(), c.calls.back().startsWith("motion") ? Webcams{host.current} : Webcams{});
        source = FakeSource(10);
    }
    int key = Qt::Key_A;
    // A key that is not an arrow passes through unchanged but still stores the shift state, and
    // KeyUp then clears it.
    thumbnails.FormKeyDown(key, ui::ssCtrl);
    EXPECT_EQ(key, Qt::Key_A);
    EXPECT_EQ(thumbnails.ShiftState, ui::ssCtrl);
    thumbnails.KeyUp(key, 0);
    EXPECT_EQ(thumbnails.ShiftState, 0);
}

TEST_F(ThumbnailGridTest, NextAndPreviousFollowTheDisplayMapAndClearTheShiftState) {
    // Display order 4, 9, 2: next from 9 gives 2, and two previous steps from 2 reach 4.
    source.cells = {4, 9, 2};
    Current(9);
    thumbnails.ShiftState = ui::ssShift;
    thumbnails.ShowNextWebcam();
    EXPECT_EQ(host.current, 2);
    EXPECT_EQ(thumbnails.ShiftState, 0);
    thumbnails.ShowPreviousWebcam();
    thumbnails.ShowPreviousWebcam();
    EXPECT_EQ(host.current, 4);
    EXPECT_EQ(source.Selected(), Webcams{4});
    Current(7);  // not shown: previous finds no cell before it, next starts at the first cell
    thumbnails.ShowPreviousWebcam();
    EXPECT_EQ(host.current, 7);
    thumbnails.ShowNextWebcam();
    EXPECT_EQ(host.current, 4);
}

TEST_F(ThumbnailGridTest, SelectAllAndMarkCoverOnlyShownWebcams) {
    source.cells = {1, 3, 5};
    thumbnails.SelectAll();
    EXPECT_EQ(source.Selected(), (Webcams{1, 3, 5}));
    source.SetSelected(8, true);  // selected but not shown: marking leaves it
    // Marking webcam 3 deselects the other shown ones, 1 and 5.
    thumbnails.MarkCurrentWebcam(3);
    EXPECT_EQ(source.Selected(), (Webcams{3, 8}));
    host.calls.clear();
    // 0 and 11 are out of range, and webcam 2 is in range but no cell shows it. Marking any of
    // them changes nothing and calls no host method.
    for (int webcam : {0, 2, 11}) thumbnails.MarkCurrentWebcam(webcam);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(source.Selected(), (Webcams{3, 8}));
}

// Marking looks only at the selected webcams, and ends as the walk over every cell in use does:
// the marked webcam alone selected among the shown ones, the hidden and the freed ones untouched.
TEST_F(ThumbnailGridTest, MarkingEndsAsTheWalkOverEveryCell) {
    struct Case {
        const char* what;
        Webcams cells;
        Webcams selected;
        Webcams freed;
        int marked;
    };
    const std::vector<Case> cases = {
        {"one other selected", {1, 2, 3, 4, 5}, {4}, {}, 2},
        {"already alone", {1, 2, 3, 4, 5}, {2}, {}, 2},
        {"all selected", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {}, 5},
        {"hidden ones keep their marks", {2, 4, 6}, {1, 3, 4, 7}, {}, 6},
        {"a freed one keeps its mark", {1, 2, 3}, {1, 3}, {3}, 1},
        {"freed and marked", {1, 2, 3}, {1, 2}, {2}, 2},
        {"nothing selected", {3, 1}, {}, {}, 1},
        {"not shown: nothing", {1, 2}, {1, 2, 5}, {}, 5},
    };
    for (const Case& c : cases) {
        // walked runs the full walk over every cell, and its result is the selection that source
        // must reach by marking alone.
        FakeSource walked(10);
        walked.cells = c.cells;
        for (int webcam : c.selected) walked.SetSelected(webcam, true);
        for (int webcam : c.freed) walked.freed[webcam - 1] = true;
        // source is copied before the walk runs, so both start from the same selection and freed
        // slots.
        source = walked;
        host.current = c.marked;
        // What marking is: over the cells in use, the marked webcam selected and every other not.
        if (walked.DisplayCell(c.marked) >= 0)
            for (int cell = 0; cell < walked.DisplayedCount(); ++cell) {
                const int webcam = walked.GetCellWebcam(cell);
                // The optional is tested for presence, not value. Every shown webcam that has an
                // object is set, to selected only if it is the marked one; a freed webcam is
                // skipped and keeps its flag.
                if (walked.SelectedState(webcam)) walked.SetSelected(webcam, webcam == c.marked);
            }
        // Only the queries made by marking are counted.
        source.cellsAsked = 0;
        thumbnails.MarkCurrentWebcam(c.marked);
        EXPECT_EQ(source.Selected(), walked.Selected()) << c.what;
        // Allows three queries per selected webcam plus four (seven for one selected), so marking
        // may not walk every cell.
        EXPECT_LE(source.cellsAsked, 3 * static_cast<int>(c.selected.size()) + 4) << c.what;
    }
}

// A change of the current webcam in a long list asks the cells of the webcams it changes only.
TEST_F(ThumbnailGridTest, MarkingInALongListAsksOnlyTheChangedWebcamsCells) {
    // Five thousand webcams with one selected far from the marked one: ten queries is far below
    // one per cell.
    source = FakeSource(5000);
    source.SetSelected(4000, true);
    source.cellsAsked = 0;
    thumbnails.MarkCurrentWebcam(12);
    EXPECT_EQ(source.Selected(), Webcams{12});
    EXPECT_LE(source.cellsAsked, 10);
}

TEST_F(ThumbnailGridTest, HintsNameDescriptionAndAddressWithLfCr) {
    source.webcams[0].description = "Vue du port";
    // (110, 120) is column 1, row 1, which is cell 6 and webcam 7. Webcam 7 has no description, so
    // its hint has two lines.
    EXPECT_EQ(thumbnails.HintText(QPoint(10, 10)), QString("Cam 1\n\rVue du port\n\rhttp://127.0.0.1/cam1.jpg"));
    EXPECT_EQ(thumbnails.HintText(QPoint(110, 120)), QString("Cam 7\n\rhttp://127.0.0.1/cam7.jpg"));
    source.cells.resize(6);
    EXPECT_EQ(thumbnails.HintText(QPoint(495, 10)), std::nullopt);   // beside the last column
    EXPECT_EQ(thumbnails.HintText(QPoint(210, 120)), std::nullopt);  // an empty cell
    // Turning hints off on the host silences even a shown webcam.
    host.hints = false;
    EXPECT_EQ(thumbnails.HintText(QPoint(10, 10)), std::nullopt);
}

TEST_F(ThumbnailGridTest, TheToolTipShowsTheHintWithPlainLineBreaks) {
    grid.show();
    const auto ask = [&](QPoint point) {
        QHelpEvent help(QEvent::ToolTip, point, grid.viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(grid.viewport(), &help);
    };
    ask(QPoint(10, 10));
    EXPECT_TRUE(QToolTip::isVisible());
    // The tooltip keeps only the LF of each LF CR pair; webcam 1 of this fresh source has no
    // description.
    EXPECT_EQ(QToolTip::text(), "Cam 1\nhttp://127.0.0.1/cam1.jpg");
    host.hints = false;
    // With hints off, asking again at the same point makes the visible tip go away.
    ask(QPoint(10, 10));
    QDeadlineTimer deadline(5000);  // the tip fades out
    while (QToolTip::isVisible() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(ThumbnailGridTest, DragsCarryTheSelectionOrTheViewersWebcam) {
    // The grid's drag yields a tdraggedwebcam with index 0; the test owns the returned object
    // through the unique_ptr.
    std::unique_ptr<QMimeData> fromGrid(grid.OnStartDrag());
    auto* dragged = qobject_cast<ui::tdraggedwebcam*>(fromGrid.get());
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->FWebcamIndex, 0);
    Current(6);
    // ViewerDrag carries the current webcam, and it is null when the current number is 0 or above
    // the ten webcams.
    ASSERT_NE(thumbnails.ViewerDrag(), nullptr);
    EXPECT_EQ(thumbnails.ViewerDrag()->FWebcamIndex, 6);
    for (int current : {0, 11}) {
        Current(current);
        EXPECT_EQ(thumbnails.ViewerDrag(), nullptr);
    }
}

TEST_F(ThumbnailGridTest, DrawsTheCellsFromTheWebcamsAndRedrawsOneCellWithTheNextFrame) {
    source.cells.resize(7);
    source.webcams[1].status = 7;
    source.webcams[1].favourite = true;
    source.webcams[3].enabled = false;
    source.webcams[4].newPicture = true;
    source.webcams[5].status = 4;
    source.webcams[5].resting = true;
    Select({3});
    // UpdateGridRows applies the shortened display map before the grid is shown and grabbed.
    thumbnails.UpdateGridRows();
    grid.show();
    const QImage shot = grid.viewport()->grab().toImage();
    dialogtest::SaveScreenshot(grid, "thumbnail_grid");
    // Webcam 1's fake thumbnail bytes are blue 40, green 0x66, red 0x33, so the pixel reads red
    // 0x33, green 0x66, blue 40.
    EXPECT_EQ(QColor(shot.pixel(6, 6)), QColor(0x33, 0x66, 40));  // webcam 1's thumbnail, bytes B, G, R
    EXPECT_EQ(QColor(shot.pixel(98 + 88, 91)), media::ToQColor(media::clRed));    // webcam 2 in error
    EXPECT_EQ(QColor(shot.pixel(98 + 88, 97)), media::ToQColor(media::clLime));   // a favourite
    // Column 2 starts at x = 196, so this pixel is one pixel inside webcam 3's cell.
    EXPECT_EQ(QColor(shot.pixel(2 * 98 + 1, 50)), media::ToQColor(media::clNavy));  // webcam 3 selected
    EXPECT_EQ(QColor(shot.pixel(3 * 98, 0)), media::ToQColor(media::clGray));     // webcam 4 disabled
    EXPECT_EQ(QColor(shot.pixel(88, 106 + 91)), media::ToQColor(media::clLime));  // webcam 6 fetches
    EXPECT_EQ(QColor(shot.pixel(88, 106 + 97)), media::ToQColor(media::clRed));   // and rests
    EXPECT_EQ(QColor(shot.pixel(3 * 98 + 50, 106 + 50)), media::ToQColor(media::clWhite));  // empty cell
    EXPECT_EQ(QColor(shot.pixel(495, 50)), media::ToQColor(media::clWhite));  // beside the cells

    // Pending paints are flushed first, so only the redraws below can ask for thumbnails.
    QCoreApplication::processEvents();
    source.thumbnailsAsked.clear();
    for (int webcam : {0, 9, 11}) thumbnails.RedrawWebcamCell(webcam);  // out of range or not shown
    // RedrawWebcamCell fetches no thumbnail during the call; painting happens only once events
    // run.
    for (int i = 0; i < 3; ++i) thumbnails.RedrawWebcamCell(6);
    EXPECT_EQ(source.thumbnailsAsked, Webcams{});  // nothing inside the calls
    QCoreApplication::processEvents();
    EXPECT_EQ(source.thumbnailsAsked, Webcams{6});  // the burst paints the cell once
}

}  // namespace
