// TAppBar on the in-memory shell: docking reserves the edge and floating gives it back, the
// auto-hide place of an edge is refused to a second bar with the message, a docked bar pulled
// off its edge, sizing in steps, slides, stored settings, and a desktop without a bar service.

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "desktop/app_bar.h"
#include "desktop/app_bar_memory_service.h"
#include "platform/settings_store.h"
#include "tests/support/temp_dir.h"

namespace desktop {
namespace {

// Pumps the event loop in 20 ms slices until done() holds or ms milliseconds pass, then asks
// done() once more, so a condition met during the last slice still counts as success.
bool ProcessUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Builds the shell's screen rectangle from the primary screen, with right and bottom exclusive, as
// left plus width and top plus height, which is the form every expected AppBarRect below uses.
AppBarRect ScreenRect() {
    const QRect r = QGuiApplication::primaryScreen()->geometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

class AppBarTest : public testsupport::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        // Each test gets a fresh in-memory shell covering the whole screen, so reservations and
        // auto-hide places from one test never reach the next.
        shell_ = std::make_shared<AppBarMemoryService>(ScreenRect());
    }
    std::unique_ptr<TAppBar> MakeBar() {
        auto bar = std::make_unique<TAppBar>(shell_);
        // A slide time of zero makes every move take effect at once, so the expectations right
        // after SetEdge can read the final rectangle.
        bar->SetSlideTime(0);
        QApplication::processEvents();  // the posted first move
        return bar;
    }
    // Width and height of the shell's screen, used to build expected rectangles that hold at any
    // display size.
    int W() const { return shell_->Screen().Width(); }
    int H() const { return shell_->Screen().Height(); }

