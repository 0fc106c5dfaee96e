#include "engine/motion_settings.h"

#include "engine/picture_folder_watch.h"
#include "engine/regconfig.h"
#include "platform/dispatch.h"
#include "platform/settings_store.h"

#include <sys/inotify.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
namespace {

bool InRange(std::int32_t v) { return v >= kMotionSettingMin && v <= kMotionSettingMax; }

// The settings root and every folder below it down to the key's own: the value is found by
// listing them, so a change in any of them may change what is found.
std::vector<std::string> FolderChain(const std::string& root, const std::string& keyFolder) {
    std::vector<std::string> chain{root};
    for (std::size_t at = keyFolder.find('/', root.size() + 1); at != std::string::npos;
         at = keyFolder.find('/', at + 1))
        chain.push_back(keyFolder.substr(0, at));
    if (keyFolder != root) chain.push_back(keyFolder);
    return chain;
}

// The global settings as last read, kept until the folder watch tells of a change in one of the
// folders they were found through, or the program writes them: every new picture's motion test
// asks for them, on the fetch threads and the main thread, and finding them in the store lists
// three folders.
class GlobalSettingsCache final : private PictureFolderWatcher {
public:
    TMotionSettingsRec Read() {
        // The notices are read on the main thread only, whose watchers they may tell; another
        // thread takes what was kept as of the main thread's last look (its results are checked
        // there against the settings of that time).
        if (platform::IsMainThread()) PictureFolderWatch::Instance().Poll();
        std::lock_guard lock(FCacheLock);
        const std::string root = platform::SettingsKey::Root().string();
        if (FKept && !FChanged && FRoot == root) return FRec;
        Forget();
        TMotionSettingsRec rec = DefaultMotionSettings();
        try {
            const platform::SettingsKey key(kSettingsKey, false);
            // Watched before the value is read, so that a change during the read is noticed.
            FChanged = false;
            bool watched = true;
            for (const std::string& folder : FolderChain(root, key.folder().string())) {
                const int watch = PictureFolderWatch::Instance().Add(folder, *this);
                if (watch < 0) watched = false;
                else FWatches.push_back(watch);
            }
            const auto bytes = key.ReadBinary(kMotionSettingsValue);
            if (bytes && bytes->size() <= sizeof rec) std::memcpy(&rec, bytes->data(), bytes->size());
            rec = ValidMotionSettings(rec);
            // Kept only while every folder is watched; else read every time.
            if (watched) {
                FRoot = root;
                FRec = rec;
                FKept = true;
            }
        } catch (const platform::SettingsError&) {
            // No key yet: the defaults.
        }
        return rec;
    }

    // Main thread, after the program wrote them.
    void Changed() { FChanged = true; }

private:
    // Under FCacheLock.
    void Forget() {
        FKept = false;
        for (const int watch : FWatches) PictureFolderWatch::Instance().Remove(watch, *this);
        FWatches.clear();
    }

    // Under the watch's own lock (Poll): only the flag, never FCacheLock.
    void FolderChanged(bool) override { FChanged = true; }
    bool Concerns(std::string_view, bool) const override { return true; }
    // The store writes a value under a temporary name renamed into place; a value removed or a
    // key folder replaced counts as much.
    std::uint32_t Changes() const override {
        return IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_CLOSE_WRITE;
    }

    std::mutex FCacheLock;  // guards everything below but FChanged
    std::atomic<bool> FChanged{false};
    bool FKept = false;
    std::string FRoot;
    std::vector<int> FWatches;
    TMotionSettingsRec FRec{};
};

GlobalSettingsCache& Cache() {
    static GlobalSettingsCache* const cache = new GlobalSettingsCache;  // watched to the end
    return *cache;
}

}  // namespace

TMotionSettingsRec DefaultMotionSettings() {
    return TMotionSettingsRec{4, 5, 13, {0, 0, 0}};
}

std::array<int, 6> MotionSettingsValues(const TMotionSettingsRec& rec) {
    return {rec.CellSize, rec.Threshold, rec.Sensitivity, rec.Unused[0], rec.Unused[1], rec.Unused[2]};
}

TMotionSettingsRec MotionSettingsFromValues(const std::array<int, 6>& values) {
    return {values[0], values[1], values[2], {values[3], values[4], values[5]}};
}

TMotionSettingsRec ValidMotionSettings(TMotionSettingsRec rec) {
    const TMotionSettingsRec defaults = DefaultMotionSettings();
    if (!InRange(rec.CellSize)) rec.CellSize = defaults.CellSize;
    if (!InRange(rec.Threshold)) rec.Threshold = defaults.Threshold;
    if (!InRange(rec.Sensitivity)) rec.Sensitivity = defaults.Sensitivity;
    return rec;
}

TMotionSettingsRec ReadGlobalMotionSettings() { return Cache().Read(); }

bool WriteGlobalMotionSettings(const TMotionSettingsRec& rec) {
    try {
        platform::SettingsKey key(kSettingsKey, false);
        key.WriteBinary(kMotionSettingsValue, &rec, sizeof rec);
        Cache().Changed();
        return true;
    } catch (const platform::SettingsError&) {
        return false;
    }
}

TMotionSettingsRec ApplyMotionOverrides(TMotionSettingsRec global, const TWebcamDef1Rec& rec2) {
    if (InRange(rec2.MotionCellSize)) global.CellSize = rec2.MotionCellSize;
    if (InRange(rec2.MotionThreshold)) global.Threshold = rec2.MotionThreshold;
    if (InRange(rec2.MotionSensitivity)) global.Sensitivity = rec2.MotionSensitivity;
    return global;
}

TMotionSettingsRec LoadMotionSettings(const TWebcamDef1Rec* rec2) {
    const TMotionSettingsRec global = ReadGlobalMotionSettings();
    return rec2 ? ApplyMotionOverrides(global, *rec2) : global;
}

}  // namespace engine
