// The quick bar dragged between the screen's edges by a real pointer, in the whole program on a
// 1920 x 1080 display with openbox: a drag that starts on the bar stays the bar's to its end, a
// panel holding the top edge (trayer) is respected on every path, and a floating bar dragged by
// its title bar to an edge docks there.

#include <gtest/gtest.h>

#include <chrono>

#include "tests/desktop/quick_bar_whole_program_fixture.h"
#include "tests/support/peers.h"
#include "tests/support/run_program.h"

namespace wholeprogram {
namespace {

using namespace std::chrono_literals;

class QuickBarEdges : public QuickBarUnderPointer {
protected:
    void TearDown() override {
        QuickBarUnderPointer::TearDown();
        if (trayer_ > 0) testsupport::EndProgram(trayer_);
    }

    // A panel along the top holding 24 pixels with a partial strut.
    void StartPanel() {
        trayer_ = testsupport::StartProgram(
            testsupport::FindProgram("trayer"),
            {"--edge", "top", "--align", "left", "--widthtype", "pixel", "--width", "300", "--heighttype", "pixel",
             "--height", "24", "--SetDockType", "true", "--SetPartialStrut", "true", "--transparent", "false"},
            {"DISPLAY=" + xvfb_->display()}, (temp_.path() / "trayer.log").string());
        ASSERT_GT(trayer_, 0);
        ASSERT_TRUE(testsupport::WaitFor([&] { return WorkArea()[1] >= 24; }, 10s))
            << "no strut of the panel\n" << testsupport::ReadFile(temp_.path() / "trayer.log");
    }

    pid_t trayer_ = -1;
};

// Pressed on the gripper of the bar docked at the top, then swept down to the bottom edge: the
// outline snaps to the left edge at once (a button then lies under the pointer), and on to the
// bottom; the bar ends there, its top strut given back, and the drag is over.
TEST_F(QuickBarEdges, ADragThatStartsOnTheBarStaysTheBarsToItsEnd) {
    StartWithBar(Docked(desktop::abeTop));
    ASSERT_TRUE(testsupport::WaitFor([&] { return WorkArea()[1] == 80; }, 10s)) << Where();
    ASSERT_TRUE(Drag({{8, 50}, {10, 52}, {12, 60}, {166, 221}, {400, 500}, {700, 800}, {900, 1000}, {960, 1078}}));
    EXPECT_TRUE(testsupport::WaitFor(
        [&] {
            const std::optional<Geometry> g = WindowGeometry(bar_);
            return g && g->y == 1000 && g->height == 80 && WorkArea()[1] == 0 && WorkArea()[3] == 1000;
        },
        10s))
        << Where();
    Shot("docked_bottom");
    // The release ended the drag: the pointer is free again, and the bar stays where it went.
    ExpectTheBarLeftAt(PlaceNow());
}

// A panel holds the top 24 pixels: the bar docks below it from floating and from the left edge,
// and follows it when the panel goes and comes back, its strut always where its window is.
TEST_F(QuickBarEdges, APanelOnTheTopEdgeIsRespectedOnEveryPath) {
    ORVELLO_NEED_PEER("trayer");
    StartPanel();
    StartWithBar(Docked(desktop::abeLeft));
    ASSERT_TRUE(testsupport::WaitFor([&] { return WorkArea()[0] == 100; }, 10s)) << Where();

    // From the left edge, by its gripper (along its top), to the top edge.
    ASSERT_TRUE(Drag({{50, 32}, {200, 30}, {600, 20}, {960, 12}}));
    EXPECT_TRUE(testsupport::WaitFor([&] { return DockedTopAt(24); }, 10s)) << "from the left edge: " << Where();

    // The panel goes: the bar moves up to the screen's edge; it comes back: the bar moves below it.
    testsupport::EndProgram(trayer_);
    trayer_ = -1;
    EXPECT_TRUE(testsupport::WaitFor([&] { return DockedTopAt(0); }, 10s)) << "without the panel: " << Where();
    StartPanel();
    EXPECT_TRUE(testsupport::WaitFor([&] { return DockedTopAt(24); }, 10s)) << "the panel back: " << Where();

    // Pulled off to float (Ctrl is not needed: the middle of the screen floats it), then back up.
    ASSERT_TRUE(Drag({{8, 60}, {300, 300}, {700, 500}}));
    ASSERT_TRUE(testsupport::WaitFor([&] { return WorkArea()[1] == 24; }, 10s)) << "floating: " << Where();
    const std::optional<Geometry> floating = WindowGeometry(bar_);
    ASSERT_TRUE(floating);
    ASSERT_TRUE(Drag({{floating->x + 8, floating->y + 40}, {700, 200}, {960, 12}}));
    EXPECT_TRUE(testsupport::WaitFor([&] { return DockedTopAt(24); }, 10s)) << "from floating: " << Where();
}

// The window manager's own move, by the title bar, to the left edge docks the floating bar there.
TEST_F(QuickBarEdges, AFloatingBarDraggedByItsTitleBarToAnEdgeDocksThere) {
    desktop::TAppBarSettings floating = Docked(desktop::abeFloat);
    StartWithBar(floating);
    ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->Visible(bar_); }, 10s));
    const std::optional<Geometry> g = WindowGeometry(bar_);
    ASSERT_TRUE(g);
    // The title bar lies above the client area.
    const std::optional<std::pair<int, int>> client = ClientCorner();
    ASSERT_TRUE(client);
    ASSERT_TRUE(Drag({{client->first + g->width / 2, client->second - 8}, {400, 450}, {100, 500}, {3, 540}}));
    EXPECT_TRUE(testsupport::WaitFor([&] { return WorkArea()[0] == 100; }, 10s)) << Where();
    Shot("docked_left");
}

// A floating bar moved by its gripper opens again, by "Doroza", where it was dropped.
TEST_F(QuickBarEdges, AMovedFloatingBarOpensAgainWhereItWasDropped) {
    StartWithBar(Docked(desktop::abeFloat));
    const std::optional<std::pair<int, int>> before = ClientCorner();
    ASSERT_TRUE(before);
    ASSERT_TRUE(Drag({{before->first + 8, before->second + 40}, {before->first + 100, before->second + 100},
                      {before->first + 208, before->second + 140}}));
    std::optional<std::pair<int, int>> dropped;
    ASSERT_TRUE(testsupport::WaitFor([&] { return (dropped = ClientCorner()) && dropped->first != before->first; }, 10s))
        << Where();
    const auto doroza = [&] { return desktop_->Xdo({"mousemove", "--window", mainWindow_, "379", "38", "click", "1"}); };
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(doroza());  // closes
        ASSERT_TRUE(testsupport::WaitFor([&] { return !desktop_->Visible(bar_); }, 10s));
        ASSERT_TRUE(doroza());  // opens again
        bar_ = WaitForBar();
        ASSERT_FALSE(bar_.empty());
        std::optional<std::pair<int, int>> again;
        EXPECT_TRUE(testsupport::WaitFor([&] { return (again = ClientCorner()) && *again == *dropped; }, 5s))
            << "dropped at " << dropped->first << "," << dropped->second << ", opened at "
            << (again ? again->first : -1) << "," << (again ? again->second : -1);
    }
}

}  // namespace
}  // namespace wholeprogram
