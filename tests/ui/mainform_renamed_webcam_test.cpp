// The main window once the current webcam was renamed (what "Editer la webcam sélectionnée..."
// does after Ok): the panel, the "Disque" page and Ctrl+D name its new folder at once, never the
// old one that no longer exists.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>

#include <ctime>
#include <filesystem>
#include <string>

#include "engine/webcam.h"
#include "tests/engine/jpeg_test_pictures.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/dialog_test_support.h"
#include "tests/ui/mainform_fixture.h"
#include "tests/ui/whole_program_fixture.h"

namespace {

namespace fs = std::filesystem;

using RenamedWebcam = mainformtest::StartedMainWindowTest;

TEST_F(RenamedWebcam, EveryViewNamesTheNewFolderAtOnce) {
    const std::string picture = wholeprogram::SavedPictureName(std::time(nullptr) - 600);
    testsupport::WriteFile(dataDir() / "Cam2" / picture, testpictures::SquaresPicture(1));
    ASSERT_TRUE(dialogtest::ShowExposed(*form_));
    form_->ShowWebcam(2);
    engine::twebcam& webcam = *manager_->GetWebcam(2);
    engine::TWebcamDefRec rec = webcam.Rec();
    rec.Name.assign("Garden");
    webcam.SetRecord(rec);  // the folder is renamed
    ASSERT_TRUE(fs::exists(dataDir() / "Garden" / picture));
    form_->ReapplyViewFilter(2);

    EXPECT_EQ(dialogtest::Child<QLabel>(*form_, "Label2").text(), QStringLiteral("Garden"));
    EXPECT_TRUE(dialogtest::Child<QLabel>(*form_, "Label27").text().endsWith(QStringLiteral("/Garden/")))
        << dialogtest::Child<QLabel>(*form_, "Label27").text().toStdString();
    QApplication::clipboard()->setText(QStringLiteral("avant"));
    ui::FindCommand(*form_, "CopyPictureFilenametoClipboard1")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), (dataDir() / "Garden" / picture).string());
    EXPECT_EQ(form_->CurrentWebcam(), 2);
}

}  // namespace
