#include "platform/safe_name.h"

#include "platform/cp1252.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// Every file the program keeps beside the webcams' folders: in the data folder the definition
// files, whose rewrite goes through "<file>_" and keeps the previous generation as ".bak"; in
// the program folder (the data folder too when the user chose none) the logs, the record of
// the downloaded lists, the settings file and the list converted from "wct.dat".
constexpr std::array<std::string_view, 11> kReservedFileNames{
    "webcams.def",  "webcams1.def",   "webcams.def_", "webcams1.def_", "webcams.bak", "webcams1.bak",
    "downloaded.txt", "errors.txt", "debug.txt",    "ovl.ini",       "wct.txt",
};

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool IsNameOfOneFolderLevel(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        const bool undefined = byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F || undefined;
    });
}

}  // namespace

bool IsReservedFileName(std::string_view fileName) {
    return std::any_of(kReservedFileNames.begin(), kReservedFileNames.end(),
                       [fileName](std::string_view reserved) { return SameIgnoringCase(fileName, reserved); });
}

FolderNameFault FolderNameFaultOf(std::string_view name) {
    if (!IsNameOfOneFolderLevel(name)) return FolderNameFault::NotAName;
    if (IsReservedFileName(name)) return FolderNameFault::Reserved;
    if (Cp1252ToUtf8(name).size() > kMaxFileNameBytes) return FolderNameFault::TooLong;
    return FolderNameFault::None;
}

bool IsSafeFolderName(std::string_view name) { return FolderNameFaultOf(name) == FolderNameFault::None; }

std::string SafeSubfolder(const std::string& folder, std::string_view name) {
    if (!IsSafeFolderName(name)) return {};
    return folder + Cp1252ToUtf8(name) + '/';
}

}  // namespace platform
