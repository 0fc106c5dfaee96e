/*
 * Tests the two webcam list files in a data folder of each test's own: webcams.def with 1804-byte
 * records and webcams1.def with 1556-byte records, matched by position. They check where each
 * field's bytes lie, padding with zero records, the dropping of records with no URL, deletes that
 * keep both files the same length and leave .bak copies, recovery from a rewrite cut off in its
 * *.def_ files, and the default names and numbers of new webcams. Write puts a matching pair at
 * one position, and Names reads the list back as "name/prefix".
 */
#include "engine/definition_files.h"

#include "platform/safe_name.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>

namespace {

using namespace engine;
namespace fs = std::filesystem;

TWebcamDefRec Rec1(const std::string& name, const std::string& url = "http://cams.local/pic.jpg") {
    // Starting from a zero record makes every unset field zero bytes in the file, so whole-file
    // comparisons are exact; the URL is never empty, since records without one are dropped at
    // load.
    TWebcamDefRec rec = ZeroRecord<TWebcamDefRec>();
    rec.PictureURL.assign(url);
    rec.Name.assign(name);
    rec.Enabled = 1;
    return rec;
}

TWebcamDef1Rec Rec2(const std::string& prefix) {
    TWebcamDef1Rec rec = ZeroRecord<TWebcamDef1Rec>();
    rec.FilePrefix.assign(prefix);
    return rec;
}

class DefinitionFiles : public testsupport::IsolatedTest {
protected:
    // The trailing slash matters: the helpers below join dir() and a file name with plain
    // concatenation.
    std::string dir() const { return dataDir().string() + "/"; }
    std::string def() const { return testsupport::ReadFile(dir() + kWebcamsDef); }
    std::string def1() const { return testsupport::ReadFile(dir() + kWebcams1Def); }
    void Write(int n, const std::string& name, bool enabled = true) {
        TWebcamDefRec rec = Rec1(name, "http://cams.local/" + name + ".jpg");
        rec.Enabled = enabled;
        ASSERT_TRUE(WriteDefRecord(dir(), n, rec));
        ASSERT_TRUE(WriteDef1Record(dir(), n, Rec2("p" + name)));
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        // Each loaded entry pairs the record from webcams.def with the one at the same position in
        // webcams1.def.
        for (const auto& d : ReadDefinitionFiles(dir())) names.push_back(d.rec1.Name.str() + "/" + d.rec2.FilePrefix.str());
        return names;
    }
};

TEST_F(DefinitionFiles, RecordsAreStoredFieldByFieldAtTheirOffsets) {
    TWebcamDefRec rec = Rec1("Cam001");
    rec.LinkURL.assign("http://link");
    rec.Description.assign("desc");
    rec.Refresh = 0x01020304;
    rec.SendLogin = 1;
    rec.UserName.assign("user");
    rec.Password.assign("pw");
    rec.InSaverList = 1;
    rec.HeadCheck = 9;
    rec.WebcamType = kWebcamTypeStream;
    rec.SaveMode = 254;
    rec.Categories[1] = 1;
    rec.Categories[57] = 1;
    ASSERT_TRUE(WriteDefRecord(dir(), 0, rec));
    const std::string raw = def();
    // Each short string is a length byte followed by its characters: 0x19 is 25, the length of the
    // URL.
    ASSERT_EQ(raw.size(), 1804u);
    auto field = [&](std::size_t off, std::size_t len) { return raw.substr(off, len); };
    EXPECT_EQ(field(0, 26), std::string("\x19http://cams.local/pic.jpg"));
    EXPECT_EQ(field(256, 12), "\x0bhttp://link");
    EXPECT_EQ(field(512, 7), "\x06" "Cam001");
    EXPECT_EQ(field(768, 5), "\x04" "desc");
    // Integers are stored low byte first: Refresh 0x01020304 reads as 04 03 02 01.
    EXPECT_EQ(field(1024, 4), "\x04\x03\x02\x01");
    EXPECT_EQ(field(1028, 2), "\x01\x01");
    EXPECT_EQ(field(1030, 5), "\x04user");
    EXPECT_EQ(field(1286, 3), "\x02pw");
    EXPECT_EQ(field(1542, 5), std::string("\x01\x00\x09\x02\xFE", 5));
    EXPECT_EQ(raw[1548], 1);
    // Category n lies at byte 1547 + n: Categories[1] at 1548 and Categories[57] at 1604, with
    // 1605 still zero.
    EXPECT_EQ(raw[1547 + 57], 1);
    EXPECT_EQ(raw[1547 + 58], 0);

    TWebcamDef1Rec rec2 = Rec2("pre");
    rec2.WeatherURL.assign("w");
    rec2.Country.assign("FR");
    rec2.MotionCellSize = 8;
    rec2.MotionThreshold = 5;
    rec2.MotionSensitivity = 30;
    rec2.EnhanceLevel = 0x0102;
    rec2.EnhanceMix = 7;
    rec2.Favourite = 1;
    rec2.NoCheck = 1;
    rec2.EnhanceOn = 1;
    ASSERT_TRUE(WriteDef1Record(dir(), 0, rec2));
    const std::string raw1 = def1();
    ASSERT_EQ(raw1.size(), 1556u);
    EXPECT_EQ(raw1.substr(0, 2), "\x01w");
    EXPECT_EQ(raw1.substr(768, 3), "\x02" "FR");
    EXPECT_EQ(raw1.substr(1024, 4), "\x03pre");
    EXPECT_EQ(raw1.substr(1536, 20),
              std::string("\x08\0\0\0\x05\0\0\0\x1e\0\0\0\x02\x01\x07\0\x01\0\x01\x01", 20));
}

TEST_F(DefinitionFiles, RoundTripKeepsBytesPastAStringsLength) {
    TWebcamDefRec rec = Rec1("LongerName");
    // Assigning "Short" over "LongerName" rewrites only the first five characters and the length
    // byte.
    rec.Name.assign("Short");  // the tail "Name" of the longer value stays in the field
    ASSERT_TRUE(WriteDefRecord(dir(), 0, rec));
    ASSERT_TRUE(WriteDef1Record(dir(), 0, Rec2("x")));
    const auto loaded = ReadDefinitionFiles(dir());
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].rec1.Name.str(), "Short");
    EXPECT_EQ(std::memcmp(&loaded[0].rec1, &rec, sizeof rec), 0);
    // Ten characters are read past the length: "Short" plus "rName", which is what was left of
    // "LongerName".
    EXPECT_EQ(std::string(loaded[0].rec1.Name.chars, 10), "ShortrName");
}

