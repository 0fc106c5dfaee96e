/*
 * Drives the webcam definition editor through its modal Execute call on two filled records and
 * checks what it shows, what it writes back and what it refuses. The records are filled with fixed
 * bytes, so a whole-record byte comparison catches any field the dialog should have passed through
 * but changed. A Values set describes one state of every control. Apply turns a Values set into
 * the record fields it stands for, ExpectShown checks the controls against it and Enter types it
 * in, and all three walk the same TextControls table. Each test's action runs once the dialog is
 * shown and ends it with a button click. The test then checks the returned flag, the records, the
 * message box texts or the files in a temporary data folder.
 */
#include "ui/editors/newwebcamdlg.h"

#include "ui/dialogs/record_text.h"
#include "ui/editors/addheadedit.h"
#include "ui/editors/catedit.h"

#include "tests/support/temp_dir.h"
#include "tests/ui/dialog_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using dialogtest::Child;
using engine::String255;
using engine::TWebcamDef1Rec;
using engine::TWebcamDefRec;

// Pairs the two records Execute takes, so one value can be filled, copied and compared as a whole.
struct Records {
    TWebcamDefRec rec1;
    TWebcamDef1Rec rec2;
};

// Records whose every byte is set, so that a field the dialog should pass through shows when
// it changes.
Records Filled() {
    Records r;
    std::memset(&r.rec1, 0x33, sizeof r.rec1);
    std::memset(&r.rec2, 0x44, sizeof r.rec2);
    // The name is set over the fill so the webcam has a readable name; the categories caption and
    // the Cam001 header-lines file in later tests rely on it.
    r.rec1.Name = "Cam001";
    return r;
}

// The record string each text control shows.
struct TextControl {
    const char* control;
    // Returns a reference into the records, so the same table serves Apply for writing and the
    // checks for reading.
    std::function<String255&(Records&)> field;
};

// Built once as a function-local static. This order is the order in which Apply writes the fields
// and ExpectShown and Enter visit the controls. The helpers below first look for a combo box of
// the entry's name, which is how ComboBox1 is reached, and otherwise fall back to a line edit.
const std::vector<TextControl>& TextControls() {
    static const std::vector<TextControl> controls = {
        {"Edit1", [](Records& r) -> String255& { return r.rec1.PictureURL; }},
        {"Edit2", [](Records& r) -> String255& { return r.rec1.Name; }},
        {"Edit11", [](Records& r) -> String255& { return r.rec2.FilePrefix; }},
        {"Edit4", [](Records& r) -> String255& { return r.rec1.Description; }},
        {"Edit10", [](Records& r) -> String255& { return r.rec2.PlaceName; }},
        {"ComboBox1", [](Records& r) -> String255& { return r.rec2.Country; }},
        {"Edit3", [](Records& r) -> String255& { return r.rec1.LinkURL; }},
        {"Edit8", [](Records& r) -> String255& { return r.rec2.WeatherURL; }},
        {"Edit9", [](Records& r) -> String255& { return r.rec2.MapURL; }},
        {"Edit7", [](Records& r) -> String255& { return r.rec1.UserName; }},
        {"Edit5", [](Records& r) -> String255& { return r.rec1.Password; }},
    };
    return controls;
}

// One state of every control, and the record values it stands for.
struct Values {
    std::string textSuffix;  // appended to each text control's own name (Windows-1252)
    // Shown in Edit6 as its decimal text.
    int refresh;
    // ifModifiedSince is stored inverted in HeadCheck, and live chooses WebcamType 2 over 1.
    bool noCheck, ifModifiedSince, live, enabled, login;
    // Stored as given in SaveMode; Enter also puts it in SpinEdit1, but only when it lies in 1 to
    // 253.
    std::uint8_t saveMode;
    // Name of the radio button that must be checked for saveMode, and the one Enter checks.
    const char* saveRadio;
};

