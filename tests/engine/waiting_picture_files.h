#pragma once
// Counting the picture files that wait for their name in a folder, whichever way they wait.

#include <filesystem>

namespace enginetest {

// The named temporary picture files in folder and the unnamed ones this process holds open
// there (written ahead, not yet placed or dropped).
int WaitingPictureFiles(const std::filesystem::path& folder);

}  // namespace enginetest
