#pragma once
// "Ajout additionnel d'en-tête HTTP": the extra request lines of a webcam, which its folder
// keeps in "addhead.txt" and every request of the webcam sends. Only sendable header lines
// ("name: value", inet::IsSendableHeaderLine) are taken: OK with any other line shows why and
// keeps the dialog open.

#include <QDialog>

#include <string>
#include <string_view>
#include <vector>

class QPlainTextEdit;

namespace ui {

inline constexpr const char* kAddHeadFile = "addhead.txt";

class Taddheadedit : public QDialog {
    Q_OBJECT
public:
    explicit Taddheadedit(QWidget* parent = nullptr);

    // Shows lines (Windows-1252) modally; on OK replaces them by the box's lines and returns
    // true. Blank lines are left out: sent in a request they would end its header early.
    bool Execute(std::vector<std::string>& lines);

public slots:
    // Closes with OK only when every line that is not blank is a sendable header line and
    // there are not too many; otherwise tells which line or how many, and stays open.
    void accept() override;

private slots:
    void Button1Click();  // "Effacer"

private:
    // The box's lines that are not blank, in Windows-1252.
    std::vector<std::string> TypedLines() const;

    QPlainTextEdit* RichEdit1;
};

Taddheadedit& addheadedit();

// dataFolder + name + "/addhead.txt", the request-lines file of the webcam called name (record
// bytes); empty when the name is not a safe folder name.
std::string AddHeadPath(const std::string& dataFolder, std::string_view name);

// The lines of a request-lines file; none when it is missing or cannot be read.
std::vector<std::string> LoadHeaderLines(const std::string& path);

// Writes the lines, each ended by LF. On failure shows "Une erreur a été rencontrée lors de la
// création du fichier :" directly followed by the file name, and returns false.
bool SaveHeaderLines(QWidget* parent, const std::string& path, const std::vector<std::string>& lines);

}  // namespace ui
