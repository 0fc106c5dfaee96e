/*
 * Builds the ViewerServices the viewer uses for JPEG pictures, with each function drawn from the
 * engine: decoding through JpegPicture, the histogram stretch, and the motion comparison of two
 * files, which returns the score the engine writes out.
 */
#include "ui/viewer/picture_services.h"

#include "engine/jpeg_picture.h"
#include "engine/motion_compare.h"
#include "engine/picture_histogram.h"

namespace ui {

ViewerServices JpegViewerServices(std::function<engine::TMotionSettingsRec()> motionSettings) {
    ViewerServices services;
    services.makePicture = engine::MakeJpegPicture;
    services.decode = [](engine::twebcampicture& picture) {
        engine::JpegPicture jpeg(picture.Bytes());
        return jpeg.bitmap();
    };
    services.enhance = engine::HistogramStretch;
    services.compareFiles = [motionSettings](const std::string& previous, const std::string& file) {
        int score = 0;
        engine::CompareJpegFiles(previous, file, motionSettings(), score);
        return score;
    };
    services.compareFilesLater = [motionSettings](const std::string& previous, const std::string& file) {
        // motionSettings() is called now, so the later job compares with the settings of this
        // moment.
        return std::function<int()>([previous, file, settings = motionSettings()] {
            int score = 0;
            engine::CompareJpegFiles(previous, file, settings, score);
            return score;
        });
    };
    return services;
}

}  // namespace ui
