/*
 * Runs a QFileDialog configured from the stored properties of TMMCustomOpenDialog and copies the
 * user's answer back into them. Run builds a CheckedFileDialog and applies mode, options, filters,
 * folder, title, suffix, history and file name through Configure. It then wires the change
 * notifications and shows the dialog through show_. Only a confirmed dialog reaches TakeAnswer.
 * Filters are rebuilt from the pipe-separated text by NameFiltersOf each time they are used, so
 * the filter positions match between Configure, TakeAnswer and OnTypeChange.
 */
#include "media/qt/file_dialog.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace media {

namespace {

constexpr int kTitleMax = 79;

// A file dialog that asks before it closes on the user's confirmation.
class CheckedFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  std::function<bool(const QStringList&)> can_close;

  void accept() override {
    // The selection as the base would take it: what is typed, in the folder shown.
    if (can_close && !can_close(selectedFiles())) return;
    // Returning before this call leaves the dialog open; an unset can_close lets every
    // confirmation through.
    QFileDialog::accept();
  }
};

}  // namespace

QString TrimInitialDir(const QString& dir) {
  if (!dir.endsWith('/') && !dir.endsWith('\\')) return dir;
  // A root is a lone separator or a drive form such as "C:\". Only one separator is removed, so
  // "C:/data/" gives "C:/data" and "a//" gives "a/".
  const bool root = dir.size() == 1 || (dir.size() == 3 && dir[1] == ':');
  return root ? dir : dir.left(dir.size() - 1);
}

QStringList NameFiltersOf(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList out;
  // Stepping by two pairs each description with its pattern; a trailing description without a
  // pattern is dropped, and an empty filter yields no filters.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
    const QString& description = parts[i];
    // "Text|*.txt;;*.log" gives "Text (*.txt *.log)", because empty patterns are skipped.
    out << (description.endsWith('(' + patterns + ')') ? description : description + " (" + patterns + ')');
  }
  return out;
}

QPoint DialogPosition(const QRect& screen, const QSize& size) {
  // Integer division: on a 1920x1080 screen at the origin, a 600x400 dialog goes to (660, 226).
  return {screen.left() + (screen.width() - size.width()) / 2, screen.top() + (screen.height() - size.height()) / 3};
}

TMMCustomOpenDialog::TMMCustomOpenDialog()
    : show_([](QFileDialog& dialog) { return dialog.exec() == QDialog::Accepted; }) {}

void TMMCustomOpenDialog::Configure(QFileDialog& dialog, QFileDialog::AcceptMode mode) const {
  dialog.setAcceptMode(mode);
  // Saving ignores ofAllowMultiSelect and ofFileMustExist, so the user may always name a new file.
  if (mode == QFileDialog::AcceptSave)
    dialog.setFileMode(QFileDialog::AnyFile);
  else if (HasOption(ofAllowMultiSelect))
    dialog.setFileMode(QFileDialog::ExistingFiles);
  else
    dialog.setFileMode(HasOption(ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !HasOption(ofOverwritePrompt));
  dialog.setOption(QFileDialog::DontResolveSymlinks, HasOption(ofNoDereferenceLinks));

  const QStringList filters = NameFiltersOf(filter_);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // The index is 1-based; a value outside 1..count leaves the filter selection as Qt sets it.
    if (filter_index_ >= 1 && filter_index_ <= filters.size()) dialog.selectNameFilter(filters[filter_index_ - 1]);
  }
  if (!initial_dir_.isEmpty()) dialog.setDirectory(initial_dir_);
  if (!title_.isEmpty()) dialog.setWindowTitle(title_.left(kTitleMax));
  // This runs even for an empty extension, so no suffix is added then.
  dialog.setDefaultSuffix(default_ext_);
  if (!history_.isEmpty()) dialog.setHistory(history_);
  if (!file_name_.isEmpty()) dialog.selectFile(file_name_);

  // A dialog opened from a window is left to open centred on it, as Qt places a dialog on its
  // parent (and the main window's placement refines); only one opened from no window is put
  // across the middle of the screen, a third of the way down.
  if (parent_ == nullptr) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      // The size is settled first so the position is computed for the size the dialog will show.
      dialog.adjustSize();
      dialog.move(DialogPosition(screen->geometry(), dialog.size()));
    }
  }
}

void TMMCustomOpenDialog::TakeAnswer(const QFileDialog& dialog) {
  files_ = dialog.selectedFiles();
  // value(0) gives an empty name when nothing was selected.
  file_name_ = files_.value(0);
  const QString suffix = QFileInfo(file_name_).suffix();
  const bool different = !default_ext_.isEmpty() && suffix.compare(default_ext_, Qt::CaseInsensitive) != 0;
  // The flag is recomputed on every answer: with "txt" as default extension, "a.TXT" clears it and
  // "a.log" sets it.
  options_ = different ? options_ | ofExtensionDifferent : options_ & ~TOpenOptions(ofExtensionDifferent);
  const qsizetype index = NameFiltersOf(filter_).indexOf(dialog.selectedNameFilter());
  // A selected filter not found in the list keeps the previous index.
  if (index >= 0) filter_index_ = static_cast<int>(index) + 1;
}

bool TMMCustomOpenDialog::Run(QFileDialog::AcceptMode mode) {
  // Files are cleared first so a cancelled run leaves Files empty, while FileName, the options and
  // the filter index keep their earlier values.
  files_.clear();
  CheckedFileDialog dialog(parent_);
  Configure(dialog, mode);
  dialog.can_close = OnFileNameOK;
  if (OnSelectionChange) QObject::connect(&dialog, &QFileDialog::currentChanged, OnSelectionChange);
  if (OnFolderChange) QObject::connect(&dialog, &QFileDialog::directoryEntered, OnFolderChange);
  if (OnTypeChange) {
    QObject::connect(&dialog, &QFileDialog::filterSelected, [this](const QString& filter) {
      // A filter missing from the list reports 0.
      OnTypeChange(static_cast<int>(NameFiltersOf(filter_).indexOf(filter)) + 1);
    });
  }
  if (!show_(dialog)) return false;
  TakeAnswer(dialog);
  return true;
}

}  // namespace media
