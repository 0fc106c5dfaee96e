/*
 * Runs ovl as a whole program under Xvfb and openbox, and reads the result from outside through
 * xdotool, xprop and the X work area. QuickBarWholeProgram adds the window manager to the base
 * fixture, marks the bar as shown in the stored settings before a start, finds the bar's "Doroza"
 * window and counts ovl's visible windows to tell when an action opened one. QuickBarUnderPointer
 * starts ovl with three stored buttons at a given position, drives drags at a hand's pace, and
 * reads the bar's rectangle, strut and work area into a BarPlace. That BarPlace is compared after
 * the pointer has swept the screen and clicked elsewhere.
 */
#include "tests/desktop/quick_bar_whole_program_fixture.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <sstream>

#include "desktop/app_bar_x11_service.h"
#include "desktop/quick_bar_store.h"
#include "engine/regconfig.h"
#include "tests/desktop/x_round_trip.h"
#include "tests/support/peers.h"
#include "tests/support/run_program.h"
#include "tests/support/webcam_defs.h"
#include "tests/support/window_manager.h"

namespace wholeprogram {

// The base SetUp may skip or fail the test; openbox is then never started. Its log goes to the
// test's temporary folder.
void QuickBarWholeProgram::SetUp() {
    WholeProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ORVELLO_NEED_PEER("openbox");
    openbox_ = testsupport::StartOpenbox(xvfb_->display(), temp_.path() / "openbox.log");
    ASSERT_GT(openbox_, 0) << "openbox did not start";
}

// ovl_ is set to -1 by tests that have already reaped it, so only a still-running ovl is ended
// here.
void QuickBarWholeProgram::TearDown() {
    if (ovl_ > 0) testsupport::EndProgram(ovl_);
    testsupport::EndProgram(openbox_);
    WholeProgramTest::TearDown();
}

// Parses the KEY=value lines of `getwindowgeometry --shell`. Lines without '=' and other keys are
// ignored, and a key that is missing leaves that Geometry field as it was.
std::optional<QuickBarWholeProgram::Geometry> QuickBarWholeProgram::WindowGeometry(const std::string& window) const {
    std::string out;
    if (!desktop_->Xdo({"getwindowgeometry", "--shell", window}, &out)) return std::nullopt;
    Geometry g;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g.x = value;
        if (key == "Y") g.y = value;
        if (key == "WIDTH") g.width = value;
        if (key == "HEIGHT") g.height = value;
    }
    return g;
}

// Ordered left, top, right, bottom, so [1] is the work area's top: 80 when an 80-high bar is
// docked at the top of the screen.
std::vector<long> QuickBarWholeProgram::WorkArea() const {
    const desktop::AppBarX11Service x11(xvfb_->display());
    const desktop::AppBarRect r = x11.WorkArea();
    return {r.left, r.top, r.right, r.bottom};
}

// The record is read before it is changed, so the other extra settings stored with it are written
// back unchanged.
void QuickBarWholeProgram::StoreBarOpen() {
    engine::tregconfig store;
    engine::TExtra1Rec extra1{};
    engine::TExtra2Rec extra2{};
    store.ReadExtra12(extra1, extra2);
    extra1.QuickBarShown = 1;
    store.WriteExtra12(extra1, extra2);
}

// The title must be exactly "Doroza". An empty result is both a test failure and the value
// returned, so callers assert on it.
std::string QuickBarWholeProgram::WaitForBar(int timeoutMs) {
    const std::string bar = desktop_->WaitForWindow("^Doroza$", timeoutMs, mainWindow_);
    if (bar.empty()) ADD_FAILURE() << "no bar window\n" << OvlLog();
    return bar;
}

// One window id per output line, visible windows of ovl's process only. An Xdo failure leaves the
// output empty, which gives no windows.
std::vector<std::string> QuickBarWholeProgram::OvlWindows() const {
    std::string out;
    desktop_->Xdo({"search", "--onlyvisible", "--pid", std::to_string(ovl_)}, &out);
    std::vector<std::string> windows;
    std::istringstream lines(out);
    for (std::string id; std::getline(lines, id);)
        if (!id.empty()) windows.push_back(id);
    return windows;
}

// True only if the action itself succeeds and ovl shows more windows within 10 s than before it,
// such as a menu popping up.
bool QuickBarWholeProgram::ActionOpensWindow(const std::function<bool()>& action) {
    const std::size_t before = OvlWindows().size();
    return action() && testsupport::WaitFor([&] { return OvlWindows().size() > before; }, std::chrono::seconds(10));
}

// Grabs the pointer on the root window from a connection of its own. The grab succeeds only if no
// other client holds the pointer, and it is released at once.
bool QuickBarWholeProgram::PointerFree() const {
    Display* display = XOpenDisplay(xvfb_->display().c_str());
    if (!display) return false;
    const int status = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    if (status == GrabSuccess) XUngrabPointer(display, CurrentTime);
    XCloseDisplay(display);
    return status == GrabSuccess;
}

// The three definitions fetch the same picture through different query strings, so their addresses
// differ and each stored name has a webcam of its own.
void QuickBarUnderPointer::StartWithBar(const desktop::TAppBarSettings& settings) {
    ServePicture("red.jpg", kRed);
    testsupport::WriteWebcamDefs(dataFolder(), {Url("red.jpg"), Url("red.jpg?2"), Url("red.jpg?3")});
    ASSERT_TRUE(desktop::WriteQuickBarStore({"Cam1", "Cam2", "Cam3"}, settings));
    StoreBarOpen();
    ASSERT_TRUE(StartOvl());
    bar_ = WaitForBar();
    ASSERT_FALSE(bar_.empty());
}

