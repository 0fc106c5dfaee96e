/*
 * Counts a folder's picture files that are waiting for their final name. It counts entries named
 * ".picture-…" and also the descriptors this process holds open on unlinked files in that folder.
 */
#include "tests/engine/waiting_picture_files.h"

#include <string>

namespace enginetest {

namespace fs = std::filesystem;

// The folder must exist, because the directory iterator and canonical both throw otherwise;
// callers check this first.
int WaitingPictureFiles(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.path().filename().string().starts_with(".picture-");
    // An open unnamed file shows as "FOLDER/#INODE (deleted)".
    const std::string unnamed = fs::canonical(folder).string() + "/#";
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = fs::read_symlink(fd.path(), error).string();
        count += !error && target.starts_with(unnamed) && target.ends_with(" (deleted)");
    }
    return count;
}

}  // namespace enginetest
