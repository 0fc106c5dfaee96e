/*
 * Tests the dialog that edits a webcam's extra HTTP header lines and the helpers that keep those
 * lines in a per-webcam file. Each dialog case schedules its typing and clicks with WhenShown
 * before Execute, which blocks until the dialog closes, returns whether OK closed it, and writes
 * the box's lines back only then. Refusals are checked through MessageBoxAnswerer, which collects
 * the texts of the messages shown. The file test covers building the path, loading, saving and the
 * message shown when writing fails.
 */
#include "ui/editors/addheadedit.h"

#include "inet/extra_header_line.h"

#include "tests/support/temp_dir.h"
#include "tests/ui/dialog_test_support.h"

#include <QPlainTextEdit>

namespace {

using dialogtest::Child;
using Lines = std::vector<std::string>;

TEST(Taddheadedit, ShowsTheLinesAndGivesBackTheBoxWithoutBlankLines) {
    struct Case {
        const char* name;
        const char* typed;  // nullptr: the box is left as shown
        bool clear;
        const char* button;
        bool result;
        Lines want;
    };
    // The single byte \xE9 must appear in the box as é.
    const Lines given = {"Cookie: id=caf\xE9", "X-Test: 1"};
    const std::vector<Case> cases = {
        {"OK keeps the lines", nullptr, false, "OKBtn", true, given},
        {"typed lines; blank ones would end the request header", "Cookie: a=1\n\n   \nReferer: http://x/\n", false,
         "OKBtn", true, {"Cookie: a=1", "Referer: http://x/"}},
        {"Effacer empties the box", nullptr, true, "OKBtn", true, {}},
        {"Annuler keeps the lines given", "Cookie: b=2", false, "CancelBtn", false, given},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines lines = given;
        // The same dialog is reused for every case, so seeing the given lines again each time
        // shows that Execute refills the box.
        ui::Taddheadedit& dialog = ui::addheadedit();
        dialogtest::WhenShown(dialog, [&] {
            EXPECT_EQ(dialog.windowTitle(), "Ajout additionnel d'en-tête HTTP");
            auto& box = Child<QPlainTextEdit>(dialog, "RichEdit1");
            EXPECT_EQ(box.toPlainText(), "Cookie: id=café\nX-Test: 1");
            dialogtest::SaveScreenshot(dialog, "addheadedit");
            if (c.typed) box.setPlainText(QString::fromUtf8(c.typed));
            // Button1 is the Effacer button, which empties the box before OK.
            if (c.clear) dialogtest::Click(dialog, "Button1");
            dialogtest::Click(dialog, c.button);
        });
        EXPECT_EQ(dialog.Execute(lines), c.result);
        EXPECT_EQ(lines, c.want);
    }
}

// OK with a line that is no sendable header line, or with too many lines, tells why and keeps
// the dialog open with the text as typed; the lines given stay as they were until an OK passes.
TEST(Taddheadedit, RefusesLinesThatCannotBeSent) {
    const QString tooMany = [] {
        QStringList lines;
        // With i running from 0 to the limit inclusive, this makes one line more than allowed.
        for (std::size_t i = 0; i <= inet::kMaxExtraHeaderLines; ++i) lines << QStringLiteral("X-%1: v").arg(i);
        return lines.join(QLatin1Char('\n'));
    }();
    const struct {
        QString typed, message;
    } cases[] = {
        {QStringLiteral("Cookie: a=1\nsans deux-points"), QStringLiteral("\nsans deux-points\n")},
        {QStringLiteral(" Cookie: a=1"), QStringLiteral("\n Cookie: a=1\n")},
        {QStringLiteral("X-Tab: un\tdeux"), QStringLiteral("\nX-Tab: un\tdeux\n")},
        {QStringLiteral("X-Long: ") + QString(static_cast<int>(inet::kMaxExtraHeaderLineBytes), QLatin1Char('x')),
         QStringLiteral("1000 caractères au plus")},
        {tooMany, QStringLiteral("Trop de lignes d'en-tête : 50 au plus.")},
    };
    ui::Taddheadedit& dialog = ui::addheadedit();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.left(40).toStdString());
        Lines lines = {"X-Given: 1"};
        // A fresh answerer per case, so texts holds only this case's single refusal, the second OK
        // being accepted.
        dialogtest::MessageBoxAnswerer answerer;
        dialogtest::WhenShown(dialog, [&] {
            auto& box = Child<QPlainTextEdit>(dialog, "RichEdit1");
            box.setPlainText(c.typed);
            dialogtest::Click(dialog, "OKBtn");
            // A refused OK leaves the dialog open with the text untouched; a valid line is then
            // typed so the second OK closes it.
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(box.toPlainText(), c.typed);
            box.setPlainText(QStringLiteral("X-Fixed: 2"));
            dialogtest::Click(dialog, "OKBtn");
        });
        EXPECT_TRUE(dialog.Execute(lines));
        EXPECT_EQ(lines, Lines{"X-Fixed: 2"});
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_TRUE(answerer.texts()[0].contains(c.message)) << answerer.texts()[0].toStdString();
    }
}

TEST(HeaderLinesFile, LoadsSavesAndReportsAFileItCannotWrite) {
    testsupport::TempDir temp;
    const std::string data = temp.folder();
    // Names that are ".." or contain a slash give an empty path rather than one outside the data
    // folder.
    EXPECT_EQ(ui::AddHeadPath(data, "Cam001"), data + "Cam001/addhead.txt");
    EXPECT_EQ(ui::AddHeadPath(data, ".."), "");
    EXPECT_EQ(ui::AddHeadPath(data, "a/b"), "");
    EXPECT_TRUE(ui::LoadHeaderLines(data + "Cam001/addhead.txt").empty());
    // A missing file and an empty path both load as no lines.
    EXPECT_TRUE(ui::LoadHeaderLines("").empty());

    testsupport::WriteFile(data + "Cam001/addhead.txt", "Cookie: a=1\r\nX-A: 2\r\n");
    // CRLF endings are stripped on load.
    EXPECT_EQ(ui::LoadHeaderLines(data + "Cam001/addhead.txt"), (Lines{"Cookie: a=1", "X-A: 2"}));
    EXPECT_TRUE(ui::SaveHeaderLines(nullptr, data + "Cam001/addhead.txt", {"Cookie: b=\xE9"}));
    // Saving writes the bytes unchanged, each line ending in LF.
    EXPECT_EQ(testsupport::ReadFile(data + "Cam001/addhead.txt"), "Cookie: b=\xE9\n");

    dialogtest::MessageBoxAnswerer answerer;
    const std::string missing = data + "NoSuchFolder/addhead.txt";
    // The folder is not created, so saving fails, returns false and shows one message with the
    // path appended.
    EXPECT_FALSE(ui::SaveHeaderLines(nullptr, missing, {"X: 1"}));
    const std::string message = "Une erreur a été rencontrée lors de la création du fichier :" + missing;
    EXPECT_EQ(answerer.texts(), QStringList{QString::fromStdString(message)});
}

}  // namespace
