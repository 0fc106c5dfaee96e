// A webcam whose pictures cannot be saved says so in the error log once, with the reason, and
// once more when saving works again; saving goes on trying with every picture meanwhile.

#include "engine/saving_state.h"

#include "engine/jpeg_picture.h"
#include "engine/logs.h"
#include "engine/new_picture_delivery.h"
#include "engine/new_picture_preparation.h"
#include "engine/webcam.h"
#include "tests/engine/jpeg_test_pictures.h"
#include "tests/engine/waiting_picture_files.h"
#include "tests/engine/webcam_fixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The beginning of each entry under the fixture's clock.
constexpr const char* kAt = "2026-12-10 08:15:02 - ";

std::string LogText(const engine::terrorlog& log) {
    return fs::exists(log.FFileName) ? testsupport::ReadFile(log.FFileName) : std::string();
}

// What the log is told, step by step: only the changes between working and failing, and a
// failure only while the log is on.
TEST(SavingState, TellsTheLogOnlyWhenSavingStartsToFailAndWorksAgain) {
    testsupport::TempDir dir;
    testsupport::ManualClock clock;
    engine::terrorlog log;
    log.FFileName = dir.folder() + "errors.txt";
    struct Step {
        const char* what;
        int error;
        bool logOn;
        std::string told;  // what the step adds to the log
    };
    const Step steps[] = {
        {"saved", 0, true, ""},
        {"fails while the log is off", ENOSPC, false, ""},
        {"fails again, the log on", ENOSPC, true, std::string(kAt) + "cam > Error saving picture: No space left on device\n \n"},
        {"fails for another reason", EROFS, true, ""},
        {"fails again", EROFS, true, ""},
        {"works again", 0, true, std::string(kAt) + "cam > Pictures saved again\n \n"},
        {"works", 0, true, ""},
        {"fails", ENOENT, true, std::string(kAt) + "cam > Error saving picture: No such file or directory\n \n"},
        {"works again while the log is off", 0, false, ""},
        {"works, the log on again", 0, true, ""},
    };
    engine::SavingState state;
    std::string expected;
    for (const Step& step : steps) {
        log.FEnabled = step.logOn;
        state.Saved(step.error, "cam", &log);
        expected += step.told;
        EXPECT_EQ(LogText(log), expected) << step.what;
    }
    state.Saved(EIO, "cam", nullptr);  // no log: nothing to tell, nothing breaks
    state.Saved(0, "cam", nullptr);
    EXPECT_EQ(LogText(log), expected);
}

// Noise over a level that changes with n (five levels in turn): each picture is a change for the
// motion test against the one before, and larger than the file size limit of the test below.
std::string Noise(int n) {
    return testpictures::EncodeJpeg(testpictures::MakeGrey(320, 240, [n](int x, int y) {
        std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                          static_cast<std::uint32_t>(n) * 83492791u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        return static_cast<std::uint8_t>(30 + n % 5 * 40 + (h >> 27));
    }));
}

// Writes beyond this many bytes fail ("File too large") while it is in force; the error log
// stays well below it.
constexpr rlim_t kFileSizeLimit = 16 * 1024;

class FileSizeLimit {
public:
    FileSizeLimit() {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = kFileSizeLimit;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
    bool ok_ = false;
};

// A manager that decodes with the JPEG layer and tells saving failures to the error log.
class SavingFailures : public enginetest::WebcamTest {
protected:
    void SetUp() override {
        WebcamTest::SetUp();
        engine::WebcamManagerServices services = enginetest::StandInServices(probe_);
        services.decodePicture = engine::MakeJpegPicture;
        services.errorLog = &log_;
        manager_ = std::make_unique<engine::twebcammanager>(DataFolder(), 4, extra1_, config_, std::move(services));
        manager_->SetThumbnailSize(8, 6);
        log_.FFileName = (programDir() / "errors.txt").string();
        log_.FEnabled = true;
        diskman_ = engine::DefaultDiskMan();
        diskman_.GlobalSaveOn = 0;
    }

