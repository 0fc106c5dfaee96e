// Which savers may run side by side: one of a kind full screen or configuring, any number in
// daemon windows (one per screen), never the two kinds together, and a lock that cannot be
// taken counts as held.
#include "saver/saver_instance.h"

#include "tests/saver/saver_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using saver::SaverInstance;

class SaverInstanceTest : public savertest::SaverTest {};

TEST_F(SaverInstanceTest, KindsDoNotMix) {
    struct Case {
        const char* name;
        bool firstHosted, secondHosted, secondAlone;
    };
    const Case cases[] = {
        {"two full screen", false, false, false},
        {"two hosted (two screens)", true, true, true},
        {"hosted beside full screen", false, true, false},
        {"full screen beside hosted", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SaverInstance first(c.firstHosted);
        ASSERT_TRUE(first.alone());
        EXPECT_EQ(SaverInstance(c.secondHosted).alone(), c.secondAlone);
        EXPECT_TRUE(first.alone());
    }
    // One that gave way holds nothing: the next runs.
    {
        const SaverInstance full(false);
        EXPECT_FALSE(SaverInstance(true).alone());
    }
    EXPECT_TRUE(SaverInstance(false).alone());
}

// Outside a runtime folder closed to others (the fixture's is open to reading), and the error
// log says why.
TEST_F(SaverInstanceTest, LockThatCannotBeTakenCountsAsHeld) {
    for (const char* lock : {"OVLSaver", "OVLSaverHosted"}) {
        SCOPED_TRACE(lock);
        const std::filesystem::path path = platform::LockFile::PathFor(lock);
        std::filesystem::remove(path);  // left by the round before
        std::filesystem::create_directory(path);
        EXPECT_FALSE(SaverInstance(false).alone());
        EXPECT_FALSE(SaverInstance(true).alone());
        EXPECT_NE(ErrorLog().find(" - Orvello Screen Saver > Lock not taken (" + path.string() + ": "),
                  std::string::npos)
            << ErrorLog();
        EXPECT_TRUE(std::filesystem::is_directory(path));
        std::filesystem::remove(path);
    }
}

// In the user's own runtime folder, closed to others, an odd entry at a saver lock's path is
// moved aside, the error log says so, and the lock works: the saver runs once only.
TEST_F(SaverInstanceTest, OddLockFileInThePrivateFolderIsMovedAsideAndLogged) {
    std::filesystem::permissions(runtimeDir(), std::filesystem::perms(0700));
    for (const char* lock : {"OVLSaver", "OVLSaverHosted"}) {
        for (const bool hosted : {false, true}) {
            SCOPED_TRACE(std::string(lock) + (hosted ? " hosted" : " full screen"));
            const std::filesystem::path path = platform::LockFile::PathFor(lock);
            std::filesystem::remove(path);
            std::filesystem::create_symlink(temp_.path() / "elsewhere", path);
            {
                const SaverInstance first(hosted);
                EXPECT_TRUE(first.alone());
                EXPECT_EQ(SaverInstance(!hosted).alone(), false);
            }
            EXPECT_FALSE(std::filesystem::exists(temp_.path() / "elsewhere"));
            EXPECT_NE(ErrorLog().find("Lock file set right: " + path.string() + ": a symbolic link moved aside to " +
                                      path.string() + ".odd-"),
                      std::string::npos)
                << ErrorLog();
        }
    }
}

}  // namespace
