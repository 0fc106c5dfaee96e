// The guards of the commands: with nothing to act on, the message that says so and nothing
// else; with a webcam running, the commands that change the list refuse.

#include "tests/ui/commands_fixture.h"

#include "engine/definition_files.h"
#include "tests/support/temp_dir.h"
#include "ui/commands/command_messages.h"

#include <filesystem>

namespace commandstest {
namespace {

using Handler = void (ui::WebcamCommands::*)();

// One row of the table-driven checks: a label that SCOPED_TRACE prints on a failure, the command
// as a member pointer called on commands_, and every prompt expected from it, in order.
struct GuardCase {
    const char* name;
    Handler handler;
    QStringList prompts;
};

// Expected prompts for a command that stays silent; with no webcams, start favourites is the only
// row here that says nothing.
QStringList None() { return {}; }

class CommandGuards : public CommandsTest {};

TEST_F(CommandGuards, WithoutWebcamsEachCommandSaysSoAndDoesNothing) {
    using C = ui::WebcamCommands;
    // Most guards share one of these two lists. Start all and start current instead ask a question
    // (Asked, not Said). With no answer queued in host_.answers that question leads to no call,
    // which the empty-calls check below relies on; the Yes case has its own case further down.
    const QStringList noneSelected{Said(ui::kMsgNoWebcamSelected)};
    const QStringList nothingToStop{Said(ui::kMsgNothingToStop)};
    const std::vector<GuardCase> cases = {
        {"start all", &C::ToolButton8Click, {Asked(ui::kMsgAddFromList)}},
        {"start current", &C::ToolButton13Click, {Asked(ui::kMsgAddFromList)}},
        {"start selected", &C::Startselectedwebcams1Click, {Said(ui::kMsgNothingToStart)}},
        {"start favourites", &C::StartFavorites1Click, None()},
        {"stop all", &C::ToolButton9Click, nothingToStop},
        {"stop current", &C::ToolButton14Click, nothingToStop},
        {"stop selected", &C::Stopselectedwebcams1Click, nothingToStop},
        {"enable current", &C::ToolButton20Click, noneSelected},
        {"disable current", &C::ToolButton19Click, noneSelected},
        {"enable selected", &C::Enableselectedwebcams1Click, noneSelected},
        {"disable selected", &C::Disableselectedwebcams1Click, noneSelected},
        {"enable all", &C::Enableallwebcams1Click, noneSelected},
        {"disable all", &C::Disableallwebcams1Click, noneSelected},
        {"edit", &C::Edit2Click, noneSelected},
        {"categories", &C::Editwebcamcategories1Click, noneSelected},
        {"delete current", &C::Deletecurrentwebcam1Click, noneSelected},
        {"delete selected", &C::Deleteselectedwebcams1Click, {Said(ui::kMsgNothingToDelete)}},
        {"delete disabled", &C::Deletedisabledwebcams1Click, {Said(ui::kMsgNothingToDelete)}},
        {"delete all", &C::Deleteallwebcams1Click, {Said(ui::kMsgNothingToDelete)}},
        {"add to saver list", &C::Addcurrentwebcamtoscreensaverlist1Click, noneSelected},
        {"change refresh", &C::Changerefreshrateforselectedwebcams1Click, noneSelected},
        {"change saving", &C::Changesavesettingsforselectedwebcams1Click, noneSelected},
        {"find", &C::SelectWebcam1Click, noneSelected},
        {"export", &C::SaveWebcamList1Click, noneSelected},
        {"open in browser", &C::Refreshclick, noneSelected},
        {"last header", &C::Showlastheader1Click, noneSelected},
    };
    // With no names the manager holds no webcams, so every command in the table meets its guard.
    MakeManager();
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Prompts and calls accumulate across handlers, so each row clears them; otherwise a row
        // would also be compared against the output of the rows before it.
        host_.prompts.clear();
        host_.calls.clear();
        // Reset so that a guard which wrongly requested a stop is caught. Stop all with webcams
        // present but none running does set it (see the run cases); with no webcams at all it must
        // not.
        StopRequested = false;
        (commands_.get()->*c.handler)();
        EXPECT_EQ(host_.prompts, c.prompts);
        EXPECT_EQ(host_.calls, QStringList{});  // no dialog, no redraw, no run state
        // Starting and Stopping are the in-progress flags of the run commands. A command turned
        // back by its guard must leave all three false.
        EXPECT_FALSE(Starting || Stopping || StopRequested);
    }
    // Nothing was written into the data folder.
    EXPECT_TRUE(std::filesystem::is_empty(dataDir()));
}

// Same guard as the start all row, but the question gets a Yes: the lists are offered through
// CreateWebcamsFromList, and still nothing starts.
TEST_F(CommandGuards, TheEmptyFolderQuestionOffersTheListsOnYes) {
    MakeManager();
    // One queued answer for the single question this command asks.
    host_.answers = {true};
    commands_->ToolButton8Click();
    EXPECT_EQ(host_.prompts, QStringList{Asked(ui::kMsgAddFromList)});
    EXPECT_EQ(host_.calls, QStringList{"CreateWebcamsFromList"});
    EXPECT_EQ(manager_->RunningCount(), 0);
}

// With any webcam running, adding and each kind of delete refuse with a stop-first message. They
// open no dialog and change neither the list, nor the definition files, nor any picture.
TEST_F(CommandGuards, ListChangesRefuseWhileAWebcamRuns) {
    using C = ui::WebcamCommands;
    const std::vector<GuardCase> cases = {
        {"new", &C::New1Click, {Said(ui::kMsgStopBeforeAdding)}},
        {"delete current", &C::Deletecurrentwebcam1Click, {Said(ui::kMsgStopBeforeDeleteOne)}},
        {"delete selected", &C::Deleteselectedwebcams1Click, {Said(ui::kMsgStopBeforeDeleteSeveral)}},
        {"delete disabled", &C::Deletedisabledwebcams1Click, {Said(ui::kMsgStopBeforeDeleteSeveral)}},
        {"delete all", &C::Deleteallwebcams1Click, {Said(ui::kMsgStopBeforeDeleteSeveral)}},
    };
    MakeManager();
    // Webcam indices are counted from 1 here. Two is selected so that delete selected has a target
    // other than the running webcam.
    Add("One");
    Add("Two");
    manager_->SelectWebcam(2);
    // A picture in One's folder, which a delete that also removed pictures would take away.
    testsupport::WriteFile(dataDir() / "One" / "20260101120000.jpg", "picture");
    manager_->StartWebcam(1);
    // Snapshots of both definition files taken after setup, so that any rewrite by a refused
    // command shows up as a byte difference at the end.
    const std::string def = testsupport::ReadFile(dataDir() / engine::kWebcamsDef);
    const std::string def1 = testsupport::ReadFile(dataDir() / engine::kWebcams1Def);
    host_.answers = {true, true, true, true};  // a question that came anyway would be answered Yes
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        host_.prompts.clear();
        host_.calls.clear();
        (commands_.get()->*c.handler)();
        EXPECT_EQ(host_.prompts, c.prompts);
        // An empty list means not even the delete confirmation or the new-webcam editor was
        // opened.
        EXPECT_EQ(host_.calls, QStringList{});
    }
    // After all five refusals, both webcams remain and One is still running.
    EXPECT_EQ(manager_->Count(), 2);
    EXPECT_TRUE(Webcam(1).FRunning);
    EXPECT_EQ(testsupport::ReadFile(dataDir() / engine::kWebcamsDef), def);
    EXPECT_EQ(testsupport::ReadFile(dataDir() / engine::kWebcams1Def), def1);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "One" / "20260101120000.jpg"));
}

}  // namespace
}  // namespace commandstest
