#pragma once
// Notices of changes to watched folders, so that what a webcam knows of its folder (its newest
// saved picture), or the motion settings of what the settings store holds, is looked up again
// only when something may have changed it. One inotify
// instance serves the whole process; it is read without blocking whenever a keeper asks (Poll),
// so no thread and no event loop is involved.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// The keeper of one watched folder's knowledge.
class PictureFolderWatcher {
public:
    virtual ~PictureFolderWatcher() = default;
    // Something in the folder changed that the keeper did not do itself. watchEnded: the folder
    // itself went away or moved, or the notices overflowed; the keeper must watch it again.
    virtual void FolderChanged(bool watchEnded) = 0;
    // A ".jpg" file was made (linked) or moved into the folder; true when it is one the keeper
    // wrote itself (then nothing else happens).
    virtual bool OwnPictureArrived(std::string_view) { return false; }
    // Whether a change of the entry of that name concerns the keeper: by default a picture file
    // (".jpg"), not a folder, a temporary or a header file.
    virtual bool Concerns(std::string_view name, bool isFolder) const;
    // The changes of entries the keeper is told of (inotify's IN_* bits), besides the folder's
    // own end. By default a name that comes into the folder, made or moved there: the keeper of
    // the newest saved picture looks at that file itself whenever asked, so a rewrite, removal
    // or move of an entry tells it nothing new, and the program's own writes, an unnamed file
    // linked into place (or a temporary file renamed) and a header file rewritten in place,
    // then wake it once a picture.
    virtual std::uint32_t Changes() const;
};

class PictureFolderWatch {
public:
    static PictureFolderWatch& Instance();

    // Starts watching folder for watcher. Returns the watch number, or -1 when the folder cannot
    // be watched (it does not exist, or the system's limits are reached): the keeper must then
    // look at the folder itself every time.
    int Add(const std::string& folder, PictureFolderWatcher& watcher);
    // Stops telling watcher about the folder of that watch number.
    void Remove(int watch, PictureFolderWatcher& watcher);
    // Reads every notice received so far and tells the watchers concerned.
    void Poll();

private:
    PictureFolderWatch();
    void Dispatch(int watch, std::uint32_t mask, std::string_view name);
    void EndWatch(int watch);

    int FFd = -1;
    std::mutex FWatchLock;  // guards FWatchers and the reading of FFd
    std::unordered_map<int, std::vector<PictureFolderWatcher*>> FWatchers;
};

}  // namespace engine
