/*
 * Decides which webcams pass a view filter and fills the manager's display map with them.
 * FilterWebcamOf copies the few fields a filter reads into a FilterWebcam. PassesViewFilter judges
 * one of these against an item number. FillDisplayMap gives the manager a predicate that does both
 * steps for each webcam. The time filters compare the age from PictureAge with a bound from
 * AgeBoundMinutes, both rounded to whole milliseconds.
 */
#include "ui/filters/view_filter.h"

#include <cmath>

#include "engine/webcam.h"
#include "engine/webcam_manager.h"

namespace ui {
namespace {

// The age bound of a time filter, in minutes.
double AgeBoundMinutes(int item) {
    switch (item) {
        case kFilter5Minutes: return 5;
        case kFilter15Minutes: return 15;
        case kFilterHour: return 60;
        case kFilterDay: return 1440;
        // Only kFilterWeek reaches this line, since PassesViewFilter asks for a bound only for
        // items 3..7; a week is 7 x 1440 = 10080 minutes.
        default: return 7 * 1440;
    }
}

// Day counts near today carry about a microsecond of rounding, so ages are compared in whole
// milliseconds: a picture exactly five minutes old is five minutes old.
long long WholeMilliseconds(platform::TDateTime days) {
    // Rounding to the nearest whole millisecond removes the tiny error on both sides, so an age
    // and a bound that are equal compare equal.
    return std::llround(days * platform::kMillisecondsPerDay);
}

}  // namespace

QStringList ViewFilterCaptions() {
    return {QStringLiteral("Toutes les WebCams"), QStringLiteral("Mes Favoris"), QStringLiteral("Webcams actives"),
            QStringLiteral("depuis 5 min"),       QStringLiteral("depuis 15 min"), QStringLiteral("depuis 1 heure"),
            QStringLiteral("depuis hier"),        QStringLiteral("depuis1 semaine"), QStringLiteral("Camera active"),
            QStringLiteral("Camera selectionnee"), QStringLiteral("Camera Video live")};
}

// The five age filters, from 5 minutes up to a week.
bool IsTimeFilter(int item) { return item >= kFilter5Minutes && item <= kFilterWeek; }

FilterWebcam FilterWebcamOf(const engine::twebcam& webcam) {
    FilterWebcam w;
    w.running = webcam.FRunning;
    w.enabled = webcam.Enabled();
    w.favourite = webcam.Favourite();
    w.selected = webcam.FSelected;
    w.webcamType = webcam.GetWebcamType();
    w.lastNewPicture = webcam.FLastNewPicture;
    w.lastModified = webcam.FLastModified;
    w.serverDate = webcam.FServerDate;
    return w;
}

platform::TDateTime PictureAge(const FilterWebcam& webcam, platform::TDateTime now) {
    platform::TDateTime age = now - webcam.lastNewPicture;
    // The server's Date minus its Last-Modified is how old the picture already was when it was
    // served. For example, a picture that arrived 2 minutes ago and was served 10 minutes after
    // its Last-Modified is 12 minutes old. If either date is 0, only the arrival counts.
    if (webcam.lastModified != 0 && webcam.serverDate != 0) age += webcam.serverDate - webcam.lastModified;
    return age;
}

bool PassesViewFilter(int item, const FilterWebcam& webcam, platform::TDateTime now) {
    switch (item) {
        case kFilterAll: return true;
        case kFilterFavourites: return webcam.favourite;
        case kFilterRunning: return webcam.running;
        case kFilterEnabled: return webcam.enabled;
        case kFilterSelected: return webcam.selected;
        case kFilterStreaming: return webcam.webcamType == 2;
        default:
            // A webcam that never had a picture (lastNewPicture 0) is measured from time 0.
            // Leaving the server correction aside, it passes only while now itself is below the
            // bound.
            return IsTimeFilter(item) && WholeMilliseconds(PictureAge(webcam, now)) <
                                             WholeMilliseconds(platform::DaysFromMinutes(AgeBoundMinutes(item)));
    }
}

int FillDisplayMap(engine::twebcammanager& manager, int item, platform::TDateTime now) {
    // Everything passes: no webcam's records need be read.
    if (item == kFilterAll) return manager.FillDisplayMap([](const engine::twebcam&) { return true; });
    // Now is taken once for the whole pass, so every webcam is judged at the same instant.
    return manager.FillDisplayMap(
        [item, now](const engine::twebcam& webcam) { return PassesViewFilter(item, FilterWebcamOf(webcam), now); });
}

}  // namespace ui
