// The four deletes: their questions, the webcams left, and the files left in the data folder.

#include "tests/ui/commands_fixture.h"

#include "engine/definition_files.h"
#include "platform/settings_store.h"
#include "tests/support/temp_dir.h"
#include "ui/commands/command_messages.h"
#include "desktop/quick_bar_store.h"

#include <filesystem>

namespace commandstest {
namespace {

namespace fs = std::filesystem;
using testsupport::WriteFile;

using Handler = void (ui::WebcamCommands::*)();

// What the program itself keeps in a webcam's folder.
const std::vector<std::string> kWebcamFiles = {"20260101120000.jpg", "20260101120100.JPG", "header.txt",
                                               "header.new", "addhead.txt"};

// Each test starts with three webcams, One, Two and Three, whose folders hold every file in
// kWebcamFiles plus a left-over temporary file.
class DeleteCommands : public CommandsTest {
protected:
    // The choices here give each delete command its own target: "selected" hits One, "disabled"
    // hits Two and "current" hits the host's current webcam, which starts at 1 (One).
    void SetUp() override {
        CommandsTest::SetUp();
        MakeManager();
        for (const char* name : {"One", "Two", "Three"}) {
            Add(name);
            // The content does not matter; FoldersLeft only checks that each file exists.
            for (const std::string& file : kWebcamFiles) WriteFile(dataDir() / name / file, "x");
            // A save cut off by a kill left its temporary file: the folder still goes whole.
            WriteFile(dataDir() / name / ".picture-k3Yq9Z", "x");
        }
        // The selection that Deleteselectedwebcams1Click acts on.
        manager_->SelectWebcam(1);
        // This makes Two the only webcam the disabled delete removes, as the "disabled with
        // pictures" row expects.
        Webcam(2).SetEnabled(false);
    }
    // The webcams whose folder is still there, whole.
    std::vector<std::string> FoldersLeft() const {
        std::vector<std::string> left;
        for (const char* name : {"One", "Two", "Three"}) {
            // A folder is whole only when every program file is still in it. The temporary file is
            // not checked, so it may go or stay without changing the result.
            bool whole = true;
            for (const std::string& file : kWebcamFiles) whole = whole && fs::exists(dataDir() / name / file);
            // A folder that lost some of its files but still exists fails the test. Deletion must
            // take the whole folder or nothing.
            if (whole) left.push_back(name);
            else EXPECT_FALSE(fs::exists(dataDir() / name)) << name << " half removed";
        }
        return left;
    }
};

// One row of a table test. The handler is a pointer to a member of WebcamCommands, called on the
// fixture's commands object.
struct DeleteCase {
    const char* name;
    Handler handler;
    // FakeHost::Ask takes these in order. The first confirms the delete, the second answers the
    // question about pictures. Once the deque is empty, any further question is answered No.
    std::deque<bool> answers;
    QStringList prompts;
    std::vector<std::string> webcamsLeft;  // in the manager after its reload
    std::vector<std::string> foldersLeft;
};

TEST_F(DeleteCommands, EachDeleteAsksAndLeavesTheRightWebcamsAndFiles) {
    using C = ui::WebcamCommands;
    // The question for the current webcam names it and ends with " ?", so it is built by hand
    // rather than with Asked.
    const QString sureOne = "ask: " + Text(ui::kMsgSureToDelete) + "One ?";
    const QString itsPictures = Asked(ui::kMsgDeleteItsPictures);
    const QString theirPictures = Asked(ui::kMsgDeleteTheirPictures);
    const std::vector<std::string> all{"One", "Two", "Three"};
    // For example, "current, pictures kept" answers Yes then No. That gives two prompts, drops One
    // from the manager and leaves all three folders whole. "not confirmed" stops after the first
    // prompt and changes nothing.
    const std::vector<DeleteCase> cases = {
        {"current, pictures kept", &C::Deletecurrentwebcam1Click, {true, false}, {sureOne, itsPictures},
         {"Two", "Three"}, all},
        {"current with pictures", &C::Deletecurrentwebcam1Click, {true, true}, {sureOne, itsPictures},
         {"Two", "Three"}, {"Two", "Three"}},
        {"current, not confirmed", &C::Deletecurrentwebcam1Click, {false}, {sureOne}, all, all},
        {"selected, pictures kept", &C::Deleteselectedwebcams1Click, {true, false},
         {Asked(ui::kMsgDeleteSelected), theirPictures}, {"Two", "Three"}, all},
        {"selected with pictures", &C::Deleteselectedwebcams1Click, {true, true},
         {Asked(ui::kMsgDeleteSelected), theirPictures}, {"Two", "Three"}, {"Two", "Three"}},
        {"selected, not confirmed", &C::Deleteselectedwebcams1Click, {false}, {Asked(ui::kMsgDeleteSelected)}, all,
         all},
        {"disabled with pictures", &C::Deletedisabledwebcams1Click, {true, true},
         {Asked(ui::kMsgDeleteDisabled), theirPictures}, {"One", "Three"}, {"One", "Three"}},
        {"all, pictures kept", &C::Deleteallwebcams1Click, {true, false}, {Asked(ui::kMsgDeleteAll), theirPictures},
         {}, all},
        {"all with pictures", &C::Deleteallwebcams1Click, {true, true}, {Asked(ui::kMsgDeleteAll), theirPictures},
         {}, {}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts over from nothing. TearDown releases the manager before its folder is
        // removed. The fresh FakeHost clears prompts, calls and answers left by the row before.
        TearDown();
        fs::remove_all(dataDir());
        host_ = FakeHost();
        SetUp();
        // A folder no webcam owns. Every row, even "all with pictures", must leave it in place.
        WriteFile(dataDir() / "Stray" / "mine.jpg", "not a webcam's");
        host_.answers = c.answers;
        (commands_.get()->*c.handler)();
        EXPECT_EQ(host_.prompts, c.prompts);
        EXPECT_EQ(Names(), c.webcamsLeft);
        EXPECT_EQ(FoldersLeft(), c.foldersLeft);
        EXPECT_TRUE(fs::exists(dataDir() / "Stray" / "mine.jpg"));
        // The files agree with the manager: a new manager reads the same webcams.
        MakeManager();
        manager_->LoadFromFolder(DataFolder());
        EXPECT_EQ(Names(), c.webcamsLeft);
        // More than one prompt means the first question was confirmed. An unconfirmed delete must
        // not touch the window at all.
        if (c.prompts.size() > 1)  // confirmed: the window shows the reloaded list
            EXPECT_EQ(host_.calls.mid(host_.calls.size() - 2), (QStringList{"ReapplyViewFilter 1", "default cursor"}));
        else
            EXPECT_TRUE(host_.calls.isEmpty());
    }
}

// A rewrite of the definition files that cannot be made (here a folder has the name of its
// temporary, as a webcam's did before such names were refused) deletes nothing: the user is
// told, no picture goes, the files stay as they were and the webcams come back.
TEST_F(DeleteCommands, ADeleteThatCannotRewriteTheFilesSaysSoAndDeletesNoPicture) {
    using C = ui::WebcamCommands;
    // The message shown when the definition files cannot be rewritten: its text, the data folder,
    // then the text saying no webcam was deleted.
    const QString notDeleted = "message: " + ui::kDefinitionFilesNotRewritten + QString::fromStdString(DataFolder()) +
                               ui::kNoWebcamDeleted;
    const QString theirPictures = Asked(ui::kMsgDeleteTheirPictures);
    // The last two fields stay empty; the loop checks against all instead. For "current", the
    // failure message comes right after the first question, in place of the question about
    // pictures.
    const std::vector<DeleteCase> cases = {
        {"current", &C::Deletecurrentwebcam1Click, {true, true},
         {"ask: " + Text(ui::kMsgSureToDelete) + "One ?", notDeleted}, {}, {}},
        {"selected", &C::Deleteselectedwebcams1Click, {true, true},
         {Asked(ui::kMsgDeleteSelected), theirPictures, notDeleted}, {}, {}},
        {"disabled", &C::Deletedisabledwebcams1Click, {true, true},
         {Asked(ui::kMsgDeleteDisabled), theirPictures, notDeleted}, {}, {}},
    };
    const std::vector<std::string> all{"One", "Two", "Three"};
    // A folder is put in the way of each definition file's temporary, in turn, so each file's
    // rewrite fails once per command.
    for (const char* blocked : {"webcams.def_", "webcams1.def_"}) {
        for (const DeleteCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with " + blocked + " taken");
            TearDown();
            fs::remove_all(dataDir());
            host_ = FakeHost();
            SetUp();
            // The picture makes the blocking folder non-empty, and it must still be there
            // afterwards.
            WriteFile(dataDir() / blocked / "20260101120000.jpg", "x");
            // Snapshots of both files, compared byte for byte after the failed command.
            const std::string def = testsupport::ReadFile(dataDir() / engine::kWebcamsDef);
            const std::string def1 = testsupport::ReadFile(dataDir() / engine::kWebcams1Def);
            host_.answers = c.answers;
            (commands_.get()->*c.handler)();
            EXPECT_EQ(host_.prompts, c.prompts);
            EXPECT_EQ(Names(), all);
            EXPECT_EQ(FoldersLeft(), all);
            EXPECT_EQ(testsupport::ReadFile(dataDir() / engine::kWebcamsDef), def);
            EXPECT_EQ(testsupport::ReadFile(dataDir() / engine::kWebcams1Def), def1);
            EXPECT_TRUE(fs::exists(dataDir() / blocked / "20260101120000.jpg"));
        }
    }
}

// Only a webcam's own folder is emptied and removed; what the program did not put there stays,
// and the user is told to remove the folder by hand.
TEST_F(DeleteCommands, FoldersThatAreNotTheWebcamsOwnAreLeftAlone) {
    // A file the program did not write. It keeps One's folder from being removed, so the user gets
    // a message for One.
    WriteFile(dataDir() / "One" / "notes.txt", "the user's");
    fs::create_directories(temp_.path() / "elsewhere");
    WriteFile(temp_.path() / "elsewhere" / "20260101120000.jpg", "outside");
    // Three's folder becomes a link to a folder outside the data folder. Its picture there must
    // survive.
    fs::remove_all(dataDir() / "Three");
    fs::create_directory_symlink(temp_.path() / "elsewhere", dataDir() / "Three");
    // One is still selected from SetUp. The prompts below show that One, Three and the webcam
    // appended next are all deleted.
    manager_->SelectWebcam(3);
    // A name that is no folder name, as a hand-edited definition file may hold.
    auto rec = engine::ZeroRecord<engine::TWebcamDefRec>();
    rec.PictureURL.assign("http://127.0.0.1/up.jpg");
    rec.Name.assign("..");
    rec.Enabled = 1;
    manager_->AppendWebcam(rec, engine::ZeroRecord<engine::TWebcamDef1Rec>(), true);
    manager_->SelectWebcam(manager_->Count());
    WriteFile(temp_.path() / "20260101120000.jpg", "above the data folder");

    host_.answers = {true, true};
    commands_->Deleteselectedwebcams1Click();
    const QString problem = Text(ui::kMsgProblem), byHand = Text(ui::kMsgRemoveByHand);
    const QString data = QString::fromStdString(DataFolder());
    // mid(2) skips the two questions. One message follows for each webcam whose folder could not
    // be removed, in selection order.
    EXPECT_EQ(host_.prompts.mid(2), (QStringList{"message: " + problem + data + "One" + byHand,
                                                 "message: " + problem + data + "Three" + byHand,
                                                 "message: " + problem + data + ".." + byHand}));
    EXPECT_EQ(Names(), std::vector<std::string>{"Two"});
    EXPECT_EQ(testsupport::ReadFile(dataDir() / "One" / "notes.txt"), "the user's");
    // The program's own files are gone from One, while notes.txt above is kept.
    EXPECT_FALSE(fs::exists(dataDir() / "One" / "20260101120000.jpg"));
    EXPECT_FALSE(fs::exists(dataDir() / "One" / "addhead.txt"));
    EXPECT_TRUE(fs::exists(temp_.path() / "elsewhere" / "20260101120000.jpg"));
    EXPECT_TRUE(fs::exists(temp_.path() / "20260101120000.jpg"));
}

TEST_F(DeleteCommands, DeleteAllForgetsTheQuickBarButtons) {
    {
        platform::SettingsKey bar(desktop::kQuickBarKey, true);
        bar.WriteString("0", "One");
        bar.WriteString("1", "Three");
        bar.WriteBinary("DOROZADATA", "12345678", 8);
    }
    // Deleting all with pictures kept must still empty the quick bar key (the key itself stays)
    // and remove both definition files.
    host_.answers = {true, false};
    commands_->Deleteallwebcams1Click();
    ASSERT_TRUE(platform::SettingsKey::KeyExists(desktop::kQuickBarKey));
    EXPECT_TRUE(platform::SettingsKey(desktop::kQuickBarKey, false).ValueNames().empty());
    EXPECT_FALSE(fs::exists(dataDir() / engine::kWebcamsDef));
    EXPECT_FALSE(fs::exists(dataDir() / engine::kWebcams1Def));
}

// Deleting One leaves the quick bar's entry for Two as it was.
TEST_F(DeleteCommands, DeleteSelectedLeavesTheQuickBarStoreAlone) {
    {
        platform::SettingsKey bar(desktop::kQuickBarKey, true);
        bar.WriteString("0", "Two");
    }
    host_.answers = {true, true};
    commands_->Deleteselectedwebcams1Click();
    EXPECT_EQ(platform::SettingsKey(desktop::kQuickBarKey, false).ReadString("0"), "Two");
}

}  // namespace
}  // namespace commandstest
