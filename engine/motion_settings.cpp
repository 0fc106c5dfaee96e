#include "engine/motion_settings.h"

#include "engine/regconfig.h"
#include "platform/settings_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

bool InRange(std::int32_t v) { return v >= kMotionSettingMin && v <= kMotionSettingMax; }

// A folder as the file system describes it: any entry made, removed or renamed in it changes
// its times, and a folder put in its place has another inode.
struct FolderState {
    std::uint64_t inode = 0;
    std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0, changedSeconds = 0, changedNanoseconds = 0;
    bool operator==(const FolderState&) const = default;
};

std::vector<std::optional<FolderState>> FolderStates(const std::vector<std::string>& folders) {
    std::vector<std::optional<FolderState>> states;
    for (const std::string& folder : folders) {
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            states.push_back(FolderState{st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ctim.tv_sec,
                                         st.st_ctim.tv_nsec});
        else
            states.push_back(std::nullopt);
    }
    return states;
}

// The settings root and every folder below it down to the key's own: the value is found by
// listing them, so they tell whether it may be found elsewhere now or hold other bytes.
std::vector<std::string> FolderChain(const std::string& root, const std::string& keyFolder) {
    std::vector<std::string> chain{root};
    for (std::size_t at = keyFolder.find('/', root.size() + 1); at != std::string::npos;
         at = keyFolder.find('/', at + 1))
        chain.push_back(keyFolder.substr(0, at));
    if (keyFolder != root) chain.push_back(keyFolder);
    return chain;
}

// A folder's times count only in whole clock ticks: one modified within the last second may
// change again without new times. Such a state is not trusted to tell a later change; an older
// one is, since any change gives it the time of now.
bool Settled(const std::vector<std::optional<FolderState>>& states) {
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    return std::all_of(states.begin(), states.end(), [now](const std::optional<FolderState>& state) {
        return state && state->modifiedSeconds < now - 1;
    });
}

// The global settings as last read, kept while none of the folders they were found through
// changed: every new picture's motion test asks for them, on the fetch threads and the main
// thread, and finding them in the store lists three folders.
struct GlobalSettingsCache {
    std::string root;  // empty: nothing kept
    std::vector<std::string> chain;
    std::vector<std::optional<FolderState>> folders;
    TMotionSettingsRec rec{};
};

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

TMotionSettingsRec ReadGlobalMotionSettings() {
    static std::mutex cacheLock;  // guards cache
    static GlobalSettingsCache cache;
    std::lock_guard lock(cacheLock);
    const std::string root = platform::SettingsKey::Root().string();
    if (!cache.root.empty() && cache.root == root && cache.folders == FolderStates(cache.chain)) return cache.rec;
    cache.root.clear();
    TMotionSettingsRec rec = DefaultMotionSettings();
    try {
        const platform::SettingsKey key(kSettingsKey, false);
        const std::vector<std::string> chain = FolderChain(root, key.folder().string());
        const std::vector<std::optional<FolderState>> before = FolderStates(chain);
        const auto bytes = key.ReadBinary(kMotionSettingsValue);
        if (bytes && bytes->size() <= sizeof rec)
            std::memcpy(&rec, bytes->data(), bytes->size());
        rec = ValidMotionSettings(rec);
        if (Settled(before)) cache = {root, chain, before, rec};
    } catch (const platform::SettingsError&) {
        // No key yet: the defaults.
    }
    return rec;
}

bool WriteGlobalMotionSettings(const TMotionSettingsRec& rec) {
    try {
        platform::SettingsKey key(kSettingsKey, false);
        key.WriteBinary(kMotionSettingsValue, &rec, sizeof rec);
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
