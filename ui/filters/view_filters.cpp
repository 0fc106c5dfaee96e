/*
 * Links the view filter and the manager's webcam events to the main window (ViewFilterHost) and to
 * the enlarged view (PictureView). A change of filter rebuilds the display map through
 * FillDisplayMap, tells the host the grid changed, and then picks a current webcam that still has
 * a cell. Each picture event redraws the webcam's cell and its quick-bar button. The picture goes
 * into the viewer only while the viewer page shows and the webcam is current. While following new
 * pictures, it also goes in for a motion or untested picture from a shown webcam. The manager's
 * 0-based Index becomes the host's webcam number by adding one.
 */
#include "ui/filters/view_filters.h"

#include "engine/categories.h"
#include "engine/webcam.h"
#include "engine/webcam_events.h"
#include "engine/webcam_manager.h"
#include "media/qt/led_gauge.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "ui/filters/view_filter.h"
#include "ui/filters/view_filter_host.h"

namespace ui {

void UpdateMotionGauge(media::TMMLEDGauge& gauge, std::uint8_t kind, int score, int threshold) {
    // Without a motion test the score means nothing, so the gauge is emptied and its points are
    // left where they were.
    if (kind == engine::kPictureNoTest) {
        gauge.SetProgress(0);
        return;
    }
    gauge.SetProgress(score);
    // Both points sit at the same place: a threshold of 10 puts the zone boundary at 40 on the
    // gauge.
    gauge.SetPoint1(threshold * 4);
    gauge.SetPoint2(threshold * 4);
}

void ViewFilters::ApplyViewFilter() {
    // The clock is read on each call, so the time filters follow the pictures as they age.
    FillDisplayMap(manager_, host_.FilterItem(), platform::Now());
    host_.GridChanged();
}

void ViewFilters::ComboBox1Change() {
    // This is read before the map is rebuilt. If that webcam still has a cell it stays current and
    // nothing is shown again. Otherwise the webcam of cell 0 takes over, or none when cell 0 holds
    // no webcam.
    const int remembered = host_.CurrentWebcam();
    ApplyViewFilter();
    if (!HasCell(remembered)) ShowShownWebcam(manager_.GetCellWebcam(0));
    host_.FocusGrid();
}

void ViewFilters::ReapplyViewFilter(int preferred) {
    ApplyViewFilter();
    ShowShownWebcam(HasCell(preferred) ? preferred : manager_.GetCellWebcam(0));
    // With no current webcam (a number below 1), nothing is marked.
    if (host_.CurrentWebcam() >= 1) host_.MarkCurrentWebcam(host_.CurrentWebcam());
}

void ViewFilters::ShowShownWebcam(int webcam) {
    if (webcam >= 1) host_.ShowWebcam(webcam);
    else host_.ShowNoWebcam();
}

void ViewFilters::Timer4Timer() {
    // The other filters do not depend on time, so the periodic tick leaves their map alone.
    if (IsTimeFilter(host_.FilterItem())) ApplyViewFilter();
}

bool ViewFilters::HasCell(int webcam) const {
    // The range is checked before GetWebcam. A negative FDisplayCell means the filter keeps this
    // webcam out of the grid.
    if (webcam < 1 || webcam > manager_.Count()) return false;
    const engine::twebcam* w = manager_.GetWebcam(webcam);
    return w && w->FDisplayCell >= 0;
}

void ViewFilters::WebcamStatusChanged(int Index, int Status) {
    // The cell and the gauges are refreshed before the index is checked; only the label needs the
    // webcam record.
    host_.RedrawWebcamCell(Index + 1);
    host_.UpdateStatusGauges();
    if (Index < 0 || Index >= manager_.Count()) return;
    const engine::twebcam* webcam = manager_.GetWebcam(Index + 1);
    if (!webcam) return;
    // The record name is in Windows-1252 bytes and is converted to UTF-8 before it becomes a
    // QString.
    host_.SetStatusLabel(QString::fromStdString(platform::Cp1252ToUtf8(webcam->Name())) + QStringLiteral(" - ") +
                         QString::fromStdString(engine::WebcamStatusText(Status)));
}

void ViewFilters::UpdateMotionGauge(std::uint8_t Kind, int Score) {
    ui::UpdateMotionGauge(host_.MotionGauge(), Kind, Score, host_.MotionThreshold());
}

void ViewFilters::ShowCurrentPicture(bool stream, const std::string& FileName, engine::twebcampicture* Picture,
                                     std::uint8_t Kind, int Score) {
    // The view counts as live only when the engine handed over a decoded picture.
    view_.SetShowsLivePicture(Picture != nullptr);
    if (!FileName.empty()) {
        // The new file is listed without building thumbnails for it now.
        const bool thumbnails = host_.DiskShowThumbnails();
        host_.SetDiskShowThumbnails(false);
        // A stream picture only adds to the disk browser's pending count instead of a full
        // refresh. It shows the engine's picture, if there is one, rather than reading the file
        // back.
        if (stream) {
            host_.DiskAddPending();
            host_.ShowWebcamInfo();
            if (Picture) view_.DisplayEnginePicture(*Picture);
        } else {
            host_.DiskRefreshSelectLast();
            host_.ShowWebcamInfo();
            view_.ShowArrivedPictureFile(FileName);
        }
        // The switch is restored after the refresh, so the user's thumbnail choice is kept.
        host_.SetDiskShowThumbnails(thumbnails);
    } else if (Picture) {
        view_.DisplayEnginePicture(*Picture);
        view_.ShowUnsavedCaption();
    }
    // The gauge update and the repaint run in every case, even with neither a file nor a picture.
    UpdateMotionGauge(Kind, Score);
    view_.RepaintPicture();
}

void ViewFilters::AfterPicture(int webcam) {
    host_.RedrawWebcamCell(webcam);
    host_.UpdateQuickBarButton(webcam);
}

void ViewFilters::NewPictureArrived(int Index, const std::string& FileName, const std::string*, std::uint8_t Kind,
                                    engine::twebcampicture* Picture, int Score) {
    const int i = Index + 1;
    // The new picture may make a hidden webcam pass a time filter.
    if (IsTimeFilter(host_.FilterItem()) && !HasCell(i)) ApplyViewFilter();
    if (host_.ViewerPageShown()) {
        if (i == host_.CurrentWebcam()) {
            ShowCurrentPicture(false, FileName, Picture, Kind, Score);
        } else if (host_.FollowNewPictures() &&
                   (Kind == engine::kPictureMotion || Kind == engine::kPictureNoTest) && HasCell(i)) {
            // A motion or untested picture from another shown webcam makes that webcam current,
            // and the gauge shows its score.
            host_.ShowWebcam(i);
            UpdateMotionGauge(Kind, Score);
            host_.MarkCurrentWebcam(host_.CurrentWebcam());
            // CurrentWebcam is read back from the host rather than assumed to be i. The flag is
            // set only if that webcam has a cell.
            if (HasCell(host_.CurrentWebcam())) manager_.GetWebcam(host_.CurrentWebcam())->FNewPicture = true;
            view_.RepaintPicture();
        }
    }
    // This runs whether or not the viewer was touched.
    AfterPicture(i);
}

void ViewFilters::StreamPictureArrived(int Index, const std::string& FileName, const std::string*,
                                       std::uint8_t Kind, engine::twebcampicture* Picture, int Score) {
    const int i = Index + 1;
    // Unlike NewPictureArrived, a stream picture never changes the current webcam and never
    // reapplies a time filter.
    if (host_.ViewerPageShown() && i == host_.CurrentWebcam()) ShowCurrentPicture(true, FileName, Picture, Kind, Score);
    AfterPicture(i);
}

}  // namespace ui