// Example: for Edit11 with the suffix " b" and one more byte, the name becomes Editxx and is
// followed by the suffix. Several controls can share a text this way, since Edit1 and Edit2 both
// become Editx.
std::string TextOf(const TextControl& c, const Values& v) {
    // Digits are refused in the prefix, so the controls' names are spelled without them.
    std::string name = c.control;
    std::replace_if(name.begin(), name.end(), [](char ch) { return ch >= '0' && ch <= '9'; }, 'x');
    return name + v.textSuffix;
}

// Takes the records by value and returns a changed copy, so callers keep the original for
// comparison. With set a from the first test, Refresh becomes 45, NoCheck 1, HeadCheck 0,
// WebcamType 2, Enabled 1, SendLogin 0 and SaveMode 253.
Records Apply(Records r, const Values& v) {
    // Each field gets the same text that the matching control must show once ui::FromRecord has
    // converted it.
    for (const TextControl& c : TextControls()) c.field(r).assign(TextOf(c, v));
    r.rec1.Refresh = v.refresh;
    r.rec2.NoCheck = v.noCheck ? 1 : 0;
    // Inverted: a ticked if-modified-since box is stored as HeadCheck 0.
    r.rec1.HeadCheck = v.ifModifiedSince ? 0 : 1;
    r.rec1.WebcamType = v.live ? 2 : 1;
    r.rec1.Enabled = v.enabled ? 1 : 0;
    r.rec1.SendLogin = v.login ? 1 : 0;
    r.rec1.SaveMode = v.saveMode;
    return r;
}

QString ControlText(QWidget& d, const char* name) {
    if (auto* combo = d.findChild<QComboBox*>(QString::fromLatin1(name))) return combo->currentText();
    return Child<QLineEdit>(d, name).text();
}

// Beyond the values themselves, also checks that Edit6 is enabled only while live is unticked.
void ExpectShown(QWidget& d, const Values& v) {
    for (const TextControl& c : TextControls())
        EXPECT_EQ(ControlText(d, c.control), ui::FromRecord(TextOf(c, v))) << c.control;
    EXPECT_EQ(Child<QLineEdit>(d, "Edit6").text(), QString::number(v.refresh));
    EXPECT_EQ(Child<QCheckBox>(d, "CheckBox3").isChecked(), v.noCheck);
    EXPECT_EQ(Child<QCheckBox>(d, "CheckBox5").isChecked(), v.ifModifiedSince);
    EXPECT_EQ(Child<QCheckBox>(d, "CheckBox4").isChecked(), v.live);
    EXPECT_EQ(Child<QLineEdit>(d, "Edit6").isEnabled(), !v.live);
    EXPECT_EQ(Child<QCheckBox>(d, "CheckBox1").isChecked(), v.enabled);
    EXPECT_EQ(Child<QCheckBox>(d, "CheckBox2").isChecked(), v.login);
    EXPECT_TRUE(Child<QRadioButton>(d, v.saveRadio).isChecked());
}

// Sets every control as a user would leave it. A combo box gets edit text rather than an item
// index, so a value outside its list can still be entered.
void Enter(QWidget& d, const Values& v) {
    for (const TextControl& c : TextControls()) {
        const QString text = ui::FromRecord(TextOf(c, v));
        if (auto* combo = d.findChild<QComboBox*>(QString::fromLatin1(c.control))) {
            combo->setEditText(text);
        } else {
            Child<QLineEdit>(d, c.control).setText(text);
        }
    }
    Child<QLineEdit>(d, "Edit6").setText(QString::number(v.refresh));
    Child<QCheckBox>(d, "CheckBox3").setChecked(v.noCheck);
    Child<QCheckBox>(d, "CheckBox5").setChecked(v.ifModifiedSince);
    Child<QCheckBox>(d, "CheckBox4").setChecked(v.live);
    Child<QCheckBox>(d, "CheckBox1").setChecked(v.enabled);
    Child<QCheckBox>(d, "CheckBox2").setChecked(v.login);
    // Only the wanted radio is set; radio buttons' auto-exclusivity unchecks the others.
    Child<QRadioButton>(d, v.saveRadio).setChecked(true);
    // A mode outside 1 to 253 leaves SpinEdit1 alone, which is the dialog's own rule that only a
    // skip count fills the spin box.
    if (v.saveMode >= 1 && v.saveMode <= 253) Child<QSpinBox>(d, "SpinEdit1").setValue(v.saveMode);
}

