/*
 * Serves the thumbnail grid from the webcam manager, forwarding each call. Indexes outside
 * 1..Count() give null, empty, nullopt or -1 results without reaching GetWebcam. Webcam() copies a
 * webcam's record fields and flags into a GridWebcam, so the grid works on values rather than on
 * the webcam object.
 */
#include "ui/main/manager_grid_source.h"

#include <algorithm>

#include "engine/webcam.h"
#include "engine/webcam_manager.h"

namespace ui {

engine::twebcam* ManagerGridSource::At(int webcam) const {
    // Indexes count from 1; 0, negatives and anything above Count() give null here.
    if (webcam < 1 || webcam > manager_.Count()) return nullptr;
    return manager_.GetWebcam(webcam);
}

int ManagerGridSource::Count() const { return manager_.Count(); }

int ManagerGridSource::DisplayedCount() const { return manager_.DisplayedCount(); }

// A negative answer from the manager becomes 0, the grid's value for a cell with no webcam.
int ManagerGridSource::GetCellWebcam(int cell) const { return std::max(0, manager_.GetCellWebcam(cell)); }

int ManagerGridSource::DisplayCell(int webcam) const {
    const engine::twebcam* w = At(webcam);
    // -1 when the index does not name a webcam.
    return w ? w->FDisplayCell : -1;
}

std::optional<GridWebcam> ManagerGridSource::Webcam(int webcam) const {
    const engine::twebcam* w = At(webcam);
    if (!w) return std::nullopt;
    const engine::TWebcamDefRec rec = w->Rec();
    GridWebcam cell;
    cell.name = rec.Name.str();
    cell.description = rec.Description.str();
    cell.pictureUrl = rec.PictureURL.str();
    cell.enabled = rec.Enabled != 0;
    cell.status = w->FStatus;
    cell.newPicture = w->FNewPicture;
    cell.favourite = w->Favourite();
    cell.resting = w->FResting;
    cell.selected = w->FSelected;
    return cell;
}

std::optional<bool> ManagerGridSource::SelectedState(int webcam) const {
    const engine::twebcam* w = At(webcam);
    return w ? std::optional<bool>(w->FSelected) : std::nullopt;
}

engine::Bitmap ManagerGridSource::Thumbnail(int webcam) const {
    // An unknown index gives an empty Bitmap without asking the manager.
    if (!At(webcam)) return {};
    return manager_.GetThumbnail(webcam);
}

std::vector<int> ManagerGridSource::SelectedWebcams() const { return manager_.SelectedWebcams(); }

void ManagerGridSource::SetSelected(int webcam, bool selected) { manager_.SetSelected(webcam, selected); }

}  // namespace ui
