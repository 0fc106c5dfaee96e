#include "engine/new_picture_write_ahead.h"

#include "engine/new_picture_preparation.h"
#include "engine/webcam.h"

namespace engine {
namespace {

bool SaveLikely(const twebcam& webcam, const std::string& bytes, const PreparedPicture& prepared) {
    if (bytes.empty() || prepared.Verdict != PictureVerdict::Taken) return false;
    if (prepared.Motion) return !prepared.Motion->Same;
    const auto published = webcam.FNewestSaved.Published();
    if (LikelySaveMode(webcam, published.get()) != kSaveEvery) return false;
    // A picture of the newest saved one's size may be that picture again: the step compares.
    return !published || published->Newest.Name.empty() ||
           static_cast<std::size_t>(published->Newest.Id.size) != bytes.size();
}

}  // namespace

std::string WriteAheadFolder(const twebcam& webcam, const std::string& bytes, const PreparedPicture& prepared) {
    return SaveLikely(webcam, bytes, prepared) ? webcam.Folder() : std::string();
}

}  // namespace engine
