/*
 * Runs the built ovl program as a child process on its own Xvfb display, with a local nginx
 * serving plain-coloured JPEGs made by ffmpeg, and checks what appears on screen. SetUp checks the
 * external tools, makes the folders and stored settings, and starts nginx, Xvfb and the desktop
 * session. StartOvl then launches ovl and waits for its main window. The test drives ovl through
 * keys, widget clicks or signals and polls screenshots with ScreenShows. SeeWidgets must come
 * before StartOvl, because only then is its environment passed to ovl; TearDown ends the children
 * before the display and servers.
 */
#include "tests/ui/whole_program_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <thread>

#include "engine/regconfig.h"
#include "tests/support/peers.h"
#include "tests/support/program_artifacts.h"
#include "tests/support/run_program.h"
#include "tests/support/webcam_defs.h"
#include "tests/support/window_manager.h"

namespace wholeprogram {
namespace {

using namespace std::chrono_literals;

// ovl is built at the top of the build folder; the test program sits in its tests/ folder.
std::filesystem::path OvlProgram() {
    // readlink does not terminate the text, so one byte is kept free for the terminator. For
    // /b/tests/prog the result is /b/ovl. On failure the path is empty, and StartOvl then reports
    // that no program exists.
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    self[n] = '\0';
    return std::filesystem::path(self).parent_path().parent_path() / "ovl";
}

std::string TestName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Gives "Suite_Name" inside a running test and "test" outside one; ArtifactPath uses it to
    // prefix artifact files.
    return test ? std::string(test->test_suite_name()) + "_" + test->name() : "test";
}

}  // namespace

std::string SavedPictureName(std::time_t t) {
    std::tm local{};
    // localtime_r fills a caller-owned tm instead of shared static storage. The name is fourteen
    // digits plus ".jpg", 19 bytes with the terminator, well within the 32-byte buffer.
    localtime_r(&t, &local);
    char name[32];
    std::strftime(name, sizeof name, "%Y%m%d%H%M%S.jpg", &local);
    return name;
}

void WholeProgramTest::SetUp() {
    IsolatedTest::SetUp();
    // Every tool is checked before anything is created, so a skipped test leaves no servers
    // behind.
    ORVELLO_NEED_PEER("Xvfb");
    ORVELLO_NEED_PEER("xdotool");
    ORVELLO_NEED_PEER("xwininfo");
    ORVELLO_NEED_PEER("ffmpeg");
    ORVELLO_NEED_PEER("nginx");
    const std::filesystem::path runtime = temp_.path() / "run";
    for (const auto& folder : {programDir(), dataDir(), runtime}) std::filesystem::create_directories(folder);
    // The runtime folder is passed to ovl as XDG_RUNTIME_DIR, and that convention expects a folder
    // only its owner can use.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    {
        // The data folder as the user chose it, and a window with room for four thumbnails
        // side by side.
        testsupport::StoreDataFolder(dataFolder());
        // The record is read first and only three fields change, so the other stored settings are
        // written back as they were.
        engine::tregconfig store;
        engine::TConfigRec config{};
        store.ReadConfig(config);
        config.WindowWidth = 1100;
        config.WindowHeight = 760;
        config.LeftPanelWidth = 430;
        store.WriteConfig(config);
    }
    // The access log set here is the file Requests counts in.
    nginx_ = std::make_unique<testsupport::NginxPeer>(
        temp_.path(), "    access_log " + (temp_.path() / "access.log").string() + ";\n");
    ASSERT_TRUE(nginx_->Running()) << nginx_->ErrorLog();
    xvfb_ = std::make_unique<testsupport::XvfbDisplay>(screen_);
    ASSERT_FALSE(xvfb_->display().empty()) << "Xvfb did not start";
    desktop_ = std::make_unique<testsupport::DesktopSession>(xvfb_->display());
}

void WholeProgramTest::TearDown() {
    // ovl and openbox end first while the display still exists; the peers are then released in
    // reverse order of creation.
    if (ovl_ > 0) testsupport::EndProgram(ovl_);
    if (windowManager_ > 0) testsupport::EndProgram(windowManager_);
    widgets_.reset();
    desktop_.reset();
    xvfb_.reset();
    nginx_.reset();
    IsolatedTest::TearDown();
}

