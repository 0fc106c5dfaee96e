// The picture writer on its own (order, failures, the end, the bound of waiting bytes) and inside
// the manager: a picture waiting for the disk holds up neither the fetch of other webcams nor a
// stop, and reaches its step whole.

#include "engine/picture_writer.h"

#include "engine/webcam_events.h"
#include "tests/engine/fetch_thread_fixture.h"
#include "tests/engine/jpeg_test_pictures.h"
#include "tests/engine/waiting_picture_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using enginetest::FetchThreadFixture;

// A disk that holds back every create until opened: counts the writes that came and those done.
class WriteGate {
public:
    engine::TemporaryWrite Write() {
        return [this](const std::string& folder, std::string_view bytes) {
            {
                std::unique_lock lock(lock_);
                ++entered_;
                opened_.wait(lock, [this] { return open_; });
            }
            auto file = engine::TemporaryPictureFile::Write(folder, bytes);
            ++done_;
            return file;
        };
    }
    void Open() {
        {
            std::lock_guard lock(lock_);
            open_ = true;
        }
        opened_.notify_all();
    }
    int Entered() {
        std::lock_guard lock(lock_);
        return entered_;
    }
    int Done() const { return done_; }

private:
    std::mutex lock_;  // guards entered_ and open_
    std::condition_variable opened_;
    int entered_ = 0;
    bool open_ = false;
    std::atomic<int> done_{0};
};

bool WaitFor(const std::function<bool()>& done) {
    return platform::Dispatcher::Main().WaitUntil(done, std::chrono::milliseconds(5),
                                                  std::chrono::steady_clock::now() + std::chrono::seconds(10));
}

class PictureWriterTest : public testsupport::IsolatedTest {
protected:
    // The job of writing bytes into folder; its file, when written, is named name there.
    engine::PictureWriteJob Job(const std::string& folder, const std::string& name, const std::string& bytes) {
        auto held = std::make_shared<std::string>(bytes);
        return {folder, *held, [this, held, folder, name](std::optional<engine::TemporaryPictureFile> file) {
                    std::lock_guard lock(doneLock_);
                    done_.push_back(name + (file && file->PlaceAs(folder + name) ? "" : " not written"));
                }};
    }
    std::vector<std::string> Done() {
        std::lock_guard lock(doneLock_);
        return done_;
    }

    WriteGate gate_;
    std::mutex doneLock_;  // guards done_
    std::vector<std::string> done_;
};

TEST_F(PictureWriterTest, JobsAreTakenInOrderAndAllOfThemDoneBeforeTheWriterEnds) {
    const std::string folder = temp_.folder();
    {
        // One writing thread, which does the jobs in the order it takes them.
        engine::PictureWriter writer(gate_.Write(), engine::kMostPictureBytesWaiting, 1);
        writer.Resume();
        writer.Write(Job(folder, "a.jpg", "first"));
        writer.Write(Job(folder + "missing/", "b.jpg", "second"));
        writer.Write(Job(folder, "c.jpg", "third"));
        EXPECT_TRUE(WaitFor([&] { return gate_.Entered() == 1; }));
        // Opened only while the writer's end is awaited: the jobs behind the held one are
        // still queued then.
        platform::Dispatcher::Main().Post([this] { gate_.Open(); });
    }
    EXPECT_EQ(Done(), (std::vector<std::string>{"a.jpg", "b.jpg not written", "c.jpg"}));
    EXPECT_EQ(testsupport::ReadFile(temp_.path() / "a.jpg"), "first");
    EXPECT_EQ(testsupport::ReadFile(temp_.path() / "c.jpg"), "third");
    EXPECT_EQ(enginetest::WaitingPictureFiles(temp_.path()), 0);
}

TEST_F(PictureWriterTest, PastTheBoundOfWaitingBytesAWriterWaitsUntilRoomIsMade) {
    const std::string folder = temp_.folder();
    engine::PictureWriter writer(gate_.Write(), 10);
    writer.Resume();
    std::atomic<bool> secondQueued{false};
    // Larger than the bound, the first job is let in: none waits before it.
    std::thread fetcher([&] {
        writer.Write(Job(folder, "large.jpg", std::string(20, 'L')));
        writer.Write(Job(folder, "small.jpg", std::string(8, 's')));
        secondQueued = true;
    });
    EXPECT_TRUE(WaitFor([&] { return gate_.Entered() == 1 && writer.RoomWaits() == 1; }));
    EXPECT_FALSE(secondQueued);
    gate_.Open();
    EXPECT_TRUE(WaitFor([&] { return secondQueued && Done().size() == 2; }));
    fetcher.join();
    EXPECT_EQ(Done(), (std::vector<std::string>{"large.jpg", "small.jpg"}));
    EXPECT_EQ(writer.RoomWaits(), 1);
}