TEST_F(DefinitionFiles, OverlongLengthByteIsClampedToTheField) {
    ShortString<35> font;
    std::memset(&font, 'x', sizeof font);
    // A length of 200 in a 35-character field is read as 35, never past the field.
    font.length = 200;
    EXPECT_EQ(font.size(), 35u);
    EXPECT_EQ(font.str(), std::string(35, 'x'));
}

TEST_F(DefinitionFiles, WritingPastTheEndPadsWithZeroRecords) {
    ASSERT_TRUE(WriteDefRecord(dir(), 2, Rec1("Third")));
    const std::string raw = def();
    ASSERT_EQ(raw.size(), 3 * 1804u);
    // Writing record 2 into a missing file first makes records 0 and 1 as zero bytes.
    EXPECT_EQ(raw.substr(0, 2 * 1804), std::string(2 * 1804, '\0'));
    EXPECT_EQ(raw.substr(2 * 1804 + 512, 6), "\x05Third");
}

TEST_F(DefinitionFiles, AFileThatCannotBeOpenedIsNeverReplaced) {
    // A folder in the file's place makes the write fail, and the folder is still there afterwards.
    fs::create_directories(dir() + kWebcamsDef);  // exists, but cannot be opened as a file
    EXPECT_FALSE(WriteDefRecord(dir(), 0, Rec1("A")));
    EXPECT_TRUE(fs::is_directory(dir() + kWebcamsDef));
}

TEST_F(DefinitionFiles, MissingSecondFileIsCreatedWithZeroRecords) {
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(WriteDefRecord(dir(), n, Rec1("C" + std::to_string(n))));
    const auto loaded = ReadDefinitionFiles(dir());
    EXPECT_EQ(loaded.size(), 3u);
    // 4668 bytes is three zero records of 1556, one for each record in webcams.def.
    EXPECT_EQ(def1(), std::string(4668, '\0'));
}

