/*
 * Tests one webcam's scheduling, its start, pause and stop with and without a holding thread, its
 * streaming thread, folder renaming, stored records, header dates, latest-image lookup and queued
 * status reports, on top of the shared WebcamTest fixture with its manager, test clock and status
 * reports in statuses_. The Webcam fixture sets the slow-scan and favourite-refresh settings
 * before each test. TakeTurn plays a fetch thread: it takes the started webcam through
 * GetNextWebcam, sets the turn's due time and lets go, so that ScheduleNext can then run as at a
 * turn's end. Waiting, Queued and LastStatus read the manager's lists and the latest report.
 */
#include "engine/definition_files.h"
#include "engine/webcam.h"
#include "platform/dispatch.h"
#include "tests/engine/webcam_fixture.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace std::chrono_literals;
using engine::twebcam;
namespace fs = std::filesystem;

// Ten seconds from now on the steady clock; every WaitUntil below gives up there, so a hang fails
// the test instead of stalling it.
auto Deadline() { return std::chrono::steady_clock::now() + 10s; }

// Compared by address: only that very webcam object counts, not another with the same settings.
bool Contains(const std::vector<twebcam*>& list, const twebcam& w) {
    return std::find(list.begin(), list.end(), &w) != list.end();
}

class Webcam : public WebcamTest {
protected:
    void SetUp() override {
        WebcamTest::SetUp();
        // The table below bears these out: a slow-scanned webcam idle for more than 60 minutes
        // rests and is next due 45 minutes on, and while FavRefreshOn is 1 a favourite's refresh
        // is capped at 15 seconds.
        config_.SlowScanIdle = 60;
        config_.SlowScanRefresh = 45;
        config_.FavRefresh = 15;
        config_.FavRefreshOn = 1;
    }

    // What a fetch thread does with a started webcam: take it and set its due time; the turn is
    // over once the busy flag is cleared again.
    void TakeTurn(twebcam& w) {
        twebcam* taken = nullptr;
        // Thread 1 must get exactly this webcam, so the test's one started webcam is the one
        // queued.
        ASSERT_TRUE(manager_->GetNextWebcam(1, taken));
        ASSERT_EQ(taken, &w);
        // Sets the due time from the current monotonic time plus the refresh, as
        // TurnDueTimeCapsFavourites checks.
        w.SetTurnDueTime();
        // Clearing the busy flag ends the turn; ScheduleNext is then called on a webcam no thread
        // holds.
        w.FBusy = false;
    }

    bool Waiting(const twebcam& w) const { return Contains(manager_->FQueues.WaitList(), w); }
    // A webcam counts as queued in either queue, since favourites and normal webcams are queued
    // apart.
    bool Queued(const twebcam& w) const {
        return Contains(manager_->FQueues.NormalQueue(), w) || Contains(manager_->FQueues.FavouriteQueue(), w);
    }
    // -1 when nothing was reported since statuses_ was last cleared.
    int LastStatus() const { return statuses_.empty() ? -1 : statuses_.back().second; }
};

