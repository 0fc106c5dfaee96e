// The screen-saver list, favourites, selection, the changes of the selected webcams, the global
// settings and the look-ups.

#include "tests/ui/commands_fixture.h"

#include "engine/definition_files.h"
#include "tests/support/temp_dir.h"
#include "ui/commands/command_messages.h"

#include <filesystem>

namespace commandstest {
namespace {

namespace fs = std::filesystem;

// Every case starts from three webcams, One, Two and Three, none selected. Webcam(n) counts from
// 1, while StoredRecord(n) and StoredRecord2(n) count stored records from 0, so Webcam(2) is
// StoredRecord(1).
class MarkCommands : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        MakeManagerWith({"One", "Two", "Three"});
    }
};

TEST_F(MarkCommands, AddingToTheSaverListWritesTheFlagOfTheSelectedOnly) {
    commands_->Addcurrentwebcamtoscreensaverlist1Click();  // none selected: nothing, silently
    EXPECT_TRUE(host_.prompts.isEmpty());
    EXPECT_EQ(StoredRecord(0).InSaverList, 0);
    // Webcam 2 is record 1 on disk; records 0 and 2 must keep 0.
    manager_->SelectWebcam(2);
    commands_->Addcurrentwebcamtoscreensaverlist1Click();
    EXPECT_EQ(StoredRecord(0).InSaverList, 0);
    EXPECT_EQ(StoredRecord(1).InSaverList, 1);
    EXPECT_EQ(StoredRecord(2).InSaverList, 0);
}

// The list editor rewrites webcams.def; a later change of the same webcam keeps its choice.
TEST_F(MarkCommands, TheSaverListEditIsKeptAfterALaterEdit) {
    // The editor hook writes the flags of records 0 and 2 straight into the file and hands the
    // changes back. The command must then carry them into the webcams in memory, which is why
    // Webcam(1) and Webcam(3) read 1 afterwards.
    host_.editSaverList = [](const std::string& dataFolder, std::vector<ui::SaverListChange>& changes) {
        // The folder is joined to the file name without a separator, so DataFolder() ends with
        // one, as the header path in a later case also shows.
        const std::string file = dataFolder + engine::kWebcamsDef;
        changes = ui::WriteSaverListFlags(file, {{0, "http://127.0.0.1/One.jpg", true},
                                                 {2, "http://127.0.0.1/Three.jpg", true}},
                                          ui::IoErrors::Ignore);
        return true;
    };
    commands_->Screensaverwebcamlist1Click();
    EXPECT_EQ(host_.calls, QStringList{"Tslistedit " + QString::fromStdString(DataFolder())});
    EXPECT_EQ(Webcam(1).Rec().InSaverList, 1);
    EXPECT_EQ(Webcam(2).Rec().InSaverList, 0);
    EXPECT_EQ(Webcam(3).Rec().InSaverList, 1);

    // The later refresh change on webcam 1 and the category edit on webcam 3 rewrite their records
    // from memory. Had memory missed the editor's flags, InSaverList would drop back to 0 in the
    // file.
    manager_->SelectWebcam(1);
    host_.changeRefresh = [](std::int32_t& seconds, std::uint8_t&) {
        seconds = 15;
        return true;
    };
    commands_->Changerefreshrateforselectedwebcams1Click();
    host_.editCategories = [](engine::TWebcamDefRec& rec) {
        rec.Categories[3] = 1;
        return true;
    };
    // host_.current makes webcam 3 the current one, the one the category editor acts on.
    host_.current = 3;
    commands_->Editwebcamcategories1Click();
    EXPECT_EQ(StoredRecord(0).Refresh, 15);
    EXPECT_EQ(StoredRecord(0).InSaverList, 1);
    EXPECT_EQ(StoredRecord(2).Categories[3], 1);
    EXPECT_EQ(StoredRecord(2).InSaverList, 1);
}

// Webcams 1 and 3 are selected; record 1, unselected, keeps its refresh of 60.
TEST_F(MarkCommands, ChangeRefreshAndSavingOfTheSelected) {
    manager_->SelectWebcam(1);
    manager_->SelectWebcam(3);
    // A refresh of -5 is stored as 0. HeadCheck is stored as the opposite of the If-Modified-Since
    // choice: 0 gives 1, and in the next call the untouched preset 1 gives 0.
    host_.changeRefresh = [](std::int32_t& seconds, std::uint8_t& ifModifiedSince) {
        seconds = -5;
        ifModifiedSince = 0;
        return true;
    };
    commands_->Changerefreshrateforselectedwebcams1Click();
    // The dialog receives 30 and 1 as its starting values.
    EXPECT_EQ(host_.calls, QStringList{"Tchangerefresh 30 1"});  // the presets
    EXPECT_EQ(StoredRecord(0).Refresh, 0);                      // never below 0
    EXPECT_EQ(StoredRecord(0).HeadCheck, 1);
    EXPECT_EQ(StoredRecord(1).Refresh, 60);
    EXPECT_EQ(StoredRecord(2).Refresh, 0);

    host_.changeRefresh = [](std::int32_t& seconds, std::uint8_t&) {
        seconds = 20;
        return true;
    };
    commands_->Changerefreshrateforselectedwebcams1Click();
    EXPECT_EQ(StoredRecord(0).Refresh, 20);
    EXPECT_EQ(StoredRecord(0).HeadCheck, 0);  // If-Modified-Since on: no header check first

    // The save mode reaches both the file (record 0) and the in-memory record of webcam 3.
    host_.selectSave = [](int& mode) {
        mode = engine::kSaveOnMotion;
        return true;
    };
    commands_->Changesavesettingsforselectedwebcams1Click();
    EXPECT_EQ(StoredRecord(0).SaveMode, engine::kSaveOnMotion);
    EXPECT_EQ(StoredRecord(1).SaveMode, 0);
    EXPECT_EQ(Webcam(3).Rec().SaveMode, engine::kSaveOnMotion);
}