TEST_F(DefinitionFiles, ShortSecondFileIsPaddedWithZeroRecords) {
    Write(0, "A");
    for (int n = 1; n < 3; ++n) ASSERT_TRUE(WriteDefRecord(dir(), n, Rec1("C" + std::to_string(n))));
    const auto loaded = ReadDefinitionFiles(dir());
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0].rec2.FilePrefix.str(), "pA");
    // Records added to webcams1.def by padding are zero, so their prefixes are empty.
    EXPECT_TRUE(loaded[1].rec2.FilePrefix.empty());
    EXPECT_TRUE(loaded[2].rec2.FilePrefix.empty());
    EXPECT_EQ(def1().size(), 3 * 1556u);
    EXPECT_EQ(def1().substr(1556), std::string(2 * 1556, '\0'));
}

TEST_F(DefinitionFiles, MissingFilesLoadNothing) {
    EXPECT_TRUE(ReadDefinitionFiles(dir()).empty());
    EXPECT_FALSE(fs::exists(dir() + kWebcams1Def));
}

TEST_F(DefinitionFiles, EmptyUrlRecordsAreCompactedAway) {
    Write(0, "A");
    // Record 1 has an empty URL; loading drops it and rewrites both files with two records each.
    ASSERT_TRUE(WriteDefRecord(dir(), 1, Rec1("Hole", "")));
    Write(2, "C");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A/pA", "C/pC"}));
    // The files now agree with the list positions.
    EXPECT_EQ(def().size(), 2 * 1804u);
    EXPECT_EQ(def1().size(), 2 * 1556u);
}

