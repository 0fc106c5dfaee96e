// The "Disque" page of the main window around the deferred load of the webcams: a page opened
// in the first second, before the load, lists the first webcam's pictures and makes their
// thumbnails when its box asks for them, as a page opened afterwards does.
#include <gtest/gtest.h>

#include <QTabWidget>

#include <ctime>
#include <filesystem>

#include "engine/regconfig.h"
#include "tests/engine/jpeg_test_pictures.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/dialog_test_support.h"
#include "tests/ui/mainform_fixture.h"
#include "tests/ui/whole_program_fixture.h"
#include "ui/disk/disk_page.h"

namespace {

namespace fs = std::filesystem;

class DiskPageAtStart : public mainformtest::MainWindowTest {};

TEST_F(DiskPageAtStart, APageOpenedBeforeTheLoadMakesTheThumbnailsItsBoxAsksFor) {
    const struct {
        bool box;  // "Afficher les vignettes", as stored
        bool thumbnails;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        WriteThreeWebcams();
        const fs::path folder = dataDir() / "Cam1";
        fs::remove_all(folder);  // one picture a case
        fs::create_directories(folder);
        testsupport::WriteFile(folder / wholeprogram::SavedPictureName(std::time(nullptr) - 60),
                               testpictures::SquaresPicture(4));
        {
            engine::tregconfig store;
            engine::TDiskManRec diskman{};
            store.ReadDiskMan(diskman);
            diskman.AutoLoad = c.box ? 1 : 0;
            store.WriteDiskMan(diskman);
        }
        ui::Tsupamain& form = FormWithIdleManager();
        form.StartUp();
        ASSERT_TRUE(dialogtest::ShowExposed(form));
        auto& pages = dialogtest::Child<QTabWidget>(form, "PageControl2");
        pages.setCurrentIndex(1);  // "Disque", clicked before the load's tick
        form.Timer3Timer();
        const ui::tdiskthumbmanager& browser = form.Disk().DiskThumbs();
        ASSERT_EQ(browser.Count(), 1) << "box " << c.box;
        EXPECT_EQ(browser.ShowThumbnails(), c.thumbnails) << "box " << c.box;
        EXPECT_EQ(browser.Thumbnail(1) != nullptr, c.thumbnails) << "box " << c.box;
        form_.reset();
    }
}

}  // namespace
