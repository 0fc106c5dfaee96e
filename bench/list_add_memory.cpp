// The memory a big list's add leaves behind, in the real ovl on a private Xvfb display: from an
// empty data folder, Fichier, "Importer des webcams depuis une liste", "Rajouter toutes les
// webcams" on a list of 100 000 webcams in the program's own format, the report confirmed and
// the list manager closed; then the resident memory (VmRSS) of ovl. The anchor: ovl started
// again on the data folder the add wrote, once its load has ended. The last line gives the
// resident memory after the add against the one after the restart (the aim: about 1) and the
// difference per webcam.
// ORVELLO_LIST_ADD_WEBCAMS changes the count.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/definition_files.h"
#include "engine/regconfig.h"
#include "engine/webcam_records.h"
#include "tests/support/desktop_session.h"
#include "tests/support/peers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/webcam_defs.h"
#include "tests/support/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// ovl is built at the top of the build folder; this program sits in its bench/ folder.
fs::path OvlProgram() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "ovl"; }

// VmRSS of a process in megabytes; 0 when unknown.
double ResidentMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The names of the records of webcams.def, in order.
std::vector<std::string> StoredNames(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> names;
    engine::TWebcamDefRec rec{};
    while (in.read(reinterpret_cast<char*>(&rec), sizeof rec)) names.push_back(rec.Name.str());
    return names;
}

class Ovl {
public:
    Ovl(const std::string& display, const fs::path& folder)
        : pid_(testsupport::StartProgram(
              OvlProgram().string(), {},
              {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + (folder / "config").string(),
               "ORVELLO_PROGRAM_DIR=" + (folder / "program").string(),
               "XDG_RUNTIME_DIR=" + (folder / "run").string()},
              (folder / "ovl.log").string())) {}
    ~Ovl() { End(); }
    pid_t Pid() const { return pid_; }
    void End() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (!testsupport::WaitForChild(pid_, 120s)) testsupport::EndProgram(pid_);
        pid_ = -1;
    }

private:
    pid_t pid_;
};

// Confirms the box over the main window (of the same title) with Return; false when it did not
// come or did not go.
bool Confirm(const testsupport::DesktopSession& desktop, const std::string& mainWindow, int timeoutMs) {
    const std::string box = desktop.WaitForWindow("^Orvello$", timeoutMs, mainWindow);
    return !box.empty() && desktop.Focus(box) && desktop.Keys({"Return"}) &&
           testsupport::WaitFor([&] { return !desktop.Visible(box); }, 60s);
}

int Run() {
    if (testsupport::FindProgram("Xvfb").empty() || testsupport::FindProgram("xdotool").empty()) {
        std::printf("list_add_memory needs Xvfb and xdotool\n");
        return 1;
    }
    const char* text = std::getenv("ORVELLO_LIST_ADD_WEBCAMS");
    const int count = text ? std::max(10, std::atoi(text)) : 100000;
    const testsupport::XvfbDisplay xvfb;
    if (xvfb.display().empty()) {
        std::printf("Xvfb did not start\n");
        return 1;
    }
    const testsupport::DesktopSession desktop(xvfb.display());
    testsupport::TempDir temp;
    const fs::path folder = temp.path();
    const fs::path data = folder / "data";
    for (const fs::path& made : {data, folder / "config", folder / "program", folder / "run"}) fs::create_directories(made);
    fs::permissions(folder / "run", fs::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    testsupport::StoreDataFolder(data.string() + "/");
    // The list, named by the stored list file, as a download leaves it: every webcam named by
    // the program, as most lists leave them.
    const fs::path list = folder / "program" / "big.txt";
    {
        std::ofstream out(list, std::ios::binary);
        out << "ENCODE\r\n";
        for (int i = 1; i <= count; ++i)
            out << "START\r\nPREF=http://127.0.0.1:1/" << i << ".jpg\r\nDESC=Webcam " << i << "\r\nREFR=60\r\nENDWC\r\n";
    }
    {
        engine::tregconfig store;
        engine::TConfigRec config{};
        store.ReadConfig(config);
        config.ListFile.assign(list.string());
        store.WriteConfig(config);
    }

    double afterAdd = 0;
    {
        Ovl ovl(xvfb.display(), folder);
        const std::string window = desktop.WaitForWindow("^Orvello$", 60000);
        std::this_thread::sleep_for(3s);  // past the deferred load of the empty data folder
        desktop.Focus(window);
        desktop.Keys({"alt+f", "Down", "Return"});
        const std::string manager = desktop.WaitForWindow("^Gestionnaire de liste webcams$", 120000);
        if (manager.empty()) {
            std::printf("the list manager did not open\n");
            return 1;
        }
        desktop.Focus(manager);
        desktop.Keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});  // "Rajouter toutes les webcams"
        if (!Confirm(desktop, window, 1800000)) {
            std::printf("the add did not end\n");
            return 1;
        }
        desktop.Focus(manager);
        desktop.Keys({"Escape"});
        testsupport::WaitFor([&] { return !desktop.Visible(manager); }, 60s);
        std::this_thread::sleep_for(3s);  // the window shows the new list
        afterAdd = ResidentMegabytes(ovl.Pid());
    }
    const std::vector<std::string> names = StoredNames(data / engine::kWebcamsDef);
    if (static_cast<int>(names.size()) != count) {
        std::printf("%zu webcams were added, not %d\n", names.size(), count);
        return 1;
    }
    // Each webcam without pictures has its header.txt removed by the load: the last one's marks
    // the end of the restart's load.
    const fs::path last = data / names.back() / "header.txt";
    testsupport::WriteFile(last, "Date: Tue, 15 Nov 1994 08:12:31 GMT\r\n");
    double afterRestart = 0;
    {
        Ovl ovl(xvfb.display(), folder);
        if (!testsupport::WaitFor([&] { return !fs::exists(last); }, 600s)) {
            std::printf("the restart's load did not end\n");
            return 1;
        }
        std::this_thread::sleep_for(3s);  // the window shows the list
        afterRestart = ResidentMegabytes(ovl.Pid());
    }
    std::printf("%d webcams: resident memory after the add %.0f MB, after a restart on them %.0f MB; "
                "add_vs_restart_rss %.2f, %.2f KB per webcam left by the add\n",
                count, afterAdd, afterRestart, afterRestart > 0 ? afterAdd / afterRestart : 0,
                (afterAdd - afterRestart) * 1024 / count);
    std::fflush(stdout);  // before the test folder of a hundred thousand webcams is removed
    return 0;
}

}  // namespace

int main() { return Run(); }