TEST_F(DefinitionFiles, DeletesRemoveTheRightRecordsAndKeepBackups) {
    Write(0, "A");
    Write(1, "B", false);
    Write(2, "C");
    Write(3, "B");
    const std::string before = def(), before1 = def1();

    ASSERT_TRUE(DeleteDefRecordNumber(dir(), 2));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A/pA", "B/pB", "B/pB"}));
    // The .bak files hold both files as they were just before the delete.
    EXPECT_EQ(testsupport::ReadFile(dir() + "webcams.bak"), before);
    EXPECT_EQ(testsupport::ReadFile(dir() + "webcams1.bak"), before1);

    // B at position 1 was written disabled, so only that copy goes; the enabled B at the end
    // stays.
    ASSERT_TRUE(DeleteDisabledDefRecords(dir()));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A/pA", "B/pB"}));

    ASSERT_TRUE(DeleteDefRecordsByName(dir(), "b"));  // names compare exactly
    EXPECT_EQ(Names().size(), 2u);
    ASSERT_TRUE(DeleteDefRecordsByName(dir(), "B"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A/pA"}));
    // A finished delete leaves neither of its new-generation files behind.
    EXPECT_FALSE(fs::exists(dir() + "webcams.def_"));
    EXPECT_FALSE(fs::exists(dir() + "webcams1.def_"));
}

// A webcams1.def longer or shorter than webcams.def comes out of a delete with as many
// records as webcams.def: the records past its end belong to no webcam.
TEST_F(DefinitionFiles, DeleteLeavesBothFilesOfTheSameLength) {
    struct Case {
        int def, def1;
    } cases[] = {{5, 9}, {5, 2}, {1, 3}};
    for (const Case& c : cases) {
        fs::remove(dir() + kWebcamsDef);
        fs::remove(dir() + kWebcams1Def);
        for (int n = 0; n < c.def; ++n) ASSERT_TRUE(WriteDefRecord(dir(), n, Rec1("W" + std::to_string(n))));
        for (int n = 0; n < c.def1; ++n) ASSERT_TRUE(WriteDef1Record(dir(), n, Rec2("p" + std::to_string(n))));
        ASSERT_TRUE(DeleteDefRecordNumber(dir(), 0));
        // Deleting record 0 keeps def - 1 records: 4 for each 5/x case and 0 for 1/3.
        const std::size_t kept = static_cast<std::size_t>(c.def - 1);
        EXPECT_EQ(def().size(), kept * sizeof(TWebcamDefRec)) << c.def << "/" << c.def1;
        ASSERT_EQ(def1().size(), kept * sizeof(TWebcamDef1Rec)) << c.def << "/" << c.def1;
        // Each webcam keeps its own record 2; one that webcams1.def lacked is a zero record.
        std::vector<std::string> expected;
        for (int n = 1; n < c.def; ++n)
            expected.push_back("W" + std::to_string(n) + "/" + (n < c.def1 ? "p" + std::to_string(n) : ""));
        EXPECT_EQ(Names(), expected);
    }
}

TEST_F(DefinitionFiles, DeletingTheOnlyWebcamLeavesEmptyFiles) {
    Write(0, "A");
    const std::string before = def();
    ASSERT_TRUE(DeleteDefRecordNumber(dir(), 0));
    // The files stay, with no records, rather than being removed.
    EXPECT_EQ(fs::file_size(dir() + kWebcamsDef), 0u);
    EXPECT_EQ(fs::file_size(dir() + kWebcams1Def), 0u);
    EXPECT_EQ(testsupport::ReadFile(dir() + "webcams.bak"), before);
}

TEST_F(DefinitionFiles, DeleteThatCannotWriteLeavesBothFilesAsTheyWere) {
    Write(0, "A");
    Write(1, "B");
    const std::string before = def(), before1 = def1();
    // Each of the two new generations in turn cannot be created.
    for (const char* blocked : {"webcams.def_", "webcams1.def_"}) {
        // A folder with the name of a new generation stops that file from being made, so the
        // delete fails part way.
        fs::create_directories(dir() + blocked);
        EXPECT_FALSE(DeleteDefRecordNumber(dir(), 0));
        EXPECT_EQ(def(), before);
        EXPECT_EQ(def1(), before1);
        EXPECT_TRUE(fs::is_directory(dir() + blocked));  // a folder, maybe a webcam's: never removed
        fs::remove(dir() + blocked);
        // After a failed delete no new-generation file is left, not even the one that could be
        // made.
        EXPECT_FALSE(fs::exists(dir() + "webcams.def_"));
        EXPECT_FALSE(fs::exists(dir() + "webcams1.def_"));
    }
}

// A folder named like a rewrite's new generation (a webcam's, from before such names were
// refused) is not taken for one at load: neither put in place of the files nor removed.
TEST_F(DefinitionFiles, AFolderNamedLikeANewGenerationIsLeftAlone) {
    Write(0, "A");
    for (const char* folder : {"webcams.def_", "webcams1.def_"}) {
        fs::create_directories(dir() + folder);
        EXPECT_EQ(Names(), (std::vector<std::string>{"A/pA"}));
        EXPECT_TRUE(fs::is_directory(dir() + folder));
    }
    // With webcams.def gone, loading finds nothing and still neither moves nor removes the
    // folders.
    fs::remove(dir() + kWebcamsDef);
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(fs::is_directory(dir() + "webcams.def_"));
    EXPECT_TRUE(fs::is_directory(dir() + "webcams1.def_"));
    EXPECT_FALSE(fs::exists(dir() + kWebcamsDef));
}

// A webcam's folder never takes the name of a file a rewrite makes or keeps.
TEST_F(DefinitionFiles, EveryFileOfARewriteIsANameNoFolderCanTake) {
    Write(0, "A");
    Write(1, "B");
    ASSERT_TRUE(DeleteDefRecordNumber(dir(), 0));
    ASSERT_TRUE(DeleteDefRecordNumber(dir(), 0));
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir())) files.insert(entry.path().filename().string());
    // After two deletes the folder holds only the two list files and their two backups.
    EXPECT_EQ(files, (std::set<std::string>{kWebcamsDef, kWebcams1Def, "webcams.bak", "webcams1.bak"}));
    for (const std::string& name : files) EXPECT_FALSE(platform::IsSafeFolderName(name)) << name;
    // The new-generation names are refused as folder names too, so no webcam can take them.
    for (const char* temporary : {"webcams.def_", "webcams1.def_"}) EXPECT_FALSE(platform::IsSafeFolderName(temporary));
}

TEST_F(DefinitionFiles, InterruptedRewritesAreRecoveredAtLoad) {
    Write(0, "A");
    Write(1, "B");
    const std::string def0 = def(), def10 = def1();

    // Cut off before webcams.def was in place: only the new generation remains.
    fs::rename(dir() + kWebcamsDef, dir() + "webcams.def_");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A/pA", "B/pB"}));
    EXPECT_EQ(def(), def0);

    // Cut off between the two replacements: webcams1.def_ is the matching new generation.
    testsupport::WriteFile(dir() + "webcams1.def_", def10.substr(0, 1556));
    // Now webcams.def has one record and webcams1.def_ one record, so the .def_ file is taken as
    // the new webcams1.def and replaces the two-record file.
    testsupport::WriteFile(dir() + kWebcamsDef, def0.substr(0, 1804));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A/pA"}));
    EXPECT_EQ(def1(), def10.substr(0, 1556));

    // Cut off before either replacement: the old generation stands, the new one is dropped.
    testsupport::WriteFile(dir() + "webcams.def_", "partial");
    // Both new generations are incomplete, so loading deletes them and keeps the files in place.
    testsupport::WriteFile(dir() + "webcams1.def_", "partial");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A/pA"}));
    EXPECT_FALSE(fs::exists(dir() + "webcams.def_"));
    EXPECT_FALSE(fs::exists(dir() + "webcams1.def_"));
}

