// The program ovl as a whole with its data folder on a small file system of its own: when that
// file system is full, a webcam's pictures cannot be saved, and the error log says so once, with
// the reason, however many pictures fail; once there is room again, saving resumes by itself and
// the log says so once more.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/definition_files.h"
#include "engine/webcam_records.h"
#include "tests/support/peers.h"
#include "tests/ui/whole_program_fixture.h"

namespace wholeprogram {
namespace {

using namespace std::chrono_literals;

class SavingFailureWholeProgram : public WholeProgramTest {
protected:
    // The data folder becomes a tmpfs of 1 MiB, which needs root; where it cannot be had the test
    // is skipped, or fails when peers are required.
    void SetUp() override {
        WholeProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (::geteuid() != 0) GTEST_SKIP() << "a file system of its own for the data folder needs root to mount";
        if (::mount("tmpfs", dataDir().c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=1m") != 0) {
            const std::string why = std::string("cannot mount a tmpfs on the data folder: ") + std::strerror(errno);
            if (testsupport::PeersRequired()) FAIL() << why;
            GTEST_SKIP() << why;
        }
        mounted_ = true;
    }
    void TearDown() override {
        if (ovl_ > 0) {
            testsupport::EndProgram(ovl_);
            ovl_ = -1;
        }
        if (mounted_) ::umount2(dataDir().c_str(), MNT_DETACH);
        WholeProgramTest::TearDown();
    }

    // Fills the data folder's file system to the last byte with one file.
    void FillDataFolder() const {
        const int fd = ::open((dataDir() / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::string block(64 * 1024, 'x');
        for (const std::size_t size : {block.size(), std::size_t{1}})
            while (::write(fd, block.data(), size) > 0) {
            }
        const int error = errno;
        ::close(fd);
        ASSERT_EQ(error, ENOSPC);
    }
    int Pictures() const {
        int count = 0;
        std::error_code error;
        for (const auto& e : std::filesystem::directory_iterator(dataDir() / "Cam", error))
            count += e.path().extension() == ".jpg" ? 1 : 0;
        return count;
    }
    std::string Errors() const {
        const auto file = programDir() / "errors.txt";
        return std::filesystem::exists(file) ? testsupport::ReadFile(file) : std::string();
    }
    int Count(const std::string& text) const {
        const std::string log = Errors();
        int count = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
        return count;
    }

    bool mounted_ = false;
};

TEST_F(SavingFailureWholeProgram, AFullDiskIsLoggedOnceAndSavingResumesWhenThereIsRoomAgain) {
    const std::string failed = " - Cam > Error saving picture: No space left on device\n";
    const std::string again = " - Cam > Pictures saved again\n";
    ServePicture("cam.jpg", kRed);
    engine::TWebcamDefRec rec{};
    rec.PictureURL.assign(Url("cam.jpg"));
    rec.Name.assign("Cam");
    rec.Refresh = 1;
    rec.Enabled = 1;
    rec.SaveMode = engine::kSaveEvery;
    ASSERT_TRUE(engine::WriteDefRecord(dataFolder(), 0, rec));
    engine::TWebcamDef1Rec rec2{};
    rec2.NoCheck = 1;  // every turn fetches the picture: every turn tries to save it
    ASSERT_TRUE(engine::WriteDef1Record(dataFolder(), 0, rec2));

    ASSERT_TRUE(StartOvl({"-AUTOCAP"}));
    ASSERT_TRUE(desktop_->Focus(mainWindow_));
    ASSERT_TRUE(desktop_->Keys({"ctrl+g"}));  // error logging on
    ASSERT_TRUE(testsupport::WaitFor([&] { return Pictures() == 1; }, 30s)) << OvlLog();

    FillDataFolder();
    ServePicture("cam.jpg", kGreen);  // a new picture, which is due for saving
    ASSERT_TRUE(testsupport::WaitFor([&] { return Count(failed) == 1; }, 30s)) << Errors() << OvlLog();
    // Several more pictures fail to be saved; the log hears nothing more of them.
    const int asked = Requests("cam.jpg");
    ASSERT_TRUE(testsupport::WaitFor([&] { return Requests("cam.jpg") >= asked + 3; }, 30s));
    EXPECT_EQ(Pictures(), 1);
    EXPECT_EQ(Count(failed), 1) << Errors();
    EXPECT_EQ(Count(" - Cam > "), 1) << Errors();

    std::filesystem::remove(dataDir() / "filler");
    ASSERT_TRUE(testsupport::WaitFor([&] { return Pictures() == 2 && Count(again) == 1; }, 30s))
        << Pictures() << "\n" << Errors() << OvlLog();
    const int saved = Requests("cam.jpg");
    ASSERT_TRUE(testsupport::WaitFor([&] { return Requests("cam.jpg") >= saved + 2; }, 30s));
    EXPECT_EQ(Count(failed), 1) << Errors();
    EXPECT_EQ(Count(again), 1) << Errors();
    EXPECT_EQ(Count(" - Cam > "), 2) << Errors();
    StopOvl();
}

}  // namespace
}  // namespace wholeprogram
