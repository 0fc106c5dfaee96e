#pragma once
// Reading and writing picture files.

#include "engine/file_identity.h"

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

// Writes bytes as the file path through a temporary file in the same folder that is linked or
// renamed into place (replacing a file of that name), so that the name never shows a partly
// written picture. The file gets the mode every new file gets (0666 less the umask). The
// identity of the file written; none on failure, which leaves no file, with errno telling why.
std::optional<FileIdentity> WritePictureFile(const std::string& path, std::string_view bytes);

// A picture's bytes written whole into a temporary file of a folder, waiting for its name: a
// worker writes it ahead, and the main thread's save then only names it. The file has no name
// while it waits (O_TMPFILE), so a folder watch sees nothing of it and a killed program leaves
// nothing behind; dropped unplaced, it is gone. Where the folder's file system (or a missing
// /proc) allows no unnamed file, it is a named one (kTemporaryPictureMask) instead, renamed
// into place or removed. The folder is held open from the write on, so the file is named or
// removed where it was written even when the folder's path leads elsewhere meanwhile (the
// folder renamed, or swapped for a link): it is never left behind. That is two descriptors for
// each file waiting (the folder's and the unnamed file's).
class TemporaryPictureFile {
public:
    // None when the file cannot be made or written whole (errno tells why). folder: ending in
    // '/', or empty for the current folder.
    static std::optional<TemporaryPictureFile> Write(const std::string& folder, std::string_view bytes);
    // The same, always as a named temporary file: what Write falls back to.
    static std::optional<TemporaryPictureFile> WriteNamed(const std::string& folder, std::string_view bytes);

    TemporaryPictureFile(TemporaryPictureFile&& other) noexcept;
    TemporaryPictureFile& operator=(TemporaryPictureFile&& other) noexcept;
    ~TemporaryPictureFile();

    // Gives it the name path, in the folder it was written to, replacing a file of that name;
    // false when path is elsewhere or the link or rename fails (errno tells why; the file is
    // then still held, and gone when dropped).
    bool PlaceAs(const std::string& path);
    // The written file's identity, the same once it is placed.
    const FileIdentity& Identity() const { return identity_; }

private:
    static std::optional<TemporaryPictureFile> Make(const std::string& folder, std::string_view bytes, bool unnamed);
    TemporaryPictureFile(std::string folder, int folderFd, int fileFd, std::string name)
        : folder_(std::move(folder)), folderFd_(folderFd), fileFd_(fileFd), name_(std::move(name)) {}
    // Links the unnamed file as the free name as in the folder: 0, or -1 with errno set.
    int Link(const char* as) const;
    // Links the unnamed file as name in the folder, replacing a file of that name.
    bool LinkAs(const std::string& name);
    // Closes the unnamed file (gone now unless linked) and the folder.
    void LetGo() noexcept;
    // Removes the file, if still held, and lets go of the folder; errno is kept.
    void Drop() noexcept;

    std::string folder_;  // as given to Write: the folder of the paths PlaceAs takes
    int folderFd_ = -1;   // the folder written to; -1 once placed, dropped or moved from
    int fileFd_ = -1;     // the unnamed file, held until placed or dropped; -1 for a named one
    std::string name_;    // a named file's name in the folder; empty for an unnamed one
    FileIdentity identity_;
};

// The names of named temporary picture files (".picture-" and six characters).
inline constexpr const char* kTemporaryPictureMask = ".picture-??????";

// Removes the named temporary files a save cut off (the process killed) left in a webcam's
// folder (ending in '/'): the fallback's, or one linked to be renamed over an older file. Call
// it only while no save into that folder runs; a worker's file written ahead that it removes is
// written again by the save.
void RemoveStaleTemporaryPictures(const std::string& folder);

}  // namespace engine