class TnewwebcamdlgTest : public ::testing::Test {
protected:
    // Runs the editor on records, doing action while it shows; returns Execute's result.
    bool Run(Records& r, bool isNew, const std::function<void(QWidget&)>& action, ui::HeaderLines* lines = nullptr) {
        ui::Tnewwebcamdlg& dialog = ui::newwebcamdlg();
        dialogtest::WhenShown(dialog, [&] { action(dialog); });
        // data_ is the folder in which the dialog looks for each webcam's folder, which is why
        // MakeFolder creates its folders there.
        return dialog.Execute(r.rec1, r.rec2, isNew, data_, lines);
    }
    void MakeFolder(const std::string& name) { std::filesystem::create_directories(data_ + name); }

    testsupport::TempDir temp_;
    // temp_ is declared first, so it is constructed before this initializer reads its folder.
    std::string data_ = temp_.folder();
};

TEST_F(TnewwebcamdlgTest, EveryControlShowsItsFieldAndWritesItBack) {
    // The two sets differ in every field. Each suffix carries a byte above ASCII to exercise the
    // record encoding, and 253 and 254 select different radios.
    const Values a{"-caf\xE9", 45, true, true, true, true, false, 253, "RadioButton3"};
    const Values b{" b\xE8s", 120, false, false, false, false, true, 254, "RadioButton4"};
    // Runs in both directions so that each set is checked both as shown and as written.
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        SCOPED_TRACE(from.textSuffix);
        const Records given = Apply(Filled(), from);
        Records r = given;
        ASSERT_TRUE(Run(r, false, [&](QWidget& d) {
            EXPECT_EQ(d.windowTitle(), "Editer WebCam");
            ExpectShown(d, from);
            // One screenshot is enough, taken on the pass that starts live.
            if (from.live) dialogtest::SaveScreenshot(d, "newwebcamdlg");
            Enter(d, to);
            dialogtest::Click(d, "OKBtn");
        }));
        // Every other byte, in both records, is as it was given.
        const Records want = Apply(given, to);
        EXPECT_TRUE(dialogtest::SameBytes(r.rec1, want.rec1));
        EXPECT_TRUE(dialogtest::SameBytes(r.rec2, want.rec2));
    }
}

TEST_F(TnewwebcamdlgTest, CancelChangesNothingAndANewWebcamHasItsCaption) {
    const Records given = Filled();
    Records r = given;
    // Cancel returns false, and even though controls were edited both records stay byte for byte
    // as given; isNew only changes the caption here.
    EXPECT_FALSE(Run(r, true, [](QWidget& d) {
        EXPECT_EQ(d.windowTitle(), "Créer une nouvelle webcam");
        // The control that has the focus once the window is active.
        EXPECT_EQ(d.focusWidget(), &Child<QLineEdit>(d, "Edit1"));
        Child<QLineEdit>(d, "Edit4").setText("changed");
        Child<QCheckBox>(d, "CheckBox1").setChecked(false);
        dialogtest::Click(d, "CancelBtn");
    }));
    EXPECT_TRUE(dialogtest::SameBytes(r.rec1, given.rec1));
    EXPECT_TRUE(dialogtest::SameBytes(r.rec2, given.rec2));
}

