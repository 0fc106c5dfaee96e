#pragma once
// Reading and writing picture files.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// The most bytes a picture may have, from the network or from a file.
inline constexpr std::size_t kMaxPictureBytes = 32u << 20;

// Reads a whole picture file of at most kMaxPictureBytes. False (bytes empty) when it is
// missing, unreadable, larger, or no regular file: a FIFO or a link to a device named like a
// picture is refused at once, never waited on (platform::ReadRegularFile). Every read of a
// picture file goes through here or that helper.
bool ReadPictureFile(const std::string& path, std::string& bytes);

// Writes bytes as the file path through a temporary file in the same folder that is renamed
// into place, so that the name never shows a partly written picture. The file gets the mode
// every new file gets (0666 less the umask). A failure removes the temporary file and returns
// false, with errno telling why.
bool WritePictureFile(const std::string& path, std::string_view bytes);

// A picture's bytes written whole into a temporary file of a folder, waiting for its name: a
// worker writes it ahead, and the main thread's save then only renames it. Dropped unplaced,
// it is removed. The folder is held open from the write on, so the file is named or removed
// where it was written even when the folder's path leads elsewhere meanwhile (the folder
// renamed, or swapped for a link): it is never left behind. That is one descriptor for each
// file waiting.
class TemporaryPictureFile {
public:
    // None when the file cannot be made or written whole (errno tells why). folder: ending in
    // '/', or empty for the current folder.
    static std::optional<TemporaryPictureFile> Write(const std::string& folder, std::string_view bytes);

    TemporaryPictureFile(TemporaryPictureFile&& other) noexcept;
    TemporaryPictureFile& operator=(TemporaryPictureFile&& other) noexcept;
    ~TemporaryPictureFile();

    // Renames it to path, a name in the folder it was written to; false when path is elsewhere
    // or the rename fails (errno tells why; the file is then still held, and removed when
    // dropped).
    bool PlaceAs(const std::string& path);

private:
    TemporaryPictureFile(std::string folder, int folderFd, std::string name)
        : folder_(std::move(folder)), folderFd_(folderFd), name_(std::move(name)) {}
    // Removes the file, if still held, and lets go of the folder; errno is kept.
    void Drop() noexcept;

    std::string folder_;  // as given to Write: the folder of the paths PlaceAs takes
    int folderFd_ = -1;   // the folder written to; -1 once placed, dropped or moved from
    std::string name_;    // the file's name in it
};

// The names WritePictureFile gives its temporary files (".picture-" and six characters).
inline constexpr const char* kTemporaryPictureMask = ".picture-??????";

// Removes the temporary files a save cut off (the process killed) left in a webcam's folder
// (ending in '/'). Call it only while no save into that folder runs; a worker's file written
// ahead that it removes is written again by the save.
void RemoveStaleTemporaryPictures(const std::string& folder);

}  // namespace engine