// A 1920x1080 screen. The float rectangle is set as well, so the stored settings keep a place for
// the bar if it is later made to float.
desktop::TAppBarSettings QuickBarUnderPointer::Docked(int edge) {
    desktop::TAppBarSettings s = desktop::DefaultAppBarSettings({0, 0, 1920, 1080});
    s.Edge = static_cast<std::uint8_t>(edge);
    s.SetFloatRect({600, 400, 900, 504});
    return s;
}

bool QuickBarUnderPointer::Drag(const std::vector<std::pair<int, int>>& path) const {
    std::vector<std::string> steps{"mousemove", std::to_string(path[0].first), std::to_string(path[0].second),
                                   "mousedown", "1"};
    // A hand's pace between the points, so that each move is a move of its own.
    for (std::size_t i = 1; i < path.size(); ++i)
        steps.insert(steps.end(), {"sleep", "0.05", "mousemove", std::to_string(path[i].first), std::to_string(path[i].second)});
    steps.insert(steps.end(), {"sleep", "0.2", "mouseup", "1"});
    return desktop_->Xdo(steps);
}

// _NET_WM_STRUT_PARTIAL as xprop prints it: comma-separated numbers after the '='. It is empty
// when the property is not set.
std::vector<long> QuickBarUnderPointer::Strut() const {
    const testsupport::ProgramResult r =
        testsupport::RunProgram({"xprop", "-display", xvfb_->display(), "-id", bar_, "_NET_WM_STRUT_PARTIAL"});
    const auto equals = r.out.find('=');
    if (equals == std::string::npos) return {};
    std::vector<long> values;
    std::istringstream text(r.out.substr(equals + 1));
    for (std::string value; std::getline(text, value, ',');) values.push_back(std::atol(value.c_str()));
    return values;
}

// In the standard strut order left, right, top, bottom, index 2 is the top. It is -1 when the
// strut has fewer than three values.
int QuickBarUnderPointer::StrutTop() const {
    const std::vector<long> strut = Strut();
    return strut.size() > 2 ? static_cast<int>(strut[2]) : -1;
}

// Docked at y means the window, its strut and the work area all agree. For y = 0: window at 0 and
// 80 high, strut top 80, work area top 80.
bool QuickBarUnderPointer::DockedTopAt(int y) const {
    const std::optional<Geometry> g = WindowGeometry(bar_);
    return g && g->y == y && g->height == 80 && StrutTop() == y + 80 && WorkArea()[1] == y + 80;
}

// Text for failure messages: geometry, strut top and work area, followed by ovl's log.
std::string QuickBarUnderPointer::Where() const {
    const std::optional<Geometry> g = WindowGeometry(bar_);
    std::ostringstream text;
    if (g) text << "bar " << g->x << "," << g->y << " " << g->width << "x" << g->height;
    const std::vector<long> area = WorkArea();
    text << ", strut top " << StrutTop() << ", work area " << area[0] << "," << area[1] << "-" << area[2] << ","
         << area[3] << "\n" << OvlLog();
    return text.str();
}

std::optional<std::pair<int, int>> QuickBarUnderPointer::ClientCorner() const {
    const std::optional<WindowRect> r = RectOf(bar_);
    if (!r) return std::nullopt;
    return std::pair{r->x, r->y};
}

// When RectOf finds no rectangle, the position and size keep BarPlace's defaults, while the strut
// and work area are still read.
BarPlace QuickBarUnderPointer::PlaceNow() const {
    BarPlace place;
    if (const std::optional<WindowRect> r = RectOf(bar_)) {
        place.x = r->x;
        place.y = r->y;
        place.width = r->width;
        place.height = r->height;
    }
    place.strut = Strut();
    place.workArea = WorkArea();
    return place;
}

std::ostream& operator<<(std::ostream& out, const BarPlace& place) {
    out << "bar " << place.x << "," << place.y << " " << place.width << "x" << place.height << ", strut";
    for (const long value : place.strut) out << " " << value;
    out << ", work area";
    for (const long value : place.workArea) out << " " << value;
    return out;
}

// mainWindow_ holds the window id as decimal text, which std::stoul turns into the number
// ClientCaughtUp takes.
bool QuickBarUnderPointer::OvlCaughtUp() const {
    return desktoptest::ClientCaughtUp(xvfb_->display(), std::stoul(mainWindow_));
}

// Takes the pointer near the right, bottom, left and top edges in turn, 0.1 s apart, and leaves it
// at 1800,700.
bool QuickBarUnderPointer::SweepThePointer() const {
    return desktop_->Xdo({"mousemove", "1915", "540", "sleep", "0.1", "mousemove", "960", "1075", "sleep", "0.1",
                          "mousemove", "4", "540", "sleep", "0.1", "mousemove", "960", "40", "sleep", "0.1",
                          "mousemove", "1800", "700"});
}

// The pointer must first be free. The bar must then stay at place while the pointer passes every
// edge and after a click away from it, and the pointer must be free again at the end.
void QuickBarUnderPointer::ExpectTheBarLeftAt(const BarPlace& place) {
    EXPECT_TRUE(testsupport::WaitFor([&] { return PointerFree(); }, std::chrono::seconds(10))) << "ovl holds the pointer";
    ASSERT_TRUE(SweepThePointer());
    ASSERT_TRUE(OvlCaughtUp());
    EXPECT_EQ(PlaceNow(), place) << "while the pointer moved\n" << OvlLog();
    ASSERT_TRUE(desktop_->ClickAt({1800, 700}));
    ASSERT_TRUE(OvlCaughtUp());
    EXPECT_EQ(PlaceNow(), place) << "after a click elsewhere\n" << OvlLog();
    EXPECT_TRUE(PointerFree());
}

}  // namespace wholeprogram
