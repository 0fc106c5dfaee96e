/*
 * Sets up the saver tests: a global environment creates the QApplication and GUI event bridge
 * once, before any test runs. Each SaverTest points XDG_RUNTIME_DIR at its own run folder for lock
 * files, creates the data folder, stores that folder's path, and restores the variable on
 * teardown. Helpers write webcams.def records with solid-colour JPEG pictures, and read or write
 * the EXTRA1 settings record, which StoreSaverSettings combines as read, edit, write.
 */
#include "tests/saver/saver_fixture.h"

#include "engine/definition_files.h"
#include "engine/regconfig.h"
#include "platform/qt/gui_loop.h"
#include "platform/settings_store.h"
#include "tests/support/webcam_defs.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace savertest {
namespace {

// The test program's application and the bridge that serves other threads' calls from its
// event loop, made before the first test.
class ApplicationEnvironment : public ::testing::Environment {
public:
    // argc and argv are static because QApplication requires them to stay valid for as long as it
    // exists.
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_saver";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        bridge_ = std::make_unique<platform::GuiEventBridge>();
    }
    void TearDown() override {
        // The bridge is released before the application, in reverse order of creation.
        bridge_.reset();
        app_.reset();
    }

private:
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<platform::GuiEventBridge> bridge_;
};

// The comma expression registers the environment during static initialisation, so gtest owns it
// and runs its SetUp before the first test.
[[maybe_unused]] const bool kRegistered = (::testing::AddGlobalTestEnvironment(new ApplicationEnvironment), true);

}  // namespace

std::string JpegOf(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes.toStdString();
}

std::string BuiltProgram(const char* name) {
    char self[PATH_MAX];
    // readlink does not add a terminator, so one byte is kept free for the one written below;
    // failure gives an empty path. For example, /b/tests/test_saver with "ovl" gives /b/ovl.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    self[n] = '\0';
    return (std::filesystem::path(self).parent_path().parent_path() / name).string();
}

void SaverTest::SetUp() {
    IsolatedTest::SetUp();
    // The lock files too, so that no test meets another's (or a running program's) locks.
    const std::filesystem::path runtime = runtimeDir();
    std::filesystem::create_directories(runtime);
    // 0755 lets others read the folder; the private-folder test tightens it to 0700.
    std::filesystem::permissions(runtime, std::filesystem::perms(0755));
    std::filesystem::create_directories(dataDir());
    // The previous value is kept so TearDown can restore it, or unset the variable if there was
    // none.
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
        hadRuntime_ = true;
        oldRuntime_ = old;
    }
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    testsupport::StoreDataFolder(dataFolder());
}

void SaverTest::TearDown() {
    if (hadRuntime_) setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    IsolatedTest::TearDown();
}

std::string SaverTest::ErrorLog() const { return testsupport::ReadFile(programDir() / "errors.txt"); }

void SaverTest::WriteSavedRedWebcam() {
    WriteWebcams({{"http://127.0.0.1:1/cam.jpg", "Harbour", 3, false, "The harbour"}});
    StoreSaverSettings([](engine::TExtra1Rec& r) { r.SaverSavedOnly = 1; });
}

void SaverTest::WriteWebcams(const std::vector<WebcamSpec>& webcams) {
    for (std::size_t i = 0; i < webcams.size(); ++i) {
        const WebcamSpec& spec = webcams[i];
        // Starting from a zeroed record leaves every field not set below at zero.
        engine::TWebcamDefRec rec = engine::ZeroRecord<engine::TWebcamDefRec>();
        rec.PictureURL.assign(spec.url);
        rec.Name.assign(spec.name);
        rec.Description.assign(spec.description);
        rec.Refresh = 30;
        rec.Enabled = 1;
        rec.InSaverList = spec.onList ? 1 : 0;
        // Each spec's index is its record slot; a failed write ends the loop, so later records are
        // not written.
        ASSERT_TRUE(engine::WriteDefRecord(dataFolder(), static_cast<int>(i), rec));
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        // Colours cycle by index, so the fifth webcam is red again.
        const std::string picture = JpegOf(64, 48, colours[i % 4]);
        for (int p = 0; p < spec.savedPictures; ++p) {
            char file[32];
            // Pictures are named pic0000.jpg through one less than savedPictures.
            std::snprintf(file, sizeof file, "pic%04d.jpg", p);
            testsupport::WriteFile(dataDir() / spec.name / file, picture);
        }
    }
}

engine::TExtra1Rec SaverTest::Extra1() const {
    engine::tregconfig store;
    engine::TExtra1Rec rec;
    store.ReadSaverExtra1(rec);
    return rec;
}

void SaverTest::StoreExtra1(const engine::TExtra1Rec& rec) const {
    // The record's raw bytes are stored whole under EXTRA1.
    platform::SettingsKey(engine::kSettingsKey, true).WriteBinary("EXTRA1", &rec, sizeof rec);
}

}  // namespace savertest