TEST_F(TnewwebcamdlgTest, SavingModesShowTheirRadioAndOnlyASkipCountSetsTheSpinEdit) {
    struct Case {
        std::uint8_t mode;
        const char* radio;
        int spin;
    };
    // Modes 1 to 253 are skip counts, shown in SpinEdit1 under RadioButton3. Modes 0, 254 and 255
    // each have their own radio and leave the spin box as it was.
    const std::vector<Case> cases = {{253, "RadioButton3", 253}, {1, "RadioButton3", 1}, {0, "RadioButton1", 9},
                                     {254, "RadioButton4", 9},   {255, "RadioButton2", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Records before = Filled();
        before.rec1.SaveMode = 9;
        // Because the dialog is reused, this cancelled run with SaveMode 9 leaves SpinEdit1 at 9.
        // The expected 9 in the later cases therefore proves that their modes never touch it.
        Run(before, false, [](QWidget& d) { dialogtest::Click(d, "CancelBtn"); });
        Records r = Filled();
        r.rec1.SaveMode = c.mode;
        ASSERT_TRUE(Run(r, false, [&](QWidget& d) {
            EXPECT_TRUE(Child<QRadioButton>(d, c.radio).isChecked());
            EXPECT_EQ(Child<QSpinBox>(d, "SpinEdit1").value(), c.spin);
            dialogtest::Click(d, "OKBtn");
        }));
        // OK writes the mode back unchanged, whichever radio stood for it.
        EXPECT_EQ(r.rec1.SaveMode, c.mode);
    }
}

TEST_F(TnewwebcamdlgTest, TheNameIsShownTrimmedAndStoredAsTyped) {
    Records r = Filled();
    // Leading and trailing whitespace, including a tab, around an inner space.
    r.rec1.Name = " \tCam 7  ";
    MakeFolder(" \tCam 7  ");
    ASSERT_TRUE(Run(r, false, [](QWidget& d) {
        EXPECT_EQ(Child<QLineEdit>(d, "Edit2").text(), "Cam 7");
        Child<QLineEdit>(d, "Edit2").setText("  Cam 8");
        dialogtest::Click(d, "OKBtn");
    }));
    // Only the display is trimmed; the leading spaces the user typed reach the record.
    EXPECT_EQ(r.rec1.Name.str(), "  Cam 8");
}

TEST_F(TnewwebcamdlgTest, OkRefusesATakenOrUnsafeNameAndStaysOpen) {
    MakeFolder("Cam001");
    MakeFolder("Cam002");
    MakeFolder("Café");  // folders are named in UTF-8
    std::string longName, fittingName;
    // 255 two-byte characters make 510 bytes in UTF-8 and are refused as too long; 127 of them
    // make 254 bytes and are accepted.
    for (int i = 0; i < 255; ++i) longName += "é";
    for (int i = 0; i < 127; ++i) fittingName += "é";
    const std::string longRefusal = "Impossible de créer une webcam appelée \"" + longName +
                                    "\" - Ce nom est trop long pour un nom de répertoire.";
    struct Case {
        const char* name;
        bool isNew;
        const char* typed;
        const char* message;  // nullptr: accepted at once
    };
    const std::vector<Case> cases = {
        {"editing without a rename never checks the folder", false, "Cam001", nullptr},
        {"a new webcam on an existing folder", true, "Cam001",
         "Impossible de créer une webcam appelée \"Cam001\" - Cet élément est déjà existant."},
        {"a rename onto an existing folder", false, "Cam002",
         "Impossible de changer le nom en \"Cam002\" - Cet élément est déjà existant."},
        {"a new webcam on an existing folder with an accent", true, "Café",
         "Impossible de créer une webcam appelée \"Café\" - Cet élément est déjà existant."},
        {"a rename onto an existing folder with an accent", false, "Café",
         "Impossible de changer le nom en \"Café\" - Cet élément est déjà existant."},
        {"a new name with an accent and no folder yet", true, "Crêpe", nullptr},
        {"a rename to a path", false, "../Cam001",
         "Impossible de changer le nom en \"../Cam001\" - Ce nom ne peut pas servir de nom de répertoire."},
        {"a new webcam called ..", true, "..",
         "Impossible de créer une webcam appelée \"..\" - Ce nom ne peut pas servir de nom de répertoire."},
        {"an empty name", true, "",
         "Impossible de créer une webcam appelée \"\" - Ce nom ne peut pas servir de nom de répertoire."},
        {"a backslash", false, "a\\b",
         "Impossible de changer le nom en \"a\\b\" - Ce nom ne peut pas servir de nom de répertoire."},
        // The temporary of the definition files' rewrite, and the other files of the folder.
        {"a new webcam named as the rewrite's temporary", true, "webcams.def_",
         "Impossible de créer une webcam appelée \"webcams.def_\" - Ce nom est celui d'un fichier du programme."},
        {"a rename to the second file's temporary, in capitals", false, "WEBCAMS1.DEF_",
         "Impossible de changer le nom en \"WEBCAMS1.DEF_\" - Ce nom est celui d'un fichier du programme."},
        {"a new webcam named as the error log", true, "errors.txt",
         "Impossible de créer une webcam appelée \"errors.txt\" - Ce nom est celui d'un fichier du programme."},
        {"a name of 255 characters, 510 bytes in UTF-8", true, longName.c_str(), longRefusal.c_str()},
        {"a name of 127 accented characters fits", true, fittingName.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Records r = Filled();
        dialogtest::MessageBoxAnswerer answerer;
        // ASSERT_TRUE holds in every case, because each case ends with an accepted OK: a refused
        // name is replaced by Cam003, which has no folder.
        ASSERT_TRUE(Run(r, c.isNew, [&](QWidget& d) {
            Child<QLineEdit>(d, "Edit2").setText(QString::fromUtf8(c.typed));
            dialogtest::Click(d, "OKBtn");
            // An accepted name has already closed the dialog with the first click.
            if (!c.message) return;
            // A refusal leaves the window open for another try.
            EXPECT_TRUE(d.isVisible());
            Child<QLineEdit>(d, "Edit2").setText("Cam003");
            dialogtest::Click(d, "OKBtn");
        }));
        // Exactly one message for each refused case, and none for an accepted one.
        EXPECT_EQ(answerer.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        // The name is read back through FromRecord so that text typed in UTF-8 is compared after
        // the record's encoding round trip.
        EXPECT_EQ(ui::FromRecord(r.rec1.Name.view()), QString::fromUtf8(c.message ? "Cam003" : c.typed));
    }
}

TEST_F(TnewwebcamdlgTest, ARefreshThatIsNoWholeNumberKeepsItsValue) {
    struct Case {
        const char* typed;
        std::int32_t want;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"soixante", 60, "soixanten'est pas un nombre"},
        {"99999999999", 60, "99999999999n'est pas un nombre"},
        {"-5", 0, nullptr},
        {" 90 ", 90, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Records r = Filled();
        // 60 is the value a refused entry must leave in place.
        r.rec1.Refresh = 60;
        dialogtest::MessageBoxAnswerer answerer;
        ASSERT_TRUE(Run(r, false, [&](QWidget& d) {
            Child<QLineEdit>(d, "Edit6").setText(c.typed);
            // A second field proves the rest of the record is written even when the refresh entry
            // is refused.
            Child<QLineEdit>(d, "Edit4").setText("written anyway");
            dialogtest::Click(d, "OKBtn");
            // The message box comes only after Execute returns, so none has been recorded yet
            // inside the action.
            EXPECT_TRUE(answerer.texts().isEmpty());  // only after the dialog closed
        }));
        EXPECT_EQ(r.rec1.Refresh, c.want);
        EXPECT_EQ(r.rec1.Description.str(), "written anyway");
        EXPECT_EQ(answerer.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    }
}

TEST_F(TnewwebcamdlgTest, VideoLiveDisablesTheRefreshAndHeaderChecks) {
    Records r = Filled();
    // Starts not live, so the loop first ticks the box and then clears it.
    r.rec1.WebcamType = 1;
    ASSERT_TRUE(Run(r, false, [](QWidget& d) {
        const std::vector<const char*> dependents = {"Edit6", "RefreshLabel", "SecondsLabel", "CheckBox3", "CheckBox5"};
        for (bool live : {true, false}) {
            Child<QCheckBox>(d, "CheckBox4").setChecked(live);
            // Both labels and both header checks follow the same enabled rule as Edit6.
            for (const char* name : dependents) EXPECT_EQ(Child<QWidget>(d, name).isEnabled(), !live) << name;
        }
        dialogtest::Click(d, "OKBtn");
    }));
}

TEST_F(TnewwebcamdlgTest, DigitsInTheFilePrefixAreRefusedAsTheyAreTyped) {
    Records r = Filled();
    dialogtest::MessageBoxAnswerer answerer;
    ASSERT_TRUE(Run(r, false, [](QWidget& d) {
        auto& prefix = Child<QLineEdit>(d, "Edit11");
        for (const char* typed : {"cam", "cam2"}) {
            prefix.setText(typed);
            // setText alone does not emit textEdited, so the signal is sent by hand to run the
            // dialog's check as typing would.
            emit prefix.textEdited(prefix.text());
        }
        // cam passed untouched; cam2 emptied the field and raised the only message.
        EXPECT_EQ(prefix.text(), "");
        prefix.setText("nord");
        emit prefix.textEdited(prefix.text());
        dialogtest::Click(d, "OKBtn");
    }));
    EXPECT_EQ(answerer.texts(), QStringList{"Désolé vous ne pouvez mettre de nombres dans ce champs."});
    EXPECT_EQ(r.rec2.FilePrefix.str(), "nord");
}

TEST_F(TnewwebcamdlgTest, TheCountryListIsOfferedAndFreeTextKept) {
    Records r = Filled();
    r.rec2.Country = "Atlantide";
    ASSERT_TRUE(Run(r, false, [](QWidget& d) {
        auto& combo = Child<QComboBox>(d, "ComboBox1");
        // 231 entries, with USA at both 0 and 3; index 73 is France, as the stored result shows.
        ASSERT_EQ(combo.count(), 231);
        EXPECT_EQ(combo.itemText(0), "USA");
        EXPECT_EQ(combo.itemText(3), "USA");
        EXPECT_EQ(combo.itemText(113), "Coree, Du sud");
        EXPECT_EQ(combo.itemText(230), "Vietnam");
        // A country that is not in the list stays as the edit text.
        EXPECT_EQ(combo.currentText(), "Atlantide");
        combo.setCurrentIndex(73);
        dialogtest::Click(d, "OKBtn");
    }));
    EXPECT_EQ(r.rec2.Country.str(), "France");
}

TEST_F(TnewwebcamdlgTest, CategoriesReachTheRecordOnlyOnOk) {
    for (const char* button : {"CancelBtn", "OKBtn"}) {
        SCOPED_TRACE(button);
        Records r = Filled();
        // Categories start at 0 so that the effect of IncAllBtn shows.
        std::fill(std::begin(r.rec1.Categories), std::end(r.rec1.Categories), 0);
        const bool ok = std::string(button) == "OKBtn";
        // Cancel must return false and OK true, so the expected flag doubles as the button's
        // result.
        EXPECT_EQ(Run(r, false, [&](QWidget& d) {
            ui::Tcatedit& categories = ui::catedit();
            dialogtest::WhenShown(categories, [&] {
                // The caption joins the text directly to the name Cam001 set by Filled.
                EXPECT_EQ(categories.windowTitle(), "Catégorie webcam pourCam001");
                dialogtest::Click(categories, "IncAllBtn");
                dialogtest::Click(categories, "OKBtn");
            });
            // Button1 opens the categories editor, which includes all categories and accepts. The
            // webcam editor's own button then decides whether that choice reaches the record.
            dialogtest::Click(d, "Button1");
            dialogtest::Click(d, button);
        }), ok);
        // Index 0 is not checked; the used categories run from 1 to kCategoryNamesUsed.
        for (int k = 1; k <= engine::kCategoryNamesUsed; ++k) ASSERT_EQ(r.rec1.Categories[k], ok ? 1 : 0) << k;
    }
}

// Runs "Avancée..." from the editor: checks the lines it shows, then types lines (nullptr:
// cancels it).
void Advanced(QWidget& editor, const QString& shown, const char* typed) {
    // Registered before Button2 is clicked, so that it runs once the lines editor shows.
    ui::Taddheadedit& lines = ui::addheadedit();
    dialogtest::WhenShown(lines, [&] {
        auto& box = Child<QPlainTextEdit>(lines, "RichEdit1");
        // The text is shown without the file's trailing line ending, as the CRLF of the Cam001
        // file shows.
        EXPECT_EQ(box.toPlainText(), shown);
        if (!typed) {
            dialogtest::Click(lines, "CancelBtn");
            return;
        }
        box.setPlainText(QString::fromUtf8(typed));
        dialogtest::Click(lines, "OKBtn");
    });
    dialogtest::Click(editor, "Button2");
}

TEST_F(TnewwebcamdlgTest, RequestLinesAreKeptInTheDialogAndNoFileIsWritten) {
    testsupport::WriteFile(data_ + "Cam001/addhead.txt", "Cookie: a=1\r\n");
    testsupport::WriteFile(data_ + "Other/addhead.txt", "Cookie: other\n");
    struct Case {
        const char* name;
        bool isNew;
        std::function<void(QWidget&)> action;
        // std::nullopt means the dialog reports nothing to store; otherwise these are the lines
        // for the caller to write.
        ui::HeaderLines want;
    };
    const auto typeName = [](QWidget& d, const char* name) { Child<QLineEdit>(d, "Edit2").setText(name); };
    const std::vector<Case> cases = {
        {"not opened: nothing to store", false, [](QWidget&) {}, std::nullopt},
        {"cancelled: nothing to store", false, [](QWidget& d) { Advanced(d, "Cookie: a=1", nullptr); },
         std::nullopt},
        {"an edited webcam starts from its own file, whatever name is typed", false,
         [&](QWidget& d) {
             typeName(d, "Other2");
             Advanced(d, "Cookie: a=1", "Cookie: b=2\nX-Test: 1");
             // The second opening shows the lines typed in the first one, not the file's contents.
             Advanced(d, "Cookie: b=2\nX-Test: 1", "Cookie: b=3");  // the kept lines come back
         },
         std::vector<std::string>{"Cookie: b=3"}},
        {"a new webcam starts empty even under another webcam's name", true,
         [&](QWidget& d) {
             typeName(d, "Other");
             // Typed as UTF-8, the line comes back in the one-byte form the record text uses.
             Advanced(d, "", "X-New: caf\u00e9");
             typeName(d, "Fresh");
         },
         std::vector<std::string>{"X-New: caf\xE9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Records r = Filled();
        // Starts stale so that each case proves Execute overwrites it, even with nullopt.
        ui::HeaderLines lines = std::vector<std::string>{"stale"};
        ASSERT_TRUE(Run(
            r, c.isNew,
            [&](QWidget& d) {
                c.action(d);
                dialogtest::Click(d, "OKBtn");
            },
            &lines));
        EXPECT_EQ(lines, c.want);
        // Execute only hands the lines back: neither file changes, and no folder is created for a
        // typed name.
        EXPECT_EQ(testsupport::ReadFile(data_ + "Cam001/addhead.txt"), "Cookie: a=1\r\n");
        EXPECT_EQ(testsupport::ReadFile(data_ + "Other/addhead.txt"), "Cookie: other\n");
        EXPECT_FALSE(std::filesystem::exists(data_ + "Other2"));
        EXPECT_FALSE(std::filesystem::exists(data_ + "Fresh"));
    }
}

}  // namespace