TEST_F(Webcam, ScheduleNextTable) {
    enum Where { kWait, kQueue };
    struct Case {
        const char* what;
        int refresh;
        bool favourite, slowScan;
        double lastNewAgoMinutes;  // < 0: no picture yet
        double skewMinutes;        // server date minus Last-Modified; < 0: unknown
        double advanceSeconds;     // time passed since the turn began
        bool resting;
        Where where;
        double dueInSeconds;  // after the turn began
    };
    // Worked cases: "past due is queued" has refresh 60 and 61 s gone, so the due time lies 1 s
    // behind now; "due exactly now after waiting" has 60 s gone and stays waiting, as only a
    // strictly passed due time queues. "server skew adds to the idle time" counts 30 + 31 = 61
    // minutes, over the 60-minute limit, so it rests; "small skew" counts 30 + 29 = 59 and does
    // not.
    const Case cases[] = {
        {"not due yet", 60, false, false, -1, -1, 10, false, kWait, 60},
        {"due == now goes to the wait list", 0, false, false, -1, -1, 0, false, kWait, 0},
        {"due exactly now after waiting", 60, false, false, -1, -1, 60, false, kWait, 60},
        {"past due is queued", 60, false, false, -1, -1, 61, false, kQueue, 60},
        {"slow scan off never rests", 60, false, false, 24 * 60, -1, 0, false, kWait, 60},
        {"idle longer than the limit rests", 60, false, true, 61, -1, 0, true, kWait, 45 * 60},
        {"idle within the limit", 60, false, true, 59, -1, 0, false, kWait, 60},
        {"idle exactly at the limit", 60, false, true, 60, -1, 0, false, kWait, 60},
        {"favourites never rest", 60, true, true, 24 * 60, -1, 0, false, kWait, 15},
        {"server skew adds to the idle time", 60, false, true, 30, 31, 0, true, kWait, 45 * 60},
        {"server skew alone", 60, false, true, -1, 61, 0, true, kWait, 45 * 60},
        {"small skew", 60, false, true, 30, 29, 0, false, kWait, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        extra1_.SlowScanOn = c.slowScan ? 1 : 0;
        MakeManager();
        twebcam& w = Add("cam", c.refresh, c.favourite);
        // The test clock stands still until clock_ advances it, so this is also the time TakeTurn
        // sets the due time from.
        const double turnStart = platform::MonotonicNow();
        w.Start();
        TakeTurn(w);
        if (c.lastNewAgoMinutes >= 0) w.FLastNewPicture = platform::Now() - platform::DaysFromMinutes(c.lastNewAgoMinutes);
        if (c.skewMinutes >= 0) {
            // Only the gap between the two dates matters: Last-Modified lies skewMinutes before
            // the server date.
            w.FServerDate = platform::EncodeDate(2026, 12, 10);
            w.FLastModified = w.FServerDate - platform::DaysFromMinutes(c.skewMinutes);
        }
        clock_.AdvanceSeconds(c.advanceSeconds);
        // Cleared so that LastStatus gives ScheduleNext's own report, not the one Start made.
        statuses_.clear();
        w.ScheduleNext();
        EXPECT_EQ(w.FResting, c.resting);
        EXPECT_EQ(Waiting(w), c.where == kWait);
        EXPECT_EQ(Queued(w), c.where == kQueue);
        EXPECT_EQ(LastStatus(), c.where == kWait ? engine::kStatusWaiting : engine::kStatusQueued);
        // A resting webcam's due time counts from when ScheduleNext ran, turnStart plus the
        // seconds advanced; any other keeps the due time the turn set.
        const double dueFrom = c.resting ? turnStart + platform::DaysFromSeconds(c.advanceSeconds) : turnStart;
        // Times are in days, so 1e-9 is under a tenth of a millisecond.
        EXPECT_NEAR(w.FDueTime, dueFrom + platform::DaysFromSeconds(c.dueInSeconds), 1e-9);
        manager_.reset();
    }
}

TEST_F(Webcam, TurnDueTimeCapsFavourites) {
    struct Case {
        int refresh;
        bool favourite;
        std::uint8_t capOn;
        int expectedSeconds;
    };
    // The cap takes the smaller of refresh and 15 s only for a favourite with the cap on: 60 gives
    // 15, 10 gives 10 and 0 gives 0; a normal webcam or a cap that is off keeps its own refresh.
    const Case cases[] = {
        {60, true, 1, 15}, {60, true, 0, 60}, {10, true, 1, 10}, {60, false, 1, 60}, {0, true, 1, 0}, {15, true, 1, 15},
        {60, true, 2, 60},  // only the value 1 switches the cap on
    };
    for (const Case& c : cases) {
        config_.FavRefreshOn = c.capOn;
        MakeManager();
        twebcam& w = Add("cam", c.refresh, c.favourite);
        w.SetTurnDueTime();
        EXPECT_NEAR(w.FDueTime, platform::MonotonicNow() + platform::DaysFromSeconds(c.expectedSeconds), 1e-9)
            << c.refresh << " " << c.favourite << " " << int(c.capOn);
        manager_.reset();
    }
}

TEST_F(Webcam, DueTimesIgnoreChangesOfTheWallClock) {
    MakeManager();
    twebcam& w = Add("cam", 60);
    w.Start();
    TakeTurn(w);
    // Summer time ends: the wall clock goes back an hour; the webcam is still due in 60 s.
    clock_.SetLocal(platform::Now() - platform::DaysFromMinutes(60));
    clock_.AdvanceSeconds(61);
    w.ScheduleNext();
    EXPECT_TRUE(Queued(w));
}

TEST_F(Webcam, PausedWebcamEndsItsTurnStopped) {
    MakeManager();
    twebcam& w = Add("cam", 60);
    w.Start();
    TakeTurn(w);
    // A paused webcam keeps its run flag, yet at the turn's end it reports stopped and goes on
    // neither list.
    w.Pause();
    w.ScheduleNext();
    EXPECT_EQ(LastStatus(), engine::kStatusStopped);
    EXPECT_TRUE(w.FRunning);
    EXPECT_FALSE(Waiting(w) || Queued(w));
}

TEST_F(Webcam, StartOfADisabledOrRunningWebcamDoesNothing) {
    MakeManager();
    auto rec = StillRecord("off", 60);
    rec.Enabled = 0;
    // Enabled is 0, so Start must leave it stopped without any report.
    twebcam& off = manager_->AppendWebcam(rec, SecondRecord(false), false);
    off.Start();
    EXPECT_FALSE(off.FRunning);
    EXPECT_TRUE(statuses_.empty());
    twebcam& on = Add("on");
    on.Start();
    // A second Start of a running webcam adds no second queue entry and no second report; the
    // report's index 1 is this webcam's zero-based position.
    on.Start();
    EXPECT_EQ(manager_->FQueues.NormalQueue().size(), 1u);
    EXPECT_EQ(statuses_, (std::vector<std::pair<int, int>>{{1, engine::kStatusQueued}}));
}

TEST_F(Webcam, ARestingWebcamStoppedAndStartedKeepsResting) {
    extra1_.SlowScanOn = 1;
    MakeManager();
    twebcam& w = Add("cam", 60);
    w.Start();
    TakeTurn(w);
    // 120 minutes without a new picture is past the 60-minute idle limit, so the webcam rests.
    w.FLastNewPicture = platform::Now() - platform::DaysFromMinutes(120);
    w.ScheduleNext();
    ASSERT_TRUE(w.FResting);
    w.Stop();
    clock_.AdvanceSeconds(5);
    // Stopping does not end the rest: the restart waits the full 45 minutes, counted from the
    // restart 5 s later.
    w.Start();
    EXPECT_TRUE(Waiting(w));
    EXPECT_EQ(LastStatus(), engine::kStatusWaiting);
    EXPECT_NEAR(w.FDueTime, platform::MonotonicNow() + platform::DaysFromMinutes(45), 1e-9);
}

TEST_F(Webcam, StopOfAWebcamNoThreadHoldsReturnsAtOnce) {
    MakeManager();
    twebcam& w = Add("cam");
    w.Start();
    w.Stop();
    EXPECT_FALSE(w.FRunning);
    EXPECT_FALSE(Queued(w));
    EXPECT_EQ(LastStatus(), engine::kStatusStopped);
    // No thread held the webcam, so nothing was interrupted and Stop returned at once.
    EXPECT_EQ(probe_.interrupts, 0);
}

TEST_F(Webcam, StopOfAHeldWebcamInterruptsTheThreadAndWaitsForIt) {
    // The held request ends only when interrupted, and the turn then lets go through one more
    // call on this thread: a stop that did not interrupt it, or did not serve that call while it
    // waited, would wait for ever; one that did not wait returns while the webcam is still held.
    const testsupport::Watchdog watchdog(30s);
    // With holdTurns the fetch stays in its request until interrupted.
    probe_.holdTurns = true;
    MakeManager();
    twebcam& w = Add("cam");
    manager_->StartWebcam(1);
    // Busy with the picture status means a thread is inside the request, which is when Stop must
    // interrupt it.
    ASSERT_TRUE(platform::Dispatcher::Main().WaitUntil(
        [&] { return w.FBusy && w.FStatus == engine::kStatusPicture; }, 1ms, Deadline()));
    w.Stop();
    EXPECT_FALSE(w.FBusy);
    EXPECT_EQ(probe_.interrupts, 1);
    // Exactly one turn ran: the interrupted one, and no new one after the stop.
    EXPECT_EQ(probe_.turns, 1);
    EXPECT_EQ(LastStatus(), engine::kStatusStopped);
    EXPECT_FALSE(Waiting(w) || Queued(w));
    EXPECT_FALSE(w.HasImage());  // the interrupted turn delivered nothing
}

TEST_F(Webcam, StoppingFromInsideTheHoldersOwnCallDoesNotDeadlock) {
    // A handler of the holder's status report stops the webcam, or stops and frees it (as a
    // nested event loop of a dialog could): the holder lets go once the call returns.
    for (const bool free : {false, true}) {
        SCOPED_TRACE(free ? "stop and free" : "stop");
        const testsupport::Watchdog watchdog(30s);
        MakeManager();
        twebcam& w = Add("cam");
        bool stopped = false, stillHeld = false;
        manager_->OnStatusChange = [&](int, int status) {
            if (status != engine::kStatusPicture || stopped) return;
            stopped = true;
            manager_->StopWebcam(1);
            // Recorded while still inside the holder's report: the stop returned without waiting
            // for the holder to let go.
            stillHeld = w.FBusy;
            // FreeWebcam takes the zero-based position, while StopWebcam above takes the one-based
            // number.
            if (free) manager_->FreeWebcam(0);
        };
        // probe_ keeps counting across both cases, so the target is one past its current count.
        const int turns = probe_.turns + 1;
        manager_->StartWebcam(1);
        ASSERT_TRUE(platform::Dispatcher::Main().WaitUntil([&] { return probe_.turns == turns; }, 1ms, Deadline()));
        EXPECT_TRUE(stillHeld);
        // After FreeWebcam the reference w is no longer used, so only the stop-only case checks
        // it.
        if (!free) {
            ASSERT_TRUE(platform::Dispatcher::Main().WaitUntil([&] { return !w.FBusy; }, 1ms, Deadline()));
            EXPECT_FALSE(w.HasImage());
        }
        EXPECT_EQ(manager_->RunningCount(), 0);
        manager_.reset();
    }
}

TEST_F(Webcam, StoppingAStreamFromInsideItsOwnCallDoesNotDeadlock) {
    const testsupport::Watchdog watchdog(30s);
    MakeManager();
    auto rec = StillRecord("stream", 0);
    rec.WebcamType = engine::kWebcamTypeStream;
    twebcam& w = manager_->AppendWebcam(rec, SecondRecord(false), false);
    bool stopped = false;
    manager_->OnStatusChange = [&](int, int status) {
        // Stops only once, and only when the report comes while a stream thread runs.
        if (status == engine::kStatusPicture && w.FStreamThread && !stopped) {
            stopped = true;
            w.Stop();
        }
    };
    w.Start();
    ASSERT_TRUE(platform::Dispatcher::Main().WaitUntil([&] { return stopped; }, 1ms, Deadline()));
    EXPECT_FALSE(w.FRunning);
    EXPECT_FALSE(w.FStreamThread);
    // Start makes a fresh stream thread at once instead of waiting for the old one to end.
    w.Start();  // a new stream thread while the old one is still ending
    EXPECT_TRUE(w.FStreamThread);
    w.Stop();
}

TEST_F(Webcam, AStreamingWebcamRunsItsOwnThreadUntilStopped) {
    MakeManager();
    auto rec = StillRecord("stream", 0);
    rec.WebcamType = engine::kWebcamTypeStream;
    twebcam& w = manager_->AppendWebcam(rec, SecondRecord(false), false);
    w.Start();
    ASSERT_TRUE(w.FStreamThread);
    auto* stream = static_cast<StandInStream*>(w.FStreamThread.get());
    EXPECT_TRUE(stream->Started());
    EXPECT_EQ(LastStatus(), engine::kStatusPicture);
    EXPECT_FALSE(Queued(w));
    // A streaming webcam is never scheduled, so ScheduleNext leaves it off both lists.
    w.ScheduleNext();  // no effect on a streaming webcam
    EXPECT_FALSE(Waiting(w) || Queued(w));
    w.Stop();
    EXPECT_FALSE(w.FStreamThread);
    EXPECT_EQ(LastStatus(), engine::kStatusStopped);
}

TEST_F(Webcam, SetRecordRenamesTheFolderSafely) {
    MakeManager();
    twebcam& w = Add("Old");
    ASSERT_TRUE(fs::is_directory(dataDir() / "Old"));
    fs::create_directories(dataDir() / "Taken");
    testsupport::WriteFile(dataDir() / "Taken" / "keep.jpg", "x");
    struct Case {
        const char* name;
        const char* folderAfter;  // where the webcam's pictures are afterwards
    };
    // Only "New" is a plain, unused folder name: "..", a path with a slash and an existing folder
    // all leave the pictures where they were, though the webcam's name still changes.
    const Case cases[] = {
        {"New", "New"},
        {"..", "New"},         // unsafe: not renamed
        {"a/b", "New"},
        {"Taken", "New"},      // an existing folder is never replaced
    };
    for (const Case& c : cases) {
        auto rec = w.Rec();
        const std::string before = rec.Name.str();
        rec.Name = c.name;
        w.SetRecord(rec);
        EXPECT_TRUE(fs::is_directory(dataDir() / c.folderAfter)) << c.name;
        EXPECT_EQ(w.Name(), c.name);
        rec.Name = "New";
        // Each case starts from the name "New" again.
        w.SetRecord(rec);  // back for the next case
    }
    // The existing folder's file is untouched by the refused rename.
    EXPECT_EQ(testsupport::ReadFile(dataDir() / "Taken" / "keep.jpg"), "x");
    const auto stored = engine::ReadDefinitionFiles(DataFolder());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].rec1.Name.str(), "New");
}