TEST(FormatNumber3, Table) {
    struct Case {
        unsigned n;
        const char* text;
    } cases[] = {{0, "000"}, {7, "007"}, {42, "042"}, {999, "999"}, {1000, "A000"}, {1001, "A001"}, {2345, "B345"}, {26999, "Z999"}};
    for (const Case& c : cases) EXPECT_EQ(FormatNumber3(static_cast<std::uint16_t>(c.n)), c.text) << c.n;
}

TEST_F(DefinitionFiles, NextFreeCamNumberSkipsExistingFolders) {
    struct Case {
        int count;
        std::vector<std::string> folders;
        int next;
    } cases[] = {
        {0, {}, 1},
        {0, {"Cam001"}, 2},
        {0, {"Cam001", "Cam002", "Cam004"}, 3},
        {999, {}, 1000},
        {999, {"CamA000"}, 1001},
        {65535, {"Cam000"}, 65536},  // past 16 bits: no wrap onto the names of 0, 1, ...
    };
    for (const Case& c : cases) {
        testsupport::TempDir data;
        for (const auto& f : c.folders) fs::create_directories(data.path() / f);
        EXPECT_EQ(NextFreeCamNumber(data.folder(), c.count), c.next) << c.count;
    }
}

// Past "CamZ999" the default name is the number's digits: every default name is a distinct safe
// folder name, also for lists longer than 16 bits count.
TEST(DefaultWebcamName, LettersThenDigitsAllSafeFolderNames) {
    const struct {
        int n;
        const char* name;
    } cases[] = {{7, "Cam007"}, {2345, "CamB345"}, {26999, "CamZ999"}, {27000, "Cam27000"}, {28000, "Cam28000"},
                 {65535, "Cam65535"}, {65536, "Cam65536"}, {100001, "Cam100001"}};
    for (const auto& c : cases) EXPECT_EQ(DefaultWebcamName(c.n), c.name) << c.n;
    std::set<std::string> names;
    // Every name from 1 to 70000 must be a safe folder name and different from all earlier ones,
    // across the change from letters to digits at 27000.
    for (int n = 1; n <= 70000; ++n) {
        const std::string name = DefaultWebcamName(n);
        ASSERT_TRUE(platform::IsSafeFolderName(name)) << n;
        ASSERT_TRUE(names.insert(name).second) << n;
    }
    TWebcamDefRec rec;
    testsupport::TempDir data;
    // The new record takes the number after 27999, so its name is Cam28000.
    InitNewWebcamRecord(rec, data.folder(), 27999);
    EXPECT_EQ(rec.Name.str(), "Cam28000");
}

TEST_F(DefinitionFiles, NewWebcamDefaults) {
    fs::create_directories(dataDir() / "Cam001");
    TWebcamDefRec rec;
    // Filling with 0x55 shows any byte that InitNewWebcamRecord leaves unset.
    std::memset(&rec, 0x55, sizeof rec);
    InitNewWebcamRecord(rec, dir(), 0);
    EXPECT_EQ(rec.PictureURL.str(), "http://");
    EXPECT_EQ(rec.LinkURL.str(), "(Optional link URL here)");
    EXPECT_EQ(rec.Name.str(), "Cam002");
    EXPECT_EQ(rec.Refresh, 60);
    EXPECT_EQ(rec.Enabled, 1);
    EXPECT_EQ(rec.SendLogin, 0);
    EXPECT_TRUE(rec.Description.empty());
    // The 249 bytes after "Cam002" are zero, so the fill was cleared and not only the length byte
    // was set.
    EXPECT_EQ(std::string(rec.Name.chars + 6, 249), std::string(249, '\0'));
}

}  // namespace
