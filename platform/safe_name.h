#pragma once
// A webcam's name becomes the name of its folder below the data folder. This is the one check
// that a name is safe for that: not empty, not "." or "..", and without '/', '\' or control
// characters, so that no path built from it can leave the data folder; not the name of a file
// the program keeps beside the folders, which the folder would take the place of; and short
// enough for the file system once in UTF-8. Names are checked as the records hold them, in
// Windows-1252; the five bytes that code leaves undefined are refused too, as they would become
// control characters in the file name.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The longest file name the file systems take, in bytes (NAME_MAX).
inline constexpr std::size_t kMaxFileNameBytes = 255;

// Why a name cannot be a folder's name.
enum class FolderNameFault {
    None,
    NotAName,  // empty, "." or "..", a separator or a control character in it
    Reserved,  // the name of one of the program's own files
    TooLong,   // more than kMaxFileNameBytes bytes in UTF-8
};
FolderNameFault FolderNameFaultOf(std::string_view name);

bool IsSafeFolderName(std::string_view name);

// Whether fileName is the name of a file the program keeps in the data folder (the definition
// files, their temporary and backup generations) or in the program folder (its logs, its record
// of downloaded lists, its settings file, its converted list), which is also the data folder
// when the user chose none. Letter case is ignored, as a file system that folds it would.
bool IsReservedFileName(std::string_view fileName);

// The webcam's folder: folder + the name in UTF-8 + '/', or "" when the name is not safe.
// folder must end in '/'. Every path built from a webcam name goes through here.
std::string SafeSubfolder(const std::string& folder, std::string_view name);

}  // namespace platform