// Webcams 1 and 2 are selected. Webcam 1 is resting and running, to show that making it a
// favourite takes it out of rest while keeping it running.
TEST_F(MarkCommands, FavouritesOfTheSelected) {
    manager_->SelectWebcam(1);
    manager_->SelectWebcam(2);
    Webcam(1).FResting = true;
    manager_->StartWebcam(1);
    commands_->AddselectedwebcamstoFavorites2Click();
    EXPECT_EQ(StoredRecord2(0).Favourite, 1);
    EXPECT_EQ(StoredRecord2(1).Favourite, 1);
    EXPECT_EQ(StoredRecord2(2).Favourite, 0);
    EXPECT_FALSE(Webcam(1).FResting);
    EXPECT_TRUE(Webcam(1).FRunning);  // queued again as a favourite
    // The only call is reapplying the view filter, which the new favourites can change.
    EXPECT_EQ(host_.calls, QStringList{"ApplyViewFilter"});

    // Webcam 1 deselected, so the removal reaches record 1 alone.
    manager_->SetSelected(1, false);
    commands_->RemoveselectedwebcamsfromFavorites1Click();
    EXPECT_EQ(StoredRecord2(0).Favourite, 1);
    EXPECT_EQ(StoredRecord2(1).Favourite, 0);

    // No answer queued, so the question gets No and the favourite stays.
    commands_->ClearFavorites1Click();  // answered No
    EXPECT_EQ(StoredRecord2(0).Favourite, 1);
    host_.answers = {true};
    commands_->ClearFavorites1Click();
    EXPECT_EQ(StoredRecord2(0).Favourite, 0);
    // Both clears ask the same question; only the second, answered Yes, cleared the flag.
    EXPECT_EQ(host_.prompts, (QStringList{Asked(ui::kMsgClearFavourites), Asked(ui::kMsgClearFavourites)}));
}

// Only the webcams the view filter shows change; each one's cell is redrawn.
TEST_F(MarkCommands, SelectNoneAndInvertLeaveHiddenWebcamsAlone) {
    // Only webcams 3 and 1 get display slots, 0 and 1; webcam 2 has none and is hidden, though it
    // is selected.
    manager_->ClearDisplaySlots();
    manager_->SetDisplaySlot(3, 0);
    manager_->SetDisplaySlot(1, 1);
    manager_->SelectWebcam(1);
    manager_->SelectWebcam(2);  // hidden
    // Invert flips 1 (true to false) and 3 (false to true); the hidden 2 stays true. Select none
    // then clears 3 only.
    commands_->InvertSelection1Click();
    EXPECT_EQ((std::vector<bool>{Webcam(1).FSelected, Webcam(2).FSelected, Webcam(3).FSelected}),
              (std::vector<bool>{false, true, true}));
    commands_->SelectNone1Click();
    EXPECT_EQ((std::vector<bool>{Webcam(1).FSelected, Webcam(2).FSelected, Webcam(3).FSelected}),
              (std::vector<bool>{false, true, false}));
    // Each command redraws only the shown cells, in slot order: slot 0 (webcam 3), then slot 1
    // (webcam 1).
    EXPECT_EQ(host_.calls, (QStringList{"RedrawWebcamCell 3", "RedrawWebcamCell 1", "RedrawWebcamCell 3",
                                        "RedrawWebcamCell 1"}));
}

// One row: the on flag and the mode the dialog hands back, and the text expected in Edit3.
struct GlobalSaveCase {
    std::uint8_t on;
    std::uint8_t mode;
    const char* text;
};

