/*
 * Serves a fixed list of webcams to the thumbnail grid and records what the grid asks of it.
 * Webcam numbers start at 1 and index webcams at the number minus one, while cells maps each
 * 0-based cell to a webcam number. Webcam refuses freed or out-of-range numbers, and SelectedState
 * builds on it. Mutable counters let const queries log their calls, and the host logs each call as
 * a line of text.
 */
#include "tests/ui/thumbnail_grid_fakes.h"

#include <algorithm>

namespace gridtest {

// freed starts with one false flag per webcam, so every slot holds a webcam until a test sets its
// flag.
FakeSource::FakeSource(int count) : freed(count, false) {
    for (int i = 1; i <= count; ++i) {
        ui::GridWebcam webcam;
        webcam.name = "Cam " + std::to_string(i);
        webcam.pictureUrl = "http://127.0.0.1/cam" + std::to_string(i) + ".jpg";
        webcams.push_back(webcam);
        cells.push_back(i);
    }
}

int FakeSource::GetCellWebcam(int cell) const {
    ++cellsAsked;
    // A cell outside the displayed range answers 0, which no webcam uses because numbering starts
    // at 1.
    return cell >= 0 && cell < DisplayedCount() ? cells[cell] : 0;
}

int FakeSource::DisplayCell(int webcam) const {
    ++cellsAsked;
    const auto it = std::find(cells.begin(), cells.end(), webcam);
    // Gives the first cell showing the webcam, or -1; cells {4, 9, 2} and webcam 2 give 2.
    return it == cells.end() ? -1 : static_cast<int>(it - cells.begin());
}

std::optional<ui::GridWebcam> FakeSource::Webcam(int webcam) const {
    if (webcam < 1 || webcam > Count() || freed[webcam - 1]) return std::nullopt;
    return webcams[webcam - 1];
}

std::optional<bool> FakeSource::SelectedState(int webcam) const {
    const std::optional<ui::GridWebcam> cam = Webcam(webcam);
    return cam ? std::optional<bool>(cam->selected) : std::nullopt;
}

engine::Bitmap FakeSource::Thumbnail(int webcam) const {
    thumbnailsAsked.push_back(webcam);
    engine::Bitmap bitmap(86, 80, 24);
    // Blue, green and red bytes that differ per webcam.
    for (std::size_t i = 0; i < bitmap.size(); i += 3) {
        // Only the blue byte depends on the webcam: webcam 1 gives 40, and webcam 6 wraps back to
        // 0.
        bitmap.data()[i] = static_cast<std::uint8_t>(40 * (webcam % 6));
        bitmap.data()[i + 1] = 0x66;
        bitmap.data()[i + 2] = 0x33;
    }
    return bitmap;
}

std::vector<int> FakeSource::Selected() const {
    std::vector<int> selected;
    for (int i = 1; i <= Count(); ++i)
        if (webcams[i - 1].selected) selected.push_back(i);
    return selected;
}

void FakeHost::ShowWebcam(int webcam) {
    calls << QStringLiteral("show %1").arg(webcam);
    current = webcam;
}

void FakeHost::PopupGridMenu(const QPoint& screenPoint) {
    calls << QStringLiteral("popup");
    popupPoint = screenPoint;
}

}  // namespace gridtest
