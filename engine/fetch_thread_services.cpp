/*
 * Wires the fetch and stream workers and the main-thread picture steps into the webcam manager's
 * services. Each factory captures the one shared settings object, so every worker it builds shares
 * the same settings. The still and stream steps check the bytes before delivery and pass any
 * motion settings that delivery returns to keepMotion.
 */
#include "engine/fetch_thread_services.h"

#include "engine/jpeg_picture.h"
#include "engine/new_picture_delivery.h"
#include "engine/new_picture_preparation.h"
#include "engine/stream_thread.h"

namespace engine {
namespace {

// Whether the frame's JPEG header reads: surely so when the thread decoded it ahead.
bool HeaderReads(const std::string& frame, const PreparedPicture* prepared) {
    // A decode that the stream thread made ahead and that passes its own check settles it.
    // Otherwise the frame is parsed here, and a zero width refuses it.
    const JpegPicture* decoded = prepared && prepared->Quarter ? &*prepared->Quarter : nullptr;
    if (decoded && decoded->Holds(decoded->Grayscale())) return true;
    return JpegPicture(frame).Width() != 0;
}

}  // namespace

FetchWorkerFactory FetchThreadFactory(std::shared_ptr<const FetchThreadSettings> settings) {
    return [settings](twebcammanager& manager, int index) -> std::unique_ptr<tfetchworker> {
        return std::make_unique<treadthread>(manager, index, settings);
    };
}

NewPictureStep StillPictureStep(const TDiskManRec& diskman, std::function<void(const TMotionSettingsRec&)> keepMotion) {
    // diskman is captured by reference, so it must outlive every copy of this step.
    return [&diskman, keepMotion = std::move(keepMotion)](twebcam& webcam, const std::string& bytes,
                                                          const std::string& pictureFileName,
                                                          PreparedPicture* prepared) {
        // An empty buffer counts as taken without being examined or delivered, so nothing is saved
        // for it.
        if (bytes.empty()) return PictureVerdict::Taken;
        // A verdict the worker reached ahead spares a second examination on the main thread.
        const PictureVerdict verdict = prepared ? prepared->Verdict : ExaminePicture(bytes);
        if (verdict != PictureVerdict::Taken) return verdict;
        const auto motion = DeliverStillPicture(webcam, diskman, bytes, pictureFileName, prepared);
        if (motion && keepMotion) keepMotion(*motion);
        return PictureVerdict::Taken;
    };
}

StreamWorkerFactory StreamThreadFactory(std::shared_ptr<const FetchThreadSettings> settings) {
    return [settings](twebcam& webcam, twebcammanager& manager) -> std::unique_ptr<tstreamworker> {
        return std::make_unique<tstreamthread>(webcam, manager, settings);
    };
}

StreamFrameStep StreamPictureStep(const TDiskManRec& diskman, std::function<void(const TMotionSettingsRec&)> keepMotion) {
    return [&diskman, keepMotion = std::move(keepMotion)](twebcam& webcam, const std::string& frame,
                                                          PreparedPicture* prepared) {
        if (!HeaderReads(frame, prepared)) return false;
        const auto motion = DeliverStreamFrame(webcam, diskman, frame, prepared);
        if (motion && keepMotion) keepMotion(*motion);
        return true;
    };
}

WebcamManagerServices FetchThreadServices(std::shared_ptr<const FetchThreadSettings> settings,
                                          StreamWorkerFactory streamWorkers) {
    WebcamManagerServices services;
    // errorLog is read before settings is moved into the fetch factory; swapping these two lines
    // would read through a moved-from pointer.
    services.errorLog = settings->errorLog;
    services.fetchWorkers = FetchThreadFactory(std::move(settings));
    services.streamWorkers = std::move(streamWorkers);
    services.decodePicture = MakeJpegPicture;
    return services;
}

}  // namespace engine