TEST_F(Webcam, AnUnsafeNameNeverReachesOutsideTheDataFolder) {
    MakeManager();
    const fs::path outside = dataDir().parent_path() / "outside";
    // A header and a picture outside the data folder that a name climbing out of it would reach.
    testsupport::WriteFile(outside / "header.txt", "Date Thu, 10 Dec 2026 08:00:00 GMT\n");
    testsupport::WriteFile(outside / "cam20261210081502.jpg", PictureBytes(1, 2, 3));
    for (const char* name : {"../outside", "..", "a/b", "../made"}) {
        twebcam& w = Add(name);
        w.Start();
        // An unsafe name gets no folder: no server date is read and no picture is found.
        EXPECT_EQ(w.Folder(), "") << name;
        EXPECT_EQ(w.FServerDate, 0) << name;
        std::unique_ptr<engine::twebcampicture> picture;
        std::string file;
        EXPECT_FALSE(w.GetLatestImage(picture, file)) << name;
    }
    EXPECT_FALSE(fs::exists(dataDir().parent_path() / "made"));
    EXPECT_FALSE(fs::exists(dataDir() / "a"));
}

TEST_F(Webcam, SettersWriteTheirRecords) {
    MakeManager();
    // With true the record is written at once, as the first check shows.
    twebcam& w = manager_->AppendWebcam(StillRecord("cam", 30), SecondRecord(false), true);
    ASSERT_EQ(engine::ReadDefinitionFiles(DataFolder()).size(), 1u);
    w.Start();
    // Disabling a running webcam also stops it.
    w.SetEnabled(false);
    EXPECT_FALSE(w.FRunning);
    w.SetFavourite(true);
    const auto stored = engine::ReadDefinitionFiles(DataFolder());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].rec1.Enabled, 0);
    EXPECT_EQ(stored[0].rec2.Favourite, 1);
    EXPECT_TRUE(w.Favourite());
}