    std::shared_ptr<AppBarMemoryService> shell_;
};

TEST_F(AppBarTest, DockingReservesTheEdgeAndFloatingGivesItBack) {
    auto bar = MakeBar();
    bar->Settings().HorzDockSize = 80;
    bar->show();
    bar->SetEdge(abeTop);
    // With HorzDockSize at 80, a bar on the top edge reserves exactly 80 pixels across the full
    // width, and the work area starts below it.
    EXPECT_EQ(shell_->Reserved(bar->BarId()), (AppBarRect{0, 0, W(), 80}));
    EXPECT_EQ(shell_->WorkArea(), (AppBarRect{0, 80, W(), H()}));
    EXPECT_EQ(bar->WindowRect(), (AppBarRect{0, 0, W(), 80}));
    EXPECT_TRUE(shell_->Docked(bar->BarId()));

    bar->SetEdge(abeLeft);
    // VertDockSize was never set, so the left edge takes its default width, which these tests
    // expect to be 72.
    EXPECT_EQ(shell_->WorkArea(), (AppBarRect{72, 0, W(), H()}));
    EXPECT_EQ(bar->WindowRect(), (AppBarRect{0, 0, 72, H()}));

    bar->Settings().SetFloatRect({100, 120, 300, 220});
    bar->SetEdge(abeFloat);
    // Floating gives the reservation back: the work area is the whole screen again.
    EXPECT_EQ(shell_->WorkArea(), shell_->Screen());
    EXPECT_FALSE(shell_->Docked(bar->BarId()));
    EXPECT_EQ(bar->WindowRect().left, 100);
    EXPECT_TRUE(bar->isVisible());

    // Destroying a bar must not leave a reservation behind.
    bar.reset();
    EXPECT_EQ(shell_->WorkArea(), shell_->Screen());
}

TEST_F(AppBarTest, DockRectanglesOfTheFourEdgesStayClearOfOtherBars) {
    auto other = MakeBar();
    // The other bar holds the top 30 pixels, so every dock rectangle the second bar asks for must
    // avoid them.
    other->Settings().HorzDockSize = 30;
    other->SetEdge(abeTop);
    auto bar = MakeBar();
    struct Case {
        int edge;
        AppBarRect expected;
    } cases[] = {
        {abeLeft, {0, 30, 72, H()}},
        {abeTop, {0, 30, W(), 102}},  // stacked below the other bar
        {abeRight, {W() - 72, 30, W(), H()}},
        {abeBottom, {0, H() - 72, W(), H()}},
    };
    // On the top edge the bar stacks below the other one, 30 to 30 + 72 = 102. The side edges
    // start at 30, while the bottom edge is not affected.
    for (const Case& c : cases) EXPECT_EQ(bar->GetDockRect(c.edge), c.expected) << "edge " << c.edge;

    // Auto-hidden, it asks the shell nothing: the whole screen edge, shown or hidden.
    bar->Settings().AutoHide = 1;
    // Once AutoHide is set, the left rectangle ignores the other bar and spans the full height
    // from 0.
    bar->SetEdge(abeLeft);
    AppBarRect r = bar->GetDockRect(abeLeft);
    EXPECT_EQ(r, (AppBarRect{0, 0, 72, H()}));
    ASSERT_TRUE(bar->GetAutoHideRect(false, r));
    // A hidden auto-hide bar keeps only 2 pixels on screen: its 72-pixel width is shifted so the
    // left side is at 2 − 72 = −70.
    EXPECT_EQ(r, (AppBarRect{-70, 0, 2, H()}));
    // An auto-hidden bar reserves nothing with the shell.
    EXPECT_EQ(shell_->Reserved(bar->BarId()), AppBarRect{});
    bar->SetEdge(abeFloat);
    // A floating bar has no auto-hide rectangle, whether shown or hidden.
    EXPECT_FALSE(bar->GetAutoHideRect(true, r));
}

TEST_F(AppBarTest, WhenAnotherBarDocksTheDockedBarMovesClear) {
    auto bar = MakeBar();
    bar->SetEdge(abeLeft);
    auto other = MakeBar();
    other->Settings().HorzDockSize = 40;
    other->SetEdge(abeTop);  // the shell tells the first bar
    EXPECT_EQ(bar->WindowRect(), (AppBarRect{0, 40, 72, H()}));
}

TEST_F(AppBarTest, ASecondAutoHideBarOnOneEdgeIsRefused) {
    auto first = MakeBar();
    first->Settings().AutoHide = 1;
    first->SetEdge(abeBottom);
    ASSERT_EQ(shell_->AutoHideBar(abeBottom), first->BarId());

    auto second = MakeBar();
    second->Settings().AutoHide = 1;
    QString shown;
    // SetEdge below blocks in the message box's own event loop, so this zero-delay timer runs
    // inside that loop. It reads the box's text and accepts it. An ASSERT failure here leaves only
    // the lambda.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->accept();
    });
    second->SetEdge(abeBottom);
    EXPECT_EQ(shown.toStdString(),
              "There is already an auto hidden window on this edge.\n\rOnly one auto hidden window is allowed on each edge.");
    // When refused, the second bar clears its own AutoHide flag, and the edge's auto-hide place
    // stays with the first bar.
    EXPECT_EQ(second->Settings().AutoHide, 0);
    EXPECT_EQ(shell_->AutoHideBar(abeBottom), first->BarId());
    // Docked normally on that edge.
    EXPECT_EQ(shell_->Reserved(second->BarId()), (AppBarRect{0, H() - 72, W(), H()}));
}

TEST_F(AppBarTest, ADockedBarPulledOffItsEdgeTakesItsFormerFloatingSize) {
    auto bar = MakeBar();
    bar->Settings().SetFloatRect({50, 60, 250, 160});
    bar->show();
    bar->SetEdge(abeTop);
    // EnterSizeMove, Moving and ExitSizeMove have to be called in this order, the way a
    // window-manager move reports them. The edge is only committed at ExitSizeMove.
    bar->EnterSizeMove();
    bar->Moving(QPoint(W() / 2, H() / 2));
    EXPECT_EQ(bar->Edge(), abeFloat);  // the edge a move under way would take
    bar->ExitSizeMove();
    EXPECT_EQ(bar->Settings().Edge, abeFloat);
    const AppBarRect f = bar->Settings().FloatRect();
    EXPECT_EQ(f.Width(), 200);
    EXPECT_EQ(f.Height(), 100);
    // The float rectangle keeps its 200 × 100 size and hangs centered from the cursor, so left =
    // W/2 − 100 and top = the cursor's y.
    EXPECT_EQ(f.left, W() / 2 - 100);  // hanging from the cursor
    EXPECT_EQ(f.top, H() / 2);
    EXPECT_EQ(shell_->WorkArea(), shell_->Screen());

    // Dragged to the right edge it docks there.
    bar->EnterSizeMove();
    // Two pixels from the right edge is close enough to dock there. The left edge of the work area
    // stays 0 and its right edge drops by the default 72.
    bar->Moving(QPoint(W() - 2, H() / 2));
    bar->ExitSizeMove();
    EXPECT_EQ(bar->Settings().Edge, abeRight);
    EXPECT_EQ(shell_->WorkArea(), (AppBarRect{0, 0, W() - 72, H()}));
}