    engine::terrorlog log_;
    engine::TDiskManRec diskman_{};
};

// Every road a picture is saved by tells the log, whatever fails the save: one entry however
// many pictures fail, one when a picture is saved again (through the file the worker wrote ahead,
// where there is one), and then nothing more.
TEST_F(SavingFailures, EachWayOfSavingTellsTheLogOnceWhenItFailsAndOnceWhenItWorksAgain) {
    struct Route {
        const char* what;
        std::uint8_t saveMode;
        std::function<void(engine::twebcam&, const std::string&)> deliver;
    };
    const Route routes[] = {
        {"still picture", engine::kSaveEvery,
         [this](engine::twebcam& cam, const std::string& bytes) {
             engine::DeliverStillPicture(cam, diskman_, bytes, cam.Folder() + "still.jpg");
         }},
        {"still picture after its motion test, written ahead", engine::kSaveOnMotion,
         [this](engine::twebcam& cam, const std::string& bytes) {
             engine::PreparedPicture prepared = engine::PrepareStillPicture(cam, bytes);
             engine::DeliverStillPicture(cam, diskman_, bytes, cam.Folder() + "still.jpg", &prepared);
         }},
        {"stream frame", engine::kSaveEvery,
         [this](engine::twebcam& cam, const std::string& bytes) { engine::DeliverStreamFrame(cam, diskman_, bytes); }},
    };
    struct Failure {
        const char* what;
        const char* reason;
        std::function<void(const fs::path& folder)> breakFolder;
        std::function<void(const fs::path& folder)> mend;
    };
    std::unique_ptr<FileSizeLimit> limit;
    const Failure failures[] = {
        {"folder deleted", "No such file or directory", [](const fs::path& folder) { fs::remove_all(folder); },
         [](const fs::path& folder) { fs::create_directory(folder); }},
        {"folder replaced by a file", "Not a directory",
         [](const fs::path& folder) {
             fs::remove_all(folder);
             testsupport::WriteFile(folder, "x");
         },
         [](const fs::path& folder) {
             fs::remove(folder);
             fs::create_directory(folder);
         }},
        {"file size limit (the folder stays)", "File too large",
         [&limit](const fs::path&) {
             limit = std::make_unique<FileSizeLimit>();
             ASSERT_TRUE(limit->ok());
         },
         [&limit](const fs::path&) { limit.reset(); }},
    };
    std::string expected;
    int webcams = 0, n = 0;
    for (const Route& route : routes) {
        for (const Failure& failure : failures) {
            SCOPED_TRACE(std::string(route.what) + ", " + failure.what);
            const std::string name = "cam" + std::to_string(++webcams);
            engine::TWebcamDefRec rec = enginetest::StillRecord(name, 60);
            rec.SaveMode = route.saveMode;
            engine::twebcam& cam = manager_->AppendWebcam(rec, enginetest::SecondRecord(false), false);
            const fs::path folder = fs::path(cam.Folder()).parent_path();
            // The pictures in the folder, and whether a temporary file was left (named, or
            // unnamed and still held).
            const auto pictures = [&](bool& temporaryLeft) {
                int count = 0;
                std::error_code error;
                for (const auto& e : fs::directory_iterator(folder, error)) count += e.path().extension() == ".jpg";
                if (fs::is_directory(folder, error))
                    temporaryLeft = temporaryLeft || enginetest::WaitingPictureFiles(folder) > 0;
                return count;
            };
            bool temporaryLeft = false;
            route.deliver(cam, Noise(++n));  // a saved picture first: the motion test's reference
            ASSERT_EQ(pictures(temporaryLeft), 1);

            failure.breakFolder(folder);
            const int kept = pictures(temporaryLeft);
            for (int i = 0; i < 3; ++i) route.deliver(cam, Noise(++n));
            EXPECT_EQ(pictures(temporaryLeft), kept);
            expected += std::string(kAt) + name + " > Error saving picture: " + failure.reason + "\n \n";
            EXPECT_EQ(LogText(log_), expected);

            failure.mend(folder);
            const int before = pictures(temporaryLeft);
            route.deliver(cam, Noise(++n));
            EXPECT_EQ(pictures(temporaryLeft), before + 1) << "saved again";
            EXPECT_FALSE(temporaryLeft);
            route.deliver(cam, Noise(++n));
            expected += std::string(kAt) + name + " > Pictures saved again\n \n";
            EXPECT_EQ(LogText(log_), expected);
        }
    }
}

}  // namespace
