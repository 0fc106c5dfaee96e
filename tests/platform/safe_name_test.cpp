#include "platform/safe_name.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeFolderName, Table) {
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"Cam001", true},          {"Tour Eiffel", true}, {"caf\xE9", true}, {"..x", true},
        {"", false},               {".", false},          {"..", false},     {"a/b", false},
        {"a\\b", false},           {"../etc", false},     {"x\ty", false},   {std::string("a\0b", 3), false},
        {"end\x7F", false},        {"/", false},          {"x\x81", false},  {"\x80uro", true},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::IsSafeFolderName(c.name), c.safe) << c.name;
}

// A folder named like one of the program's files would take that file's place: the temporary
// of the definition files' rewrite could not be made, a log or the list record not written.
// A name longer than the file system takes in UTF-8 could never be a folder.
TEST(SafeFolderName, ReservedAndOverlongNamesAreRefusedWithTheirReason) {
    using platform::FolderNameFault;
    struct Case {
        std::string name;
        FolderNameFault fault;
    } cases[] = {
        {"webcams.def_", FolderNameFault::Reserved},
        {"webcams1.def_", FolderNameFault::Reserved},
        {"WEBCAMS.DEF", FolderNameFault::Reserved},  // a file system may fold the case
        {"webcams1.def", FolderNameFault::Reserved},
        {"webcams.bak", FolderNameFault::Reserved},
        {"Webcams1.Bak", FolderNameFault::Reserved},
        {"downloaded.txt", FolderNameFault::Reserved},
        {"errors.txt", FolderNameFault::Reserved},
        {"debug.txt", FolderNameFault::Reserved},
        {"ovl.ini", FolderNameFault::Reserved},
        {"webcams.def_1", FolderNameFault::None},
        {"webcams", FolderNameFault::None},
        {"errors", FolderNameFault::None},
        {std::string(255, 'a'), FolderNameFault::None},
        {std::string(256, 'a'), FolderNameFault::TooLong},
        {std::string(127, '\xE9'), FolderNameFault::None},     // 254 bytes in UTF-8
        {std::string(128, '\xE9'), FolderNameFault::TooLong},  // 256
        {std::string(250, '\xE9'), FolderNameFault::TooLong},
        {std::string(85, '\x80'), FolderNameFault::None},  // the euro sign takes 3 bytes: 255
        {std::string(86, '\x80'), FolderNameFault::TooLong},
        {"a/b", FolderNameFault::NotAName},
        {"", FolderNameFault::NotAName},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::FolderNameFaultOf(c.name), c.fault) << c.name;
        EXPECT_EQ(platform::IsSafeFolderName(c.name), c.fault == FolderNameFault::None) << c.name;
        EXPECT_EQ(platform::SafeSubfolder("/data/", c.name).empty(), c.fault != FolderNameFault::None) << c.name;
    }
}

TEST(SafeFolderName, SubfolderIsBuiltOnlyForSafeNames) {
    EXPECT_EQ(platform::SafeSubfolder("/data/", "Cam001"), "/data/Cam001/");
    EXPECT_EQ(platform::SafeSubfolder("/data/", ".."), "");
    EXPECT_EQ(platform::SafeSubfolder("/data/", "Caf\xE9"), "/data/Caf\u00e9/");  // UTF-8 on disk
}

}  // namespace
