// Starting, stopping, enabling and disabling webcams through the commands.

#include "tests/ui/commands_fixture.h"

#include "ui/grid/run_state.h"

namespace commandstest {
namespace {

// Every case starts from three webcams, none running, none selected.
class RunCommands : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        MakeManagerWith({"One", "Two", "Three"});
    }
    // FRunning of each webcam, in index order from 1 to Count.
    std::vector<bool> Running() {
        std::vector<bool> running;
        for (int i = 1; i <= manager_->Count(); ++i) running.push_back(Webcam(i).FRunning);
        return running;
    }
};

TEST_F(RunCommands, StartAllStartsEveryWebcamAndClearsStopRequested) {
    StopRequested = true;
    // Start all clears a held Shift as well as a pending StopRequested.
    ShiftState = ui::ssShift;
    commands_->ToolButton8Click();
    EXPECT_EQ(Running(), (std::vector<bool>{true, true, true}));
    // The hourglass and the default cursor bracket the start; no SetRunState 5 follows, since
    // webcams are running.
    EXPECT_EQ(host_.calls, (QStringList{"SetRunState 4", "hourglass", "ShowWebcamInfo", "UpdateTrayHint",
                                        "default cursor"}));
    EXPECT_FALSE(StopRequested);
    EXPECT_FALSE(Starting);
    EXPECT_EQ(ShiftState, 0);
    EXPECT_TRUE(host_.prompts.isEmpty());
}

TEST_F(RunCommands, AStartDuringAStartDoesNothing) {
    // As if a start were under way: all three start commands return at once, make no call and
    // leave the flag set.
    Starting = true;
    commands_->ToolButton8Click();
    commands_->Startselectedwebcams1Click();
    commands_->StartFavorites1Click();
    EXPECT_EQ(manager_->RunningCount(), 0);
    EXPECT_TRUE(host_.calls.isEmpty());
    EXPECT_TRUE(Starting);
}

TEST_F(RunCommands, StartWhenNothingStartsEndsWithNoWebcamRunning) {
    // With nothing to start the sequence still runs through, and it ends with the same SetRunState
    // 5 call that stop all makes.
    commands_->Startselectedwebcams1Click();  // none selected
    EXPECT_EQ(host_.calls, (QStringList{"SetRunState 4", "hourglass", "ShowWebcamInfo", "UpdateTrayHint",
                                        "SetRunState 5", "default cursor"}));
}

// Stop all shows the wait form inside the hourglass, sets StopRequested and ends with Stopping
// cleared.
TEST_F(RunCommands, StopAllStopsBehindTheWaitForm) {
    manager_->StartAll();
    commands_->ToolButton9Click();
    EXPECT_EQ(Running(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(host_.calls, (QStringList{"hourglass", "wait form shown", "wait form hidden", "default cursor",
                                        "SetRunState 5", "ShowWebcamInfo", "UpdateStatusGauges", "UpdateTrayHint"}));
    EXPECT_TRUE(StopRequested);
    EXPECT_FALSE(Stopping);
}

// The picture copy and the movie export end on StopRequested, also when no webcam runs.
TEST_F(RunCommands, StopAllWithNoWebcamRunningStillRequestsTheStop) {
    // Webcams exist but none run: no hourglass and no wait form, yet the stop is still requested.
    commands_->ToolButton9Click();
    EXPECT_TRUE(StopRequested);
    EXPECT_EQ(host_.calls, (QStringList{"SetRunState 5", "ShowWebcamInfo", "UpdateStatusGauges", "UpdateTrayHint"}));
}

TEST_F(RunCommands, AStopDuringAStopOnlyRequestsIt) {
    manager_->StartAll();
    // As if a stop were under way: both stop commands only set StopRequested, making no call, and
    // all three webcams keep running.
    Stopping = true;
    commands_->ToolButton9Click();
    commands_->Stopselectedwebcams1Click();
    EXPECT_TRUE(StopRequested);
    EXPECT_TRUE(host_.calls.isEmpty());
    EXPECT_EQ(manager_->RunningCount(), 3);
}

TEST_F(RunCommands, StopSelectedKeepsTheOthersRunning) {
    manager_->StartAll();
    manager_->SelectWebcam(2);
    // Only webcam 2 stops. The stop is still requested, but the final SetRunState 5 is not
    // reached.
    commands_->Stopselectedwebcams1Click();
    EXPECT_EQ(Running(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(StopRequested);
    EXPECT_FALSE(host_.calls.contains("SetRunState 5"));  // others still run
}

TEST_F(RunCommands, StartAndStopCurrentActOnTheCurrentWebcamOnly) {
    host_.current = 2;
    // Starting one webcam uses no hourglass, unlike start all.
    commands_->ToolButton13Click();
    EXPECT_EQ(Running(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(host_.calls, (QStringList{"SetRunState 4", "ShowWebcamInfo", "UpdateTrayHint"}));
    host_.calls.clear();
    commands_->ToolButton14Click();
    EXPECT_EQ(Running(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(host_.calls, (QStringList{"ShowWebcamInfo", "UpdateTrayHint", "SetRunState 5"}));
    EXPECT_FALSE(StopRequested);  // a single stop does not end the picture loops
}

TEST_F(RunCommands, DisablingStopsAndIsWrittenAtOnce) {
    manager_->StartAll();
    manager_->SelectWebcam(1);
    manager_->SelectWebcam(3);
    // Disabling stops the selected running webcams and writes Enabled into their stored records at
    // once; webcam 2, unselected, keeps running and enabled.
    commands_->Disableselectedwebcams1Click();
    EXPECT_EQ(Running(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(StoredRecord(0).Enabled, 0);
    EXPECT_EQ(StoredRecord(1).Enabled, 1);
    EXPECT_EQ(StoredRecord(2).Enabled, 0);
    EXPECT_EQ(host_.calls, (QStringList{"ShowWebcamInfo", "RepaintGrid"}));

    host_.calls.clear();
    host_.current = 2;
    commands_->ToolButton19Click();  // disable current: the last running one
    EXPECT_EQ(manager_->RunningCount(), 0);
    EXPECT_EQ(StoredRecord(1).Enabled, 0);
    EXPECT_EQ(host_.calls, (QStringList{"UpdateTrayHint", "ShowWebcamInfo", "RepaintGrid"}));

    host_.calls.clear();
    // Enable all and disable all each write every record. Only disable all adds the SetRunState 5
    // call at the end.
    commands_->Enableallwebcams1Click();
    for (int n = 0; n < 3; ++n) EXPECT_EQ(StoredRecord(n).Enabled, 1);
    commands_->Disableallwebcams1Click();
    for (int n = 0; n < 3; ++n) EXPECT_EQ(StoredRecord(n).Enabled, 0);
    EXPECT_EQ(host_.calls, (QStringList{"ShowWebcamInfo", "RepaintGrid", "ShowWebcamInfo", "RepaintGrid",
                                        "SetRunState 5"}));
}

TEST_F(RunCommands, StartFavouritesStartsOnlyFavourites) {
    // Only webcam 3 is a favourite; the other two stay stopped.
    Webcam(3).SetFavourite(true);
    commands_->StartFavorites1Click();
    EXPECT_EQ(Running(), (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace commandstest
