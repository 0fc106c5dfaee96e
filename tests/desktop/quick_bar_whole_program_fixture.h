#pragma once
// The quick bar in the whole program: ovl on a private X display with openbox, with the bar's
// window found by its title and the work area read as the window manager publishes it.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "desktop/app_bar_settings.h"
#include "tests/ui/whole_program_fixture.h"

namespace wholeprogram {

class QuickBarWholeProgram : public WholeProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<Geometry> WindowGeometry(const std::string& window) const;
    // left, top, right, bottom.
    std::vector<long> WorkArea() const;
    // Marks the bar open in the settings, as a session that ended with it open leaves it.
    static void StoreBarOpen();
    // Waits for the bar's window; empty (with ovl's output in the failure) when it did not come.
    std::string WaitForBar(int timeoutMs = 15000);
    // Does what action does and waits until ovl maps one more window (a menu); false when the
    // action failed or no window came.
    bool ActionOpensWindow(const std::function<bool()>& action);
    // Whether another client can take the pointer now, that is nobody holds it: a grab of the
    // test's own succeeds (and is let go at once).
    bool PointerFree() const;
    // ovl's windows that are mapped now.
    std::vector<std::string> OvlWindows() const;

    pid_t openbox_ = -1;
};

// Where the bar is and what it holds of the screen.
struct BarPlace {
    int x = 0, y = 0, width = 0, height = 0;  // the client area, as xwininfo gives it
    std::vector<long> strut, workArea;
    bool operator==(const BarPlace&) const = default;
};
std::ostream& operator<<(std::ostream& out, const BarPlace& place);

// The bar with three webcams on a 1920 x 1080 display, opening with the program where stored
// settings put it, handled by a real pointer.
class QuickBarUnderPointer : public QuickBarWholeProgram {
protected:
    QuickBarUnderPointer() { screen_ = "1920x1080x24"; }

    void StartWithBar(const desktop::TAppBarSettings& settings);
    // Settings that put the bar on edge, its floating rectangle 300 x 104 at (600, 400).
    static desktop::TAppBarSettings Docked(int edge);
    // Presses at the first point, moves through the others and lets go at the last.
    bool Drag(const std::vector<std::pair<int, int>>& path) const;
    // The bar's _NET_WM_STRUT_PARTIAL (left, right, top, bottom, then the ends of each along its
    // edge); empty when it has none.
    std::vector<long> Strut() const;
    // The top edge the bar's strut reserves, -1 when it has none.
    int StrutTop() const;
    // Docked at the top below y: the window there, 80 high, and its strut down to its bottom.
    bool DockedTopAt(int y) const;
    // Where the bar is, its strut and the work area, and ovl's output: for failures.
    std::string Where() const;
    // The bar's client area's corner on the screen, as xwininfo gives it (xdotool adds the
    // frame's offset once more).
    std::optional<std::pair<int, int>> ClientCorner() const;
    BarPlace PlaceNow() const;
    // Once ovl has handled all that the pointer did so far; false when it did not answer.
    bool OvlCaughtUp() const;
    // The pointer near each edge of the screen and back across the bar, at a hand's pace.
    bool SweepThePointer() const;
    // Nobody holds the pointer, and the bar keeps its place while the pointer goes everywhere
    // and after a click elsewhere (on the desktop, right of the main window).
    void ExpectTheBarLeftAt(const BarPlace& place);

    std::string bar_;
};

}  // namespace wholeprogram
