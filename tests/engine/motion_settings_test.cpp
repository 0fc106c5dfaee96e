/*
 * Tests reading and writing the global motion settings, stored as a binary value of six 32-bit
 * integers under engine::kSettingsKey. Reads fall back field by field to cell size 4, threshold 5
 * and sensitivity 13 when the key, the value or a field is missing or invalid. Writes succeed only
 * into a key that already exists. Reads keep their result, so one test ages the store's folders
 * before each change, and per-webcam overrides replace global fields only when in range.
 */
#include "engine/motion_settings.h"

#include "engine/regconfig.h"
#include "platform/settings_store.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::TMotionSettingsRec;

class MotionSettings : public testsupport::IsolatedTest {
protected:
    // Opened with true; a test calls this alone to have the key in place before a write, which
    // without a key returns false as the first test shows.
    platform::SettingsKey Key() { return platform::SettingsKey(engine::kSettingsKey, true); }
    // Each value becomes its four native bytes, so six values make the 24-byte record the store
    // holds.
    static std::string Bytes(std::initializer_list<std::int32_t> values) {
        std::string bytes;
        for (std::int32_t v : values)
            bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
        return bytes;
    }
};

void ExpectSettings(const TMotionSettingsRec& got, int cell, int threshold, int sensitivity, const std::string& what) {
    EXPECT_EQ(got.CellSize, cell) << what;
    EXPECT_EQ(got.Threshold, threshold) << what;
    EXPECT_EQ(got.Sensitivity, sensitivity) << what;
}

TEST_F(MotionSettings, WithoutAKeyTheDefaults) {
    ExpectSettings(engine::ReadGlobalMotionSettings(), 4, 5, 13, "no key");
    EXPECT_FALSE(engine::WriteGlobalMotionSettings({8, 6, 20, {}})) << "the key is not created";
    EXPECT_FALSE(platform::SettingsKey::KeyExists(engine::kSettingsKey));
}

TEST_F(MotionSettings, StoredValuesReplaceOnlyWhatIsValid) {
    struct Case { std::string name; std::string bytes; bool asString; int cell, threshold, sensitivity; };
    // A 4-byte value still sets cell size 9 and leaves the rest default, while the 28-byte and
    // text values give all defaults; cell size 0 alone falls back, and 26, -1 and 30 are each out
    // of range.
    const Case cases[] = {
        {"whole record", Bytes({8, 6, 20, 1, 2, 3}), false, 8, 6, 20},
        {"shorter value", Bytes({9}), false, 9, 5, 13},
        {"longer value", Bytes({8, 6, 20, 1, 2, 3, 4}), false, 4, 5, 13},
        {"string value", Bytes({8, 6, 20, 1, 2, 3}), true, 4, 5, 13},
        {"cell size 0", Bytes({0, 6, 20, 0, 0, 0}), false, 4, 6, 20},
        {"out of range", Bytes({26, -1, 30, 0, 0, 0}), false, 4, 5, 13},
    };
    for (const Case& c : cases) {
        platform::SettingsKey key = Key();
        // Cleared so each case starts with no value rather than the previous case's.
        key.DeleteValue(engine::kMotionSettingsValue);
        if (c.asString)
            key.WriteString(engine::kMotionSettingsValue, c.bytes);
        else
            key.WriteBinary(engine::kMotionSettingsValue, c.bytes.data(), c.bytes.size());
        ExpectSettings(engine::ReadGlobalMotionSettings(), c.cell, c.threshold, c.sensitivity, c.name);
    }
}

TEST_F(MotionSettings, WritesTheWholeRecordIntoTheExistingKey) {
    Key();
    ASSERT_TRUE(engine::WriteGlobalMotionSettings({8, 6, 20, {7, 8, 9}}));
    const auto stored = Key().ReadBinary(engine::kMotionSettingsValue);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, Bytes({8, 6, 20, 7, 8, 9}));
    EXPECT_EQ(engine::ReadGlobalMotionSettings().Unused[2], 9);
}

// Every new picture asks for the global settings; they are kept while the folders of the store
// stand as they were, so each step below settles those folders first (times an hour back, as
// on a machine where nobody touched them) and then changes the store: the next read must see
// the change however little time passed.
TEST_F(MotionSettings, KeptSettingsNeverHideAChangeOfTheStore) {
    Key();
    // Moves the last write time of the key's folder and each parent up to the store's root an hour
    // back; the loop also stops at the filesystem root.
    const auto settle = [] {
        const fs::path root = platform::SettingsKey::Root();
        const platform::SettingsKey key(engine::kSettingsKey, false);
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (fs::path folder = key.folder();; folder = folder.parent_path()) {
            fs::last_write_time(folder, old);
            if (folder == root || folder == folder.parent_path()) break;
        }
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        int cell;
    };
    const Step steps[] = {
        {"written", [] { engine::WriteGlobalMotionSettings({8, 6, 20, {}}); }, 8},
        {"written again", [] { engine::WriteGlobalMotionSettings({9, 6, 20, {}}); }, 9},
        {"removed", [this] { Key().DeleteValue(engine::kMotionSettingsValue); }, 4},
        {"written as text", [this] { Key().WriteString(engine::kMotionSettingsValue, Bytes({7, 6, 20, 0, 0, 0})); },
         4},
        {"the key moved away and another put in its place",
         [this] {
             const fs::path folder = Key().folder();
             fs::rename(folder, folder.parent_path() / "Old");
             engine::WriteGlobalMotionSettings({3, 6, 20, {}});  // into no key: nothing
             // 24 bytes is the six-integer record; cell size 11 in the new key must be read even
             // though the old key's folder was renamed away.
             Key().WriteBinary(engine::kMotionSettingsValue, Bytes({11, 6, 20, 0, 0, 0}).data(), 24);
         },
         11},
        {"the whole store gone", [] { fs::remove_all(platform::SettingsKey::Root()); }, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Settled only while the key exists, since after the store is removed there are no folders
        // to age.
        if (platform::SettingsKey::KeyExists(engine::kSettingsKey)) settle();
        // This read keeps the settings, so the read after the change shows that the kept copy does
        // not hide it.
        engine::ReadGlobalMotionSettings();  // kept now
        step.change();
        EXPECT_EQ(engine::ReadGlobalMotionSettings().CellSize, step.cell);
    }
}

TEST_F(MotionSettings, WebcamOverridesInRangeReplaceTheGlobalValues) {
    Key();
    engine::WriteGlobalMotionSettings({6, 7, 14, {}});
    // A zeroed record overrides nothing: all three values come from the global 6, 7 and 14.
    auto rec2 = engine::ZeroRecord<engine::TWebcamDef1Rec>();
    ExpectSettings(engine::LoadMotionSettings(&rec2), 6, 7, 14, "no overrides");
    ExpectSettings(engine::LoadMotionSettings(nullptr), 6, 7, 14, "global only");
    rec2.MotionCellSize = 8;
    ExpectSettings(engine::LoadMotionSettings(&rec2), 8, 7, 14, "cell size 8");
    rec2.MotionThreshold = 25;
    rec2.MotionSensitivity = 1;
    ExpectSettings(engine::LoadMotionSettings(&rec2), 8, 25, 1, "all three");
    // Cell size -3 and threshold 26 each fall back on their own to 6 and 7, while sensitivity 1,
    // still in range, stays.
    rec2.MotionCellSize = -3;
    rec2.MotionThreshold = 26;
    ExpectSettings(engine::LoadMotionSettings(&rec2), 6, 7, 1, "out of range means global");
}

}  // namespace
