// The quick bar under a real pointer, in the whole program on a 1920 x 1080 display with openbox:
// the press that opens the bar's own menu drags nothing, however the menu closes, and leaves the
// pointer to others; a bar floated by a Ctrl-drag stays above the main window and opens again,
// after a restart, where it was dropped.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/desktop/quick_bar_whole_program_fixture.h"
#include "tests/desktop/x_round_trip.h"
#include "tests/support/peers.h"
#include "tests/support/run_program.h"

namespace wholeprogram {
namespace {

using namespace std::chrono_literals;

class QuickBarPointer : public QuickBarUnderPointer {
protected:
    // Whether the window manager stacks the bar above the main window (_NET_CLIENT_LIST_STACKING
    // lists the windows from the bottom up).
    bool BarAboveMainWindow() const {
        const testsupport::ProgramResult r =
            testsupport::RunProgram({"xprop", "-display", xvfb_->display(), "-root", "_NET_CLIENT_LIST_STACKING"});
        std::vector<unsigned long> stacking;
        for (std::size_t at = r.out.find("0x"); at != std::string::npos; at = r.out.find("0x", at + 2))
            stacking.push_back(std::stoul(r.out.substr(at), nullptr, 16));
        const auto place = [&](const std::string& window) {
            return std::find(stacking.begin(), stacking.end(), std::stoul(window)) - stacking.begin();
        };
        return place(bar_) < static_cast<long>(stacking.size()) && place(bar_) > place(mainWindow_);
    }

    // The Ctrl key held, the bar docked at the top pressed by its gripper and let go with the
    // pointer at (960, 540): it floats there, hanging from the pointer. With a late window
    // manager, openbox is stopped while ovl handles the release (and makes the bar's window
    // again for floating), as on a loaded machine.
    void FloatWithCtrl(bool lateWindowManager) {
        StartWithBar(Docked(desktop::abeTop));
        ASSERT_TRUE(testsupport::WaitFor([&] { return DockedTopAt(0); }, 20s)) << Where();
        ASSERT_TRUE(desktop_->Xdo({"keydown", "ctrl", "mousemove", "8", "40", "mousedown", "1", "sleep", "0.05",
                                   "mousemove", "12", "60", "sleep", "0.05", "mousemove", "700", "500", "sleep", "0.05",
                                   "mousemove", "960", "540"}));
        ASSERT_TRUE(OvlCaughtUp());
        if (lateWindowManager) ASSERT_EQ(kill(openbox_, SIGSTOP), 0);
        const bool released = desktop_->Xdo({"mouseup", "1", "keyup", "ctrl"}) && OvlCaughtUp();
        if (lateWindowManager) ASSERT_EQ(kill(openbox_, SIGCONT), 0);
        ASSERT_TRUE(released);
        ASSERT_TRUE(desktoptest::WindowManagerCaughtUp(xvfb_->display()));
        ASSERT_TRUE(testsupport::WaitFor([&] { return WorkArea()[1] == 0 && desktop_->Visible(bar_); }, 10s)) << Where();
    }
};

// A press on the menu picture opens the bar's menu and starts no drag of the bar: closed by
// Escape or by one of its items ("Effacer tout", the first, which takes the buttons away), the
// menu leaves the bar, its strut and the work area as they were.
TEST_F(QuickBarPointer, TheBarsOwnMenuLeavesTheBarWhereItWasHoweverItCloses) {
    StartWithBar(Docked(desktop::abeTop));
    ASSERT_TRUE(testsupport::WaitFor([&] { return DockedTopAt(0); }, 20s)) << Where();
    // The buttons, black while their webcams have no picture, along the bar.
    const auto buttonPixels = [](const testsupport::Screenshot& shot) {
        testsupport::Screenshot bar = shot;
        bar.height = 80;
        bar.rgb.resize(static_cast<std::size_t>(bar.width) * bar.height * 3);
        return bar.CountNear({0, 0, 0}, 20);
    };
    ASSERT_TRUE(ScreenShows("buttons", [&](const testsupport::Screenshot& s) { return buttonPixels(s) > 3 * 4000; }));
    const BarPlace docked = PlaceNow();
    const struct {
        const char* way;
        std::function<bool(const WindowRect& menu)> close;
    } closings[] = {
        {"Escape", [&](const WindowRect&) { return desktop_->Keys({"Escape"}); }},
        {"an item", [&](const WindowRect& menu) { return desktop_->ClickAt({menu.x + menu.width / 2, menu.y + 12}); }},
    };
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.way);
        const std::vector<std::string> before = OvlWindows();
        ASSERT_TRUE(ActionOpensWindow([&] { return desktop_->ClickAt({8, 8}); })) << "no menu\n" << OvlLog();
        std::vector<std::string> now = OvlWindows();
        const auto menu = std::find_if(now.begin(), now.end(), [&](const std::string& w) {
            return std::find(before.begin(), before.end(), w) == before.end();
        });
        ASSERT_NE(menu, now.end());
        const std::optional<WindowRect> menuRect = RectOf(*menu);
        ASSERT_TRUE(menuRect);
        ASSERT_TRUE(closing.close(*menuRect));
        ASSERT_TRUE(testsupport::WaitFor([&] { return OvlWindows() == before; }, 10s)) << "the menu stayed open";
        ExpectTheBarLeftAt(docked);
    }
    // The item was taken: the buttons are gone.
    EXPECT_TRUE(ScreenShows("item_taken", [&](const testsupport::Screenshot& s) { return buttonPixels(s) < 100; }));
}

// A bar floated by a Ctrl-drag stays above ordinary windows, even when the window manager follows
// late (stopped while ovl makes the bar's window again for floating): a click on the main window
// raises that window, but not over the bar.
TEST_F(QuickBarPointer, ABarFloatedByACtrlDragStaysAboveTheMainWindow) {
    FloatWithCtrl(true);
    ASSERT_TRUE(desktop_->Click(mainWindow_, 200, 300));
    ASSERT_TRUE(desktoptest::WindowManagerCaughtUp(xvfb_->display()));
    EXPECT_TRUE(BarAboveMainWindow()) << Where();
    Shot("after_click_on_main_window");
}

// Floated by a Ctrl-drag, the bar lies where the pointer let it go (hanging from it by the middle
// of its top side) and opens there again after a restart.
TEST_F(QuickBarPointer, ABarFloatedByACtrlDragOpensAfterARestartWhereItWasDropped) {
    FloatWithCtrl(false);
    const std::pair<int, int> hanging{960 - 300 / 2, 540};
    std::optional<std::pair<int, int>> dropped;
    EXPECT_TRUE(testsupport::WaitFor([&] { return (dropped = ClientCorner()) == hanging; }, 10s))
        << "dropped at " << (dropped ? dropped->first : -1) << "," << (dropped ? dropped->second : -1);
    ASSERT_TRUE(dropped);
    ASSERT_TRUE(StopOvl()) << OvlLog();
    ASSERT_TRUE(StartOvl());
    bar_ = WaitForBar();
    ASSERT_FALSE(bar_.empty());
    std::optional<std::pair<int, int>> reopened;
    EXPECT_TRUE(testsupport::WaitFor([&] { return (reopened = ClientCorner()) == dropped; }, 10s))
        << "dropped at " << dropped->first << "," << dropped->second << ", opened at "
        << (reopened ? reopened->first : -1) << "," << (reopened ? reopened->second : -1);
}

}  // namespace
}  // namespace wholeprogram