TEST_F(AppBarTest, TheMouseDragsTheWholeBarToAnEdge) {
    auto bar = MakeBar();
    bar->Settings().SetFloatRect({100, 100, 300, 200});
    bar->SetEdge(abeFloat);
    bar->show();
    const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(bar->mapFromGlobal(global)), QPointF(global),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar.get(), &event);
    };
    // The press lands 20 pixels into the client area, which these tests treat as the grip that
    // starts a drag.
    const QPoint grab = bar->mapToGlobal(QPoint(20, 20));
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    // Three pixels from the top, the drag previews the top edge in Edge(). Settings().Edge stays
    // floating until the release.
    send(QEvent::MouseMove, QPoint(W() / 2, 3), Qt::LeftButton);
    EXPECT_EQ(bar->Edge(), abeTop);  // the edge the move would take
    EXPECT_EQ(bar->Settings().Edge, abeFloat);
    send(QEvent::MouseButtonRelease, QPoint(W() / 2, 3), Qt::NoButton);
    EXPECT_EQ(bar->Settings().Edge, abeTop);
    // The release docks the bar at the default height of 72, not at the float rectangle's height
    // of 100.
    EXPECT_EQ(shell_->WorkArea().top, 72);
}

// A drag holds the pointer and the keyboard until it ends: at the release of any button it takes
// the edge under the pointer; Escape, a move or press that shows its release went elsewhere, and
// a popup that takes the pointer put the bar back where it was. Either way nothing is left held.
TEST_F(AppBarTest, ADragEndsAtAnyReleaseAndIsCancelledWhenItLosesThePointer) {
    const AppBarRect floating{100, 100, 300, 200};
    // Sends a synthetic mouse event with its own button and held-button set, so a case can release
    // one button while another is still held.
    const auto mouse = [](QWidget* to, QEvent::Type type, QPoint global, Qt::MouseButton button,
                          Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(to->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    };
    // The point where every case's drag hovers, near the top edge's middle.
    const QPoint top(W() / 2, 3);
    const struct {
        const char* ending;
        std::function<void(TAppBar&)> end;
        int edge;  // where the bar is afterwards
    } cases[] = {
        {"left release", [&](TAppBar& bar) { mouse(&bar, QEvent::MouseButtonRelease, top, Qt::LeftButton, {}); }, abeTop},
        {"right release",
         [&](TAppBar& bar) { mouse(&bar, QEvent::MouseButtonRelease, top, Qt::RightButton, Qt::LeftButton); }, abeTop},
        {"Escape",
         [](TAppBar& bar) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&bar, &escape);
         },
         abeFloat},
        {"move without the button", [&](TAppBar& bar) { mouse(&bar, QEvent::MouseMove, top, Qt::NoButton, {}); }, abeFloat},
        {"left press again",
         [&](TAppBar& bar) { mouse(&bar, QEvent::MouseButtonPress, top, Qt::LeftButton, Qt::LeftButton); }, abeFloat},
        {"popup",
         [](TAppBar&) {
             QMenu menu;
             menu.addAction(QStringLiteral("item"));
             menu.popup(QPoint(400, 400));
             menu.close();
         },
         abeFloat},
        {"mouse event for another widget",
         [&](TAppBar&) {
             QWidget other;
             mouse(&other, QEvent::MouseMove, top, Qt::NoButton, Qt::LeftButton);
         },
         abeFloat},
    };
    // Each case uses a fresh floating bar at the same rectangle, so a cancelled drag can be
    // checked against that rectangle exactly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        auto bar = MakeBar();
        bar->Settings().SetFloatRect(floating);
        bar->SetEdge(abeFloat);
        bar->show();
        const QPoint grip = bar->mapToGlobal(QPoint(20, 20));
        mouse(bar.get(), QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        mouse(bar.get(), QEvent::MouseMove, top, Qt::NoButton, Qt::LeftButton);
        ASSERT_TRUE(bar->Dragging());
        ASSERT_EQ(bar->Edge(), abeTop);  // the outline at the top edge
        c.end(*bar);
        EXPECT_FALSE(bar->Dragging());
        // Whatever ends the drag, no widget may keep the mouse or keyboard grab.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
        EXPECT_EQ(bar->Edge(), c.edge);
        if (c.edge == abeFloat) {
            EXPECT_EQ(bar->WindowRect(), floating);
            EXPECT_EQ(shell_->WorkArea(), shell_->Screen());
        } else {
            EXPECT_EQ(shell_->WorkArea().top, 72);
        }
    }
}