TEST_F(PictureWriterTest, ACreateWaitingOnTheDiskHoldsUpOnlyItsOwnPicture) {
    const std::string folder = temp_.folder();
    const std::string slowFolder = folder + "slow/";
    fs::create_directory(slowFolder);
    // The disk answers at once, but for the slow folder only once the gate opens.
    const engine::TemporaryWrite gated = gate_.Write();
    engine::PictureWriter writer([&](const std::string& into, std::string_view bytes) {
        return into == slowFolder ? gated(into, bytes) : engine::TemporaryPictureFile::Write(into, bytes);
    }, engine::kMostPictureBytesWaiting, 2);
    writer.Resume();
    writer.Write(Job(slowFolder, "slow.jpg", "slow"));
    EXPECT_TRUE(WaitFor([&] { return gate_.Entered() == 1; }));
    writer.Write(Job(folder, "a.jpg", "a"));
    writer.Write(Job(folder, "b.jpg", "b"));
    EXPECT_TRUE(WaitFor([&] { return Done().size() == 2; })) << "held up behind the slow create";
    EXPECT_EQ(Done(), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    gate_.Open();
    EXPECT_TRUE(WaitFor([&] { return Done().size() == 3; }));
    EXPECT_EQ(testsupport::ReadFile(temp_.path() / "slow" / "slow.jpg"), "slow");
}

// The fetch threads of a manager whose picture writer writes through the gate.
class HeldPictureWrites : public FetchThreadFixture {
protected:
    void SetUp() override {
        FetchThreadFixture::SetUp();
        diskman_.GlobalSaveOn = 0;  // each webcam's own mode
        MakeManager(engine::DefaultExtra1(), [this](engine::WebcamManagerServices& services) {
            services.pictureWriter = [this] { return std::make_unique<engine::PictureWriter>(gate_.Write()); };
        });
        manager_->OnNewPicture = [this](int index, const std::string& file, const std::string*, std::uint8_t,
                                        engine::twebcampicture*, int) { reported_[index].push_back(file); };
        testsupport::WriteFile(served_, picture_);
    }
    void TearDown() override {
        gate_.Open();  // a failed test must not leave the shutdown waiting for the disk
        FetchThreadFixture::TearDown();
    }
    engine::twebcam& AddLocal(const std::string& name, std::uint8_t saveMode) {
        engine::twebcam& webcam = Add(served_.string(), 60, 0, 0, {}, name);
        auto rec = webcam.Rec();
        rec.SaveMode = saveMode;
        webcam.SetRecord(rec);
        return webcam;
    }

    WriteGate gate_;
    const std::string picture_ = testpictures::SquaresPicture(2);
    const fs::path served_ = temp_.path() / "served.jpg";
    std::map<int, std::vector<std::string>> reported_;  // file names by record number
};

TEST_F(HeldPictureWrites, AnotherWebcamIsFetchedWhileEveryThreadsPictureWaitsForTheDisk) {
    // As many pictures to save as there are fetch threads, then one that is never saved.
    const int held = manager_->FThreadCount;
    for (int i = 0; i < held; ++i) AddLocal("held" + std::to_string(i), engine::kSaveEvery);
    AddLocal("free", engine::kSaveNone);
    for (int i = 1; i <= held; ++i) manager_->StartWebcam(i);
    ASSERT_TRUE(WaitFor([&] {
        for (int i = 0; i < held; ++i)
            if (CountOf(i, engine::kStatusPicture) == 0) return false;
        return gate_.Entered() >= 1;
    }));
    manager_->StartWebcam(held + 1);
    ASSERT_TRUE(WaitFor([&] { return reported_.count(held) != 0; })) << "no thread left for it";
    EXPECT_EQ(reported_[held], std::vector<std::string>{""});

    // The held pictures reach their steps only once written, each as a whole file.
    for (int i = 0; i < held; ++i) {
        EXPECT_EQ(reported_.count(i), 0u) << i;
        EXPECT_TRUE(manager_->GetWebcam(i + 1)->FBusy) << i;
    }
    gate_.Open();
    ASSERT_TRUE(WaitFor([&] {
        for (int i = 0; i < held; ++i)
            if (reported_.count(i) == 0) return false;
        return true;
    }));
    for (int i = 0; i < held; ++i) {
        SCOPED_TRACE(i);
        const std::string name = "held" + std::to_string(i);
        ASSERT_EQ(reported_[i].size(), 1u);
        EXPECT_EQ(fs::path(reported_[i][0]).parent_path(), Folder(name));
        EXPECT_EQ(testsupport::ReadFile(reported_[i][0]), picture_);
        EXPECT_EQ(enginetest::WaitingPictureFiles(Folder(name)), 0);
    }
    EXPECT_EQ(gate_.Done(), held) << "every picture written ahead";
}

TEST_F(HeldPictureWrites, AStopWaitsForThePendingWriteAndLeavesNoTemporaryFile) {
    engine::twebcam& webcam = AddLocal("cam", engine::kSaveEvery);
    manager_->StartWebcam(1);
    ASSERT_TRUE(WaitFor([&] { return gate_.Entered() == 1; }));
    // The disk answers only while the stop waits.
    platform::Dispatcher::Main().Post([this] { gate_.Open(); });
    manager_->StopWebcam(1);
    EXPECT_EQ(gate_.Done(), 1);
    EXPECT_FALSE(webcam.FBusy);
    EXPECT_EQ(webcam.FStatus, engine::kStatusStopped);
    EXPECT_EQ(enginetest::WaitingPictureFiles(Folder()), 0);
}

}  // namespace
