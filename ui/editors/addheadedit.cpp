/*
 * A dialog that edits a webcam's extra HTTP request lines, plus the loading and saving of their
 * file. Execute shows the lines converted from record bytes, runs the dialog modally and, on OK,
 * returns the box's non-blank lines converted back. accept keeps the dialog open until every line
 * passes inet::IsSendableHeaderLine and the count is within its limit. The dialog is one shared
 * instance, reached through addheadedit().
 */
#include "ui/editors/addheadedit.h"

#include "inet/extra_header_line.h"
#include "platform/safe_name.h"
#include "ui/dialogs/dialog_controls.h"
#include "ui/dialogs/dialog_instance.h"
#include "ui/dialogs/record_text.h"
#include "ui/dialogs/showtextfile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace ui {
namespace {

constexpr int kMsgCannotCreateFile = 65177;

// A line of only whitespace counts as blank and is neither checked nor kept.
bool IsBlank(const QString& line) { return line.trimmed().isEmpty(); }

// The refused line is shown back, with the form a line must take and the byte limit.
QString BadLineText(const std::string& line) {
    return QStringLiteral("Cette ligne d'en-tête ne peut pas être envoyée :\n%1\n\nUne ligne s'écrit nom: valeur "
                          "(ex : cookie: somecookie=value), sans tabulation ni caractère de contrôle, en %2 "
                          "caractères au plus.")
        .arg(FromRecord(line))
        .arg(inet::kMaxExtraHeaderLineBytes);
}

QString TooManyLinesText() {
    return QStringLiteral("Trop de lignes d'en-tête : %1 au plus.").arg(inet::kMaxExtraHeaderLines);
}

}  // namespace

Taddheadedit::Taddheadedit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("addheadedit"));
    setWindowTitle(QStringLiteral("Ajout additionnel d'en-tête HTTP"));
    resize(360, 240);
    auto* layout = new QVBoxLayout(this);
    RichEdit1 = Named<QPlainTextEdit>(this, "RichEdit1");
    // No wrapping, so one visual row is one header line.
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(RichEdit1);
    auto* notes = new QHBoxLayout;
    auto* noteLines = new QVBoxLayout;
    noteLines->addWidget(
        new QLabel(QStringLiteral("Ces en-tête additionels sont  ajoutés à la requête HTTP "), this));
    noteLines->addWidget(new QLabel(QStringLiteral("ex : cookie: somecookie=value"), this));
    notes->addLayout(noteLines);
    notes->addStretch();
    auto* clear = Named<QPushButton>(this, "Button1", QStringLiteral("Effacer"));
    // Not auto-default, so Enter in the box area reaches OK rather than clearing the text.
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, &Taddheadedit::Button1Click);
    notes->addWidget(clear, 0, Qt::AlignBottom);
    layout->addLayout(notes);
    AddOkCancel(this, layout);
}

bool Taddheadedit::Execute(std::vector<std::string>& lines) {
    QStringList shown;
    for (const std::string& line : lines) shown << FromRecord(line);
    RichEdit1->setPlainText(shown.join(QLatin1Char('\n')));
    RichEdit1->setFocus();
    // On cancel, lines is left as it came in.
    if (exec() != QDialog::Accepted) return false;
    lines = TypedLines();
    return true;
}

std::vector<std::string> Taddheadedit::TypedLines() const {
    std::vector<std::string> lines;
    for (const QString& line : RichEdit1->toPlainText().split(QLatin1Char('\n'))) {
        if (!IsBlank(line)) lines.push_back(ToRecord(line));
    }
    return lines;
}

void Taddheadedit::accept() {
    const std::vector<std::string> lines = TypedLines();
    // The first bad line is reported; it takes precedence over the line count.
    const auto bad = std::ranges::find_if_not(lines, inet::IsSendableHeaderLine);
    if (bad != lines.end() || lines.size() > inet::kMaxExtraHeaderLines) {
        QMessageBox::warning(this, QStringLiteral("Orvello"), bad != lines.end() ? BadLineText(*bad) : TooManyLinesText());
        RichEdit1->setFocus();
        return;
    }
    QDialog::accept();
}

void Taddheadedit::Button1Click() { RichEdit1->clear(); }

Taddheadedit& addheadedit() { return DialogInstance<Taddheadedit>::Get(); }

std::string AddHeadPath(const std::string& dataFolder, std::string_view name) {
    const std::string folder = platform::SafeSubfolder(dataFolder, name);
    // An empty folder yields an empty path rather than a bare file name.
    return folder.empty() ? folder : folder + kAddHeadFile;
}

std::vector<std::string> LoadHeaderLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives empty stream iterators, so SplitLines gets an empty
    // string.
    return SplitLines({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

bool SaveHeaderLines(QWidget* parent, const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
    // Closing flushes, so the check after it also catches a failed open, write or flush.
    out.close();
    if (out) return true;
    QMessageBox::warning(parent, QStringLiteral("Orvello"),
                         Message(kMsgCannotCreateFile) + QString::fromStdString(path));
    return false;
}

}  // namespace ui