TEST_F(AppBarTest, AFullScreenWindowPutsAnAlwaysOnTopBarBelow) {
    auto bar = MakeBar();
    bar->show();
    bar->SetEdge(abeTop);
    EXPECT_TRUE(bar->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The shell reports a full-screen window. The bar must then swap stays-on-top for
    // stays-on-bottom while staying visible, and swap back afterwards with its reservation intact.
    shell_->NotifyFullScreen(true);
    EXPECT_TRUE(bar->FullScreenAppOpen());
    EXPECT_TRUE(bar->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    EXPECT_FALSE(bar->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(bar->isVisible());
    shell_->NotifyFullScreen(false);
    EXPECT_TRUE(bar->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(shell_->WorkArea().top, 72);
}

TEST_F(AppBarTest, ADockedBarIsSizedInSteps) {
    auto bar = MakeBar();
    TAppBarSettings& s = bar->Settings();
    s.MinVertDockSize = 100;
    // With a minimum of 100 and steps of 92, the width snaps to the nearest 100 + k × 92. A cursor
    // at 145 is 45 past 100, under half a step, so it stays at 100. At 146 it rounds up to 192, at
    // 300 it reaches two steps (284), and at 40 it is held at the minimum of 100.
    s.HorzSizeInc = 92;
    s.VertDockSize = 100;
    bar->show();
    bar->SetEdge(abeLeft);
    struct Case {
        int cursorX, width;
    } cases[] = {{145, 100}, {146, 192}, {300, 284}, {40, 100}};
    for (const Case& c : cases) {
        bar->EnterSizeMove();
        // The cursor's x is where the right side of the left-docked bar would go. Only the width
        // is checked after each round.
        bar->Sizing(QPoint(c.cursorX, 300));
        bar->ExitSizeMove();
        EXPECT_EQ(s.VertDockSize, c.width) << "cursor at " << c.cursorX;
        EXPECT_EQ(shell_->WorkArea().left, c.width) << "cursor at " << c.cursorX;
    }
}

TEST_F(AppBarTest, SlideTimeZeroMovesAtOnceAndASlideArrivesLater) {
    auto bar = MakeBar();
    bar->Settings().SetFloatRect({100, 100, 300, 200});
    bar->SetEdge(abeFloat);
    bar->show();
    ProcessUntil([&] { return bar->isVisible(); });
    const AppBarRect target{200, 150, 400, 250};
    // With a slide time of zero, SlideWindow sets the rectangle at once and reports no slide under
    // way.
    bar->SlideWindow(target);
    EXPECT_FALSE(bar->Sliding());
    EXPECT_EQ(bar->WindowRect(), target);

    // A slide time above zero makes SlideWindow return while still sliding. The bar arrives only
    // after the event loop has run.
    bar->SetSlideTime(300);
    const AppBarRect back{100, 100, 300, 200};
    bar->SlideWindow(back);
    EXPECT_TRUE(bar->Sliding());
    EXPECT_TRUE(ProcessUntil([&] { return !bar->Sliding(); }));
    const QRect g = bar->geometry();  // the client area is placed, the frame is the window manager's
    EXPECT_EQ((AppBarRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}), back);
}

TEST_F(AppBarTest, AnAutoHiddenBarSlidesOutAndBackIn) {
    auto bar = MakeBar();
    bar->Settings().AutoHide = 1;
    bar->show();
    bar->SetEdge(abeTop);
    EXPECT_EQ(bar->WindowRect(), (AppBarRect{0, -70, W(), 2}));
    bar->SlideAutoHide(true);
    EXPECT_TRUE(bar->AutoHideShown());
    EXPECT_EQ(bar->WindowRect(), (AppBarRect{0, 0, W(), 72}));
    bar->SlideAutoHide(false);
    EXPECT_FALSE(bar->AutoHideShown());
    EXPECT_EQ(bar->WindowRect(), (AppBarRect{0, -70, W(), 2}));
}

TEST_F(AppBarTest, TheAutoHideTimerSlidesABarBackInWhenTheMouseIsAway) {
    auto bar = MakeBar();
    bar->Settings().AutoHide = 1;
    bar->show();
    bar->SetEdge(abeBottom);
    QWidget other;  // the active window: the bar is not
    other.show();
    other.activateWindow();
    ProcessUntil([&] { return other.isActiveWindow(); });
    // The cursor sits away from the bottom edge and another window is active. Those are the two
    // conditions under which the auto-hide timer slides the shown bar back in.
    QCursor::setPos(W() / 2, H() / 2);  // far from the bottom edge
    bar->SlideAutoHide(true);
    ASSERT_TRUE(bar->AutoHideShown());
    EXPECT_TRUE(ProcessUntil([&] { return !bar->AutoHideShown(); }));
    // On the bottom edge, the hidden bar keeps its top 2 pixels on screen: H − 2 to H + 70.
    EXPECT_EQ(bar->WindowRect(), (AppBarRect{0, H() - 2, W(), H() + 70}));
}

TEST_F(AppBarTest, StoredSettingsAreTakenOnlyWhole) {
    auto bar = MakeBar();
    TAppBarSettings stored = bar->Settings();
    stored.Edge = abeBottom;
    stored.SlideTime = 9999;
    // The settings record is stored as the raw bytes of the structure.
    std::string bytes(reinterpret_cast<const char*>(&stored), sizeof stored);
    // Records of 83 and 85 bytes, truncated or padded with zeros, must both be refused. The bar
    // then keeps its floating edge.
    for (const std::size_t size : {83u, 85u}) {
        std::string value = bytes;
        value.resize(size, '\0');
        platform::SettingsKey(kQuickBarKey, true).WriteBinary(kAppBarValue, value.data(), value.size());
        EXPECT_FALSE(bar->LoadSettings()) << size;
        EXPECT_EQ(bar->Settings().Edge, abeFloat) << size;
    }
    ASSERT_TRUE(bar->SaveSettings());
    // With the size right, a SlideTime out of range does not reject the record. Only that field
    // falls back to its default of 400.
    stored.SlideTime = 20000;  // out of range: the default
    platform::SettingsKey(kQuickBarKey, true).WriteBinary(kAppBarValue, &stored, sizeof stored);
    EXPECT_TRUE(bar->LoadSettings());
    EXPECT_EQ(bar->Settings().Edge, abeBottom);
    EXPECT_EQ(bar->Settings().SlideTime, 400);
}

TEST_F(AppBarTest, WithoutABarServiceEveryBarFloats) {
    // Without a bar service, a request for the top edge leaves the bar floating, still visible and
    // somewhere on the screen.
    auto bar = std::make_unique<TAppBar>(std::make_shared<NoAppBarService>(ScreenRect()));
    bar->SetSlideTime(0);
    bar->show();
    bar->SetEdge(abeTop);
    EXPECT_EQ(bar->Settings().Edge, abeFloat);
    EXPECT_TRUE(bar->isVisible());
    const AppBarRect r = bar->WindowRect();
    EXPECT_TRUE(r.Intersects(ScreenRect()));
    EXPECT_FALSE(r.Empty());
}

// Minimised all the same (a window manager may offer it whatever the window's kind), a bar has no
// task-bar button to come back from: it is shown again.
TEST_F(AppBarTest, AMinimisedBarIsShownAgain) {
    auto bar = MakeBar();
    bar->Settings().SetFloatRect({200, 200, 400, 300});
    bar->SetEdge(abeFloat);
    bar->show();
    ASSERT_TRUE(ProcessUntil([&] { return bar->isVisible(); }));
    bar->showMinimized();
    // The bar must come back from minimised by itself within three seconds, with no task-bar
    // button involved.
    EXPECT_TRUE(ProcessUntil([&] { return !bar->isMinimized(); }, 3000));
    EXPECT_TRUE(bar->isVisible());
}

}  // namespace
}  // namespace desktop