TEST_F(MarkCommands, GlobalSavingIsShownInWords) {
    // With on at 0 the off text shows whatever the mode, 7 here. With on at 1, mode 0, 254 and 255
    // have their own words, and any other mode, 253 included, reads Sauter followed by the number.
    const std::vector<GlobalSaveCase> cases = {
        {0, 7, "(Eteindre)"}, {1, 0, "chaque image"}, {1, 254, "Si mouvement"},
        {1, 255, "Rien"},     {1, 7, "Sauter7"},      {1, 253, "Sauter253"},
    };
    for (const GlobalSaveCase& c : cases) {
        SCOPED_TRACE(c.text);
        host_.calls.clear();
        host_.globalSave = [&c](std::uint8_t& mode, std::uint8_t& on) {
            mode = c.mode;
            on = c.on;
            return true;
        };
        commands_->GlobalSaveControl1Click();
        // DiskMan's global fields take exactly what the dialog returned.
        EXPECT_EQ(DiskMan.GlobalSaveOn, c.on);
        EXPECT_EQ(DiskMan.GlobalSaveMode, c.mode);
        EXPECT_EQ(host_.calls, (QStringList{"TGlobalsave", QStringLiteral("Edit3 ") + c.text}));
    }
}

TEST_F(MarkCommands, SlowScanAndMotionSettingsReachTheForm) {
    // Each call toggles Extra1.SlowScanOn: 0 to 1, then back to 0.
    commands_->SlowScanInactiveWebcams1Click();
    EXPECT_EQ(Extra1.SlowScanOn, 1);
    commands_->SlowScanInactiveWebcams1Click();
    EXPECT_EQ(Extra1.SlowScanOn, 0);

    host_.current = 2;
    host_.editMotion = [](std::array<int, 6>& settings) { settings = {6, 9, 12, 0, 0, 0}; };
    commands_->MotionDetectionSettings1Click();
    EXPECT_EQ(MotionSettings, (std::array<int, 6>{6, 9, 12, 0, 0, 0}));
    // With Ctrl held, the gauge click opens the settings for the current webcam ("webcam") rather
    // than the global ones the menu item opens ("global"), and ShiftState is reset to 0
    // afterwards.
    ShiftState = ui::ssCtrl;
    commands_->MMLEDGauge5Click();
    EXPECT_EQ(ShiftState, 0);
    EXPECT_EQ(host_.calls, (QStringList{"Tmotionsettings 2 global", "gauge points 36", "Tmotionsettings 2 webcam",
                                        "gauge points 36"}));
}

TEST_F(MarkCommands, FindShowsAShownWebcamOrSaysItIsHidden) {
    // Only webcam 3 has a display slot, so choosing 2 below is refused as hidden.
    manager_->ClearDisplaySlots();
    manager_->SetDisplaySlot(3, 0);
    host_.selectWebcam = [](int& index) {
        index = 3;
        return true;
    };
    commands_->SelectWebcam1Click();
    EXPECT_EQ(host_.calls, (QStringList{"Tselectwebcam", "ShowWebcam 3", "MarkCurrentWebcam 3"}));
    host_.calls.clear();
    host_.selectWebcam = [](int& index) {
        index = 2;
        return true;
    };
    commands_->SelectWebcam1Click();
    EXPECT_EQ(host_.prompts, QStringList{Said(ui::kMsgNotInSelection)});
    host_.selectWebcam = [](int& index) {
        index = 0;  // several marked
        return true;
    };
    commands_->SelectWebcam1Click();
    // Calls accumulated since the clear: one dialog for the hidden choice, then one for index 0,
    // which reapplies the view filter instead of showing a single webcam.
    EXPECT_EQ(host_.calls, (QStringList{"Tselectwebcam", "Tselectwebcam", "ApplyViewFilter"}));
}

TEST_F(MarkCommands, OnlyAnHttpAddressOpensInTheBrowser) {
    // The first call acts on webcam One, as the opened address shows. The second, on webcam 2,
    // finds an ftp address, opens nothing and says the link is invalid.
    commands_->Refreshclick();
    auto rec = Webcam(2).Rec();
    rec.PictureURL.assign("ftp://127.0.0.1/Two.jpg");
    Webcam(2).SetRecord(rec);
    host_.current = 2;
    commands_->Refreshclick();
    EXPECT_EQ(host_.calls, QStringList{"OpenUrl http://127.0.0.1/One.jpg"});
    EXPECT_EQ(host_.prompts, QStringList{Said(ui::kMsgInvalidLink)});
}

TEST_F(MarkCommands, TheLastHeaderIsShownOrSaidToBeMissing) {
    commands_->Showlastheader1Click();
    // The header is looked up as header.txt in the webcam's folder. When the file is missing, only
    // the message naming the full path comes and no viewer opens; once it exists, the text viewer
    // opens it with a title naming the webcam.
    const QString path = QString::fromStdString(DataFolder()) + "One/header.txt";
    EXPECT_EQ(host_.prompts, QStringList{"message: Le fichier " + path + " n'existe pas"});
    EXPECT_TRUE(host_.calls.isEmpty());
    testsupport::WriteFile(dataDir() / "One" / "header.txt", "HTTP/1.0 200 OK\r\n");
    commands_->Showlastheader1Click();
    EXPECT_EQ(host_.calls, QStringList{"Tshowtextfile " + path + " | Header display - One"});
}

}  // namespace
}  // namespace commandstest