TEST_F(Webcam, ReadsTheDatesOfItsHeaderAtCreation) {
    MakeManager();
    // The Last-Modified date lies a day after the Date line, yet both dates come out as the Date,
    // as the checks show.
    testsupport::WriteFile(dataDir() / "cam" / "header.txt",
                           "HTTP/1.0 200 OK\r\nLast-Modified Fri, 11 Dec 2026 09:00:00 GMT\r\n"
                           "Date Thu, 10 Dec 2026 08:00:00 GMT\r\n");
    twebcam& w = Add("cam");
    const double date = platform::EncodeDate(2026, 12, 10) + platform::EncodeTime(8, 0, 0);
    EXPECT_DOUBLE_EQ(w.FServerDate, date);
    EXPECT_DOUBLE_EQ(w.FLastModified, date);
    twebcam& none = Add("none");
    // Without a header file both dates stay 0.
    EXPECT_EQ(none.FServerDate, 0);
    EXPECT_EQ(none.FLastModified, 0);
}

TEST_F(Webcam, LatestImageComesFromMemoryOrTheNewestFile) {
    MakeManager();
    twebcam& w = Add("cam");
    std::unique_ptr<engine::twebcampicture> picture;
    std::string file = "x";
    // No picture in memory or on disk: false, and the file name is emptied.
    EXPECT_FALSE(w.GetLatestImage(picture, file));
    EXPECT_EQ(file, "");
    testsupport::WriteFile(dataDir() / "cam" / "cam20261210081502.jpg", PictureBytes(1, 2, 3));
    testsupport::WriteFile(dataDir() / "cam" / "cam20261210081503.JPG", PictureBytes(4, 5, 6));
    testsupport::WriteFile(dataDir() / "cam" / "header.txt", "");
    ASSERT_TRUE(w.GetLatestImage(picture, file));
    // The later of the two pictures is picked despite its upper-case extension, and header.txt is
    // passed over.
    EXPECT_EQ(file, DataFolder() + "cam/cam20261210081503.JPG");
    EXPECT_EQ(picture->Bytes(), PictureBytes(4, 5, 6));
    // A picture held in memory comes before any file, and then no file name is given.
    w.FPicture = PictureBytes(7, 8, 9);
    EXPECT_TRUE(w.HasImage());
    ASSERT_TRUE(w.GetLatestImage(picture, file));
    EXPECT_EQ(file, "");
    EXPECT_EQ(picture->Bytes(), PictureBytes(7, 8, 9));
}