void WholeProgramTest::ServePicture(const std::string& name, testsupport::Rgb colour) {
    char hex[8];
    // Six hex digits plus the terminator fill the 8 bytes exactly. kRed gives "FF0000" and the
    // ffmpeg source "color=c=0xFF0000:s=320x240".
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", colour.r, colour.g, colour.b);
    // Written beside and renamed into place, so nginx never serves half a picture.
    const std::filesystem::path target = nginx_->root() / name;
    // The name keeps a ".jpg" ending so ffmpeg picks its JPEG output from the extension.
    const std::filesystem::path partial = nginx_->root() / ("." + name + ".part.jpg");
    const testsupport::ProgramResult made =
        testsupport::RunProgram({"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                 std::string("color=c=0x") + hex + ":s=320x240", "-frames:v", "1", partial.string()});
    // On failure the ASSERT returns from this function, so no incomplete file is renamed into
    // place.
    ASSERT_EQ(made.exit_code, 0) << made.err;
    std::filesystem::rename(partial, target);
}

void WholeProgramTest::SavePicture(const std::filesystem::path& folder, testsupport::Rgb colour, int secondsAgo) {
    const std::string served = "saved.jpg";
    // The picture is made through ServePicture and then moved out of nginx's root. With secondsAgo
    // 60, it is named for the local time one minute earlier.
    ServePicture(served, colour);
    std::filesystem::create_directories(folder);
    std::filesystem::rename(nginx_->root() / served, folder / SavedPictureName(std::time(nullptr) - secondsAgo));
}

void WholeProgramTest::BuildDiskThumbnailsAtOnce() {
    engine::tregconfig store;
    engine::TDiskManRec diskman{};
    store.ReadDiskMan(diskman);
    diskman.AutoLoad = 1;
    store.WriteDiskMan(diskman);
}

std::optional<std::pair<int, int>> WholeProgramTest::ShowDiskThumbnails(const std::vector<testsupport::Rgb>& colours) {
    // An empty list returns nothing without clicking, because there is no first colour to locate.
    if (colours.empty() || !ClickWidget("page tab", "Disque")) return std::nullopt;
    std::optional<std::pair<int, int>> first;
    const bool shown = ScreenShows("thumbnails", [&](const testsupport::Screenshot& shot) {
        // first is set on every grab, so the returned centre comes from the last screenshot
        // judged. Each colour must cover at least 2500 pixels.
        first = shot.CentreOf(colours.front());
        return std::ranges::all_of(colours, [&](testsupport::Rgb colour) { return shot.CountNear(colour) >= 2500; });
    });
    if (!shown) ADD_FAILURE() << "the \"Disque\" page showed no thumbnails\n" << OvlLog();
    return shown ? first : std::nullopt;
}

void WholeProgramTest::ServeBigList(int count) {
    testsupport::WriteFile(nginx_->root() / "ovlver.txt", "20030225");
    std::string list = "ENCODE\r\n";
    // Each webcam is one START…ENDWC block with CRLF line ends; count 2 gives "Webcam 1" and
    // "Webcam 2" at 1.jpg and 2.jpg on port 1. A count of 0 leaves only "ENCODE".
    for (int i = 1; i <= count; ++i)
        list += "START\r\nPREF=http://127.0.0.1:1/" + std::to_string(i) + ".jpg\r\nNAME=Webcam " + std::to_string(i) +
                "\r\nREFR=60\r\nENDWC\r\n";
    testsupport::WriteFile(nginx_->root() / "lists" / "big.txt", list);
    // The index line pairs the list's title with its URL, separated by a comma.
    testsupport::WriteFile(nginx_->root() / "wclist24url.txt", "Big - many webcams," + Url("lists/big.txt") + "\r\n");
}

std::string WholeProgramTest::Url(const std::string& name) const { return nginx_->Url("/" + name); }

int WholeProgramTest::Requests(const std::string& name) const {
    const std::string log = testsupport::ReadFile(temp_.path() / "access.log");
    // The pattern starts at the quoted request line and ends with a space, so "/a.jpg" does not
    // also count "/a.jpg2". Searching from at + 1 counts every occurrence.
    const std::string request = "\"GET /" + name + " ";
    int count = 0;
    for (std::size_t at = log.find(request); at != std::string::npos; at = log.find(request, at + 1)) ++count;
    return count;
}

bool WholeProgramTest::StartWindowManager() {
    windowManager_ = testsupport::StartOpenbox(xvfb_->display(), temp_.path() / "openbox.log");
    // openbox's log is added to the failure, since it holds the reason it did not start.
    if (windowManager_ <= 0) ADD_FAILURE() << "openbox did not start\n" << testsupport::ReadFile(temp_.path() / "openbox.log");
    return windowManager_ > 0;
}

// From xwininfo: xdotool's geometry adds the frame's offset once more under a reparenting
// window manager.
std::optional<WholeProgramTest::WindowRect> WholeProgramTest::RectOf(const std::string& window) const {
    const testsupport::ProgramResult info =
        testsupport::RunProgram({"env", "DISPLAY=" + xvfb_->display(), "xwininfo", "-id", window});
    WindowRect geometry;
    // Reads the integer after a label in xwininfo's output. Any missing label or a non-zero exit
    // gives nothing rather than a partial rectangle.
    const auto value = [&](const char* name, int& field) {
        const std::size_t at = info.out.find(name);
        if (at == std::string::npos) return false;
        field = std::atoi(info.out.c_str() + at + std::strlen(name));
        return true;
    };
    if (info.exit_code != 0 || !value("Absolute upper-left X:", geometry.x) ||
        !value("Absolute upper-left Y:", geometry.y) || !value("Width:", geometry.width) ||
        !value("Height:", geometry.height))
        return std::nullopt;
    return geometry;
}

bool WholeProgramTest::StartOvl(const std::vector<std::string>& arguments) {
    const std::filesystem::path ovl = OvlProgram();
    if (!std::filesystem::exists(ovl)) {
        ADD_FAILURE() << "no program " << ovl;
        return false;
    }
    // Under the leak checker: the session bus library that Qt's X11 platform loads keeps a block
    // until the process ends; that one is not ours.
    const std::filesystem::path suppressions = temp_.path() / "lsan.supp";
    // The file is rewritten on each start; libdbus is the only entry.
    testsupport::WriteFile(suppressions, "leak:libdbus-1.so\n");
    std::vector<std::string> environment{"DISPLAY=" + xvfb_->display(), "QT_QPA_PLATFORM=xcb",
                                         "XDG_RUNTIME_DIR=" + (temp_.path() / "run").string(),
                                         "LSAN_OPTIONS=suppressions=" + suppressions.string()};
    // The widget environment is added only when SeeWidgets has already run.
    if (widgets_) std::ranges::copy(widgets_->ProgramEnvironment(), std::back_inserter(environment));
    // A busy X server may refuse a connection outright (its queue of connections waiting to be
    // accepted is full), and Qt's platform then ends the program at once: such a start, and only
    // such a one, is tried again.
    for (int attempt = 1;; ++attempt) {
        ovl_ = testsupport::StartProgram(ovl.string(), arguments, environment, (temp_.path() / "ovl.log").string());
        if (ovl_ <= 0) {
            ADD_FAILURE() << "ovl did not start";
            return false;
        }
        mainWindow_.clear();
        std::optional<int> ended;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // Each pass waits up to 250 ms for the window, and the loop stops as soon as the child has
        // exited or 20 seconds have passed.
        while (mainWindow_.empty() && !(ended = testsupport::WaitForChild(ovl_, 0ms)) &&
               std::chrono::steady_clock::now() < deadline)
            mainWindow_ = desktop_->WaitForWindow("^Orvello$", 250);
        if (!mainWindow_.empty()) return true;
        // A timeout with ovl still alive is not retried; ovl_ stays set so TearDown ends the
        // process.
        if (!ended) break;
        // The child has already been reaped by WaitForChild, so its id must not be signalled
        // again.
        ovl_ = -1;
        const bool refused = OvlLog().find("could not connect to display") != std::string::npos;  // this start's
        // This allows at most three starts.
        if (!refused || attempt == 3) break;
    }
    ADD_FAILURE() << "no main window\n" << OvlLog();
    return false;
}

bool WholeProgramTest::SeeWidgets() {
    // Created before StartOvl so its environment reaches the program.
    widgets_ = std::make_unique<AccessibleWidgets>(temp_.path() / "run", xvfb_->display());
    if (!widgets_->Running()) ADD_FAILURE() << "no session bus for ovl";
    return widgets_->Running();
}

std::optional<ScreenRect> WholeProgramTest::WaitForWidget(const std::string& role, const std::string& namePattern,
                                                          std::chrono::milliseconds timeout) const {
    std::optional<ScreenRect> widget;
    // Without SeeWidgets there is nothing to search, so the wait fails at once and is reported.
    const bool shown =
        widgets_ && testsupport::WaitFor([&] { return (widget = widgets_->Find(role, namePattern)).has_value(); }, timeout);
    if (!shown) ADD_FAILURE() << "no " << role << " \"" << namePattern << "\" on show";
    return widget;
}

bool WholeProgramTest::ClickWidget(const std::string& role, const std::string& namePattern, bool twice) const {
    const std::optional<ScreenRect> widget = WaitForWidget(role, namePattern);
    // Nothing is clicked when the widget never appears.
    return widget && desktop_->ClickAt(widget->Centre(), twice);
}

// Checked before every signal: one sent to process id -1 would reach every process this one
// may signal, the other tests' servers among them.
bool WholeProgramTest::OvlStarted() const {
    if (ovl_ > 0) return true;
    ADD_FAILURE() << "ovl is not running";
    return false;
}

std::optional<int> WholeProgramTest::StopOvl() {
    if (!OvlStarted()) return std::nullopt;
    // On timeout the program is ended by force and the result is nothing. ovl_ is reset so
    // TearDown does not end it a second time.
    kill(ovl_, SIGTERM);
    const std::optional<int> status = testsupport::WaitForChild(ovl_, 20s);
    if (!status) testsupport::EndProgram(ovl_);
    ovl_ = -1;
    return status;
}

std::optional<int> WholeProgramTest::TerminateOvlWithin(std::chrono::milliseconds timeout) {
    if (!OvlStarted()) return std::nullopt;
    kill(ovl_, SIGTERM);
    const std::optional<int> status = testsupport::WaitForChild(ovl_, timeout);
    if (!status) {
        // The screen is captured before the kill, so the artifact shows what kept ovl alive.
        Shot("still_running");
        testsupport::EndProgram(ovl_);
    }
    ovl_ = -1;
    return status;
}

std::string WholeProgramTest::OvlLog() const { return testsupport::ReadFile(temp_.path() / "ovl.log"); }

std::filesystem::path WholeProgramTest::ArtifactPath(const std::string& step) const {
    // For example, "Suite_Name_still_running.png" in the shared artifact folder.
    return testsupport::ProgramArtifactFolder() / (TestName() + "_" + step + ".png");
}

std::optional<testsupport::Screenshot> WholeProgramTest::Shot(const std::string& step) const {
    return desktop_->Grab(ArtifactPath(step));
}

bool WholeProgramTest::ScreenShows(const std::string& step,
                                   const std::function<bool(const testsupport::Screenshot&)>& condition,
                                   int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is judged at least once even when timeoutMs is 0. A grab that fails counts as
    // not shown.
    for (;;) {
        const std::optional<testsupport::Screenshot> shot = desktop_->Grab();
        const bool shown = shot && condition(*shot);
        if (shown || std::chrono::steady_clock::now() >= deadline) {
            // The artifact is the look that was judged: a splash may be gone by another one.
            if (shot) {
                // The pixels are packed three bytes each, so each row is width * 3 bytes. When the
                // final grab fails, no artifact is written.
                const QImage image(shot->rgb.data(), shot->width, shot->height, shot->width * 3,
                                   QImage::Format_RGB888);
                const std::filesystem::path png = ArtifactPath(step);
                std::filesystem::create_directories(png.parent_path());
                image.save(QString::fromStdString(png.string()));
            }
            return shown;
        }
        // Screenshots are taken every 250 ms until the deadline.
        std::this_thread::sleep_for(250ms);
    }
}

void WholeProgramTest::WebcamsMenuItem(int downs) {
    ASSERT_TRUE(desktop_->Focus(mainWindow_));
    std::vector<std::string> keys{"alt+w"};
    // With downs 2 the keys are alt+w, Down, Down, Return, which picks the third item.
    keys.insert(keys.end(), static_cast<std::size_t>(downs), "Down");
    keys.push_back("Return");
    ASSERT_TRUE(desktop_->Keys(keys));
}

void WholeProgramTest::ConfirmBox() {
    // The box is a window with the same title as the main window; it is waited for for up to 10
    // seconds.
    const std::string box = desktop_->WaitForWindow("^Orvello$", 10000, mainWindow_);
    ASSERT_FALSE(box.empty()) << "no box\n" << OvlLog();
    ASSERT_TRUE(desktop_->Focus(box));
    ASSERT_TRUE(desktop_->Keys({"Return"}));
    // The wait until the box is hidden ensures that the next step sees ovl after the answer, not
    // the box.
    ASSERT_TRUE(testsupport::WaitFor([&] { return !desktop_->Visible(box); }, std::chrono::seconds(10)));
}

}  // namespace wholeprogram