// A holding thread's status report is queued, not awaited. It keeps its place among the main
// thread's calls; a halted webcam's is not queued (the holder then waits for its report); and
// one that comes after its webcam was freed and swept away, or after the manager's end began,
// touches nothing (AddressSanitizer sees any use of the freed webcam).
TEST_F(Webcam, APostedStatusReportKeepsItsPlaceAndOutlivesNothing) {
    struct Case {
        const char* what;
        bool halted;
        std::function<void()> beforeItRuns;
        bool reported;
    };
    const Case cases[] = {
        {"running", false, [] {}, true},
        {"stopping", true, [] {}, false},
        {"freed once let go", false,
         [this] {
             manager_->GetWebcam(1)->FBusy = false;  // the holder's turn ended
             manager_->DeleteWebcam(1);              // stopped, freed and swept at once
         },
         false},
        {"manager freed", false,
         [this] {
             manager_->GetWebcam(1)->FBusy = false;
             manager_.reset();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeManager();
        twebcam& w = Add("cam");
        w.FRunning = true;
        // A halted webcam has its report refused, so the holder would wait for the report instead.
        w.FStopping = c.halted;
        w.FBusy = true;  // held by a fetch thread
        std::vector<std::string> events;
        manager_->OnStatusChange = [&events](int index, int status) {
            events.push_back(std::to_string(index) + ":" + std::to_string(status));
        };
        auto& main = platform::Dispatcher::Main();
        main.Post([&events] { events.push_back("before"); });
        // True only when the report was queued; it then runs in posting order, between "before"
        // and "after".
        EXPECT_EQ(w.PostStatusReport(engine::kStatusPicture), !c.halted);
        main.Post([&events] { events.push_back("after"); });
        c.beforeItRuns();
        events.erase(std::remove(events.begin(), events.end(), "0:6"), events.end());  // a stop's own report
        platform::ProcessMessages();
        std::vector<std::string> expected = {"before", "after"};
        // Only a queued report that still has its webcam and manager lands between the two posts.
        if (c.reported) expected.insert(expected.begin() + 1, "0:4");
        EXPECT_EQ(events, expected);
        // The busy flag is cleared so that the manager's end does not wait for a holder that never
        // lets go.
        if (manager_ && manager_->GetWebcam(1)) manager_->GetWebcam(1)->FBusy = false;
        manager_.reset();
    }
}

}  // namespace
}  // namespace enginetest
