/*
 * Draws the thumbnail grid and turns its mouse, key and tool-tip events into changes of the
 * selection and of the current webcam. The constructor wires the TDrawGrid1 callbacks to this
 * object and filters the viewport's tool-tip events. Drawing and hints read the webcams through
 * source_; showing a webcam, menus and motion settings go to host_. A cell number is row x
 * ColCount + column, and the source's display map turns it into a webcam number; CellWebcam and
 * DisplayCell do this with range checks. Count and DisplayedCount give 0 without a source, so both
 * then find nothing. A single-shot timer gathers resizes and then recomputes columns and rows.
 */
#include "ui/grid/thumbnail_grid.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

#include "media/color.h"
#include "media/qt/qt_convert.h"
#include "ui/controls/draw_grid1.h"
#include "ui/dialogs/record_text.h"
#include "ui/grid/bitmap_image.h"
#include "ui/grid/cell_geometry.h"
#include "ui/grid/dragged_webcam.h"
#include "ui/grid/grid_host.h"
#include "ui/grid/grid_source.h"
#include "ui/grid/thumbnail_cell.h"

namespace ui {

namespace {

// Each resize restarts this wait, so columns are recomputed once, 400 ms after the last resize.
constexpr int kRelayoutDelayMs = 400;
// How long a hint stays shown, in milliseconds, handed to QToolTip.
constexpr int kHintHidePauseMs = 4000;
// The hint's lines end in LF CR.
const QString kHintLineEnd = QStringLiteral("\n\r");

}  // namespace

ThumbnailGrid::ThumbnailGrid(TDrawGrid1& grid, ThumbnailGridHost& host, QObject* parent)
    : QObject(parent), grid_(grid), host_(host), resizetimer_(new QTimer(this)) {
    resizetimer_->setObjectName(QStringLiteral("resizetimer"));
    resizetimer_->setSingleShot(true);
    resizetimer_->setInterval(kRelayoutDelayMs);
    connect(resizetimer_, &QTimer::timeout, this, &ThumbnailGrid::resizetimerTimer);
    // The grid calls these callbacks, and this object does the work for drawing, mouse, keys and
    // drag start.
    grid_.OnDrawCell = [this](QPainter& painter, int col, int row, const QRect& rect) {
        DrawCell(painter, col, row, rect);
    };
    grid_.OnMouseDown = [this](Qt::MouseButton button, TShiftState, int x, int y) { MouseDown(button, x, y); };
    grid_.OnKeyDown = [this](int& key, TShiftState shift) { FormKeyDown(key, shift); };
    grid_.OnKeyUp = [this](int& key, TShiftState shift) { KeyUp(key, shift); };
    // A drag started by the grid carries webcam 0; ViewerDrag instead makes one that carries the
    // current webcam.
    grid_.OnStartDrag = [] { return new tdraggedwebcam(0); };
    // The viewport's tool-tip events reach eventFilter through this.
    grid_.viewport()->installEventFilter(this);
}

int ThumbnailGrid::Count() const { return source_ ? source_->Count() : 0; }
int ThumbnailGrid::DisplayedCount() const { return source_ ? source_->DisplayedCount() : 0; }

int ThumbnailGrid::CellWebcam(int cell) const {
    // Cells beyond those in use give 0, as does every cell while there is no source, because
    // DisplayedCount is then 0.
    if (cell < 0 || cell >= DisplayedCount()) return 0;
    const int webcam = source_->GetCellWebcam(cell);
    // Only the presence of the optional is tested here, not its selected value. A webcam outside
    // 1..Count, or with an empty slot, counts as none.
    return webcam >= 1 && webcam <= Count() && source_->SelectedState(webcam) ? webcam : 0;
}

int ThumbnailGrid::DisplayCell(int webcam) const {
    return webcam >= 1 && webcam <= Count() ? source_->DisplayCell(webcam) : -1;
}

bool ThumbnailGrid::IsInACell(int webcam) const {
    const int cell = DisplayCell(webcam);
    // Both directions must agree: the webcam's cell must map back to that same webcam.
    return cell >= 0 && CellWebcam(cell) == webcam;
}

bool ThumbnailGrid::IsSelected(int webcam) const { return source_->SelectedState(webcam).value_or(false); }

void ThumbnailGrid::SetSelected(int webcam, bool selected) {
    source_->SetSelected(webcam, selected);
    // The cell is repainted at once, so each change of selection shows.
    RedrawWebcamCell(webcam);
}

void ThumbnailGrid::SetThumbnailSize(int thumbWidth, int thumbHeight) {
    const QSize cell = ThumbnailCellSize(thumbWidth, thumbHeight);
    grid_.SetDefaultColWidth(cell.width());
    grid_.SetDefaultRowHeight(cell.height());
    grid_.setMinimumWidth(GridLeastWidth(cell.width(), grid_.frameWidth(),
                                         grid_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid_)));
}

void ThumbnailGrid::RedrawWebcamCell(int webcam) {
    const int cell = DisplayCell(webcam);
    if (cell < 0) return;
    // For example, with 4 columns, cell 9 is column 1 of row 2.
    grid_.InvalidateCell(cell % grid_.ColCount(), cell / grid_.ColCount());
}

void ThumbnailGrid::UpdateGridRows() { grid_.SetRowCount(GridRows(DisplayedCount(), grid_.ColCount())); }

void ThumbnailGrid::Repaint() { grid_.viewport()->update(); }

void ThumbnailGrid::FormResize() { resizetimer_->start(); }

void ThumbnailGrid::resizetimerTimer() {
    // BeforeRelayout, when set, runs before the column count changes.
    if (BeforeRelayout) BeforeRelayout();
    resizetimer_->stop();
    // The columns follow the grid's size and default cell size even without a source (Count is
    // then 0); the rows and the repaint wait for a source.
    grid_.SetColCount(GridColumns(grid_.width(), grid_.height(),
                                  QSize(grid_.DefaultColWidth(), grid_.DefaultRowHeight()), Count()));
    if (!source_) return;
    UpdateGridRows();
    grid_.viewport()->update();
}

void ThumbnailGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect) const {
    const int webcam = CellWebcam(grid_.ColCount() * row + col);
    const std::optional<GridWebcam> cam = webcam ? source_->Webcam(webcam) : std::nullopt;
    // An unused cell, or a webcam with an empty slot, is painted in the window colour.
    if (!cam) {
        painter.fillRect(rect, media::ToQColor(media::clWindow));
        return;
    }
    // The thumbnail is a fresh copy on each draw. The whole cell is rendered to an image of its
    // size and drawn at its top-left corner.
    const ThumbnailCellLook look = CellLookOf(*cam, ImageOfBitmap(source_->Thumbnail(webcam)), host_.StatusLEDs());
    painter.drawImage(rect.topLeft(), RenderThumbnailCell(rect.size(), look));
}

void ThumbnailGrid::ShowAndMark(int webcam) {
    host_.ShowWebcam(webcam);
    MarkCurrentWebcam(webcam);
}

void ThumbnailGrid::MarkCurrentWebcam(int webcam) {
    // A webcam without a cell is not marked, and the host's motion settings are not loaded for it.
    if (DisplayCell(webcam) < 0) return;
    host_.LoadCurrentMotionSettings();
    // Only the selected webcams can lose their mark: no look at every cell of a long list.
    for (const int other : source_->SelectedWebcams())
        if (other != webcam && IsInACell(other)) SetSelected(other, false);
    // The webcam's own selection is set only when it is not yet selected, which saves a redraw.
    if (IsInACell(webcam) && !IsSelected(webcam)) SetSelected(webcam, true);
}

void ThumbnailGrid::MoveCursorTo(int webcam) {
    const int cell = DisplayCell(webcam);
    if (cell >= 0) grid_.SetCurrentCell(cell % grid_.ColCount(), cell / grid_.ColCount());
}

void ThumbnailGrid::MouseDown(Qt::MouseButton button, int x, int y) {
    int col = 0, row = 0;
    // Only a left press on a cell moves the current cell: a press beside every cell, or with
    // another button than the right one, must not act on the cell that was current before.
    if (button != Qt::RightButton && (button != Qt::LeftButton || !grid_.MouseToCell(QPoint(x, y), col, row))) return;
    // The webcam comes from the grid's current cell, not from col and row. A right press therefore
    // acts on whichever cell is current.
    const int webcam = CellWebcam(grid_.Row() * grid_.ColCount() + grid_.Col());
    if (!webcam) return;
    // This is kept for the Shift range below, which starts from the webcam that was current before
    // this press.
    PreviousWebcam = host_.CurrentWebcam();
    if (button == Qt::RightButton) {
        host_.PopupGridMenu(grid_.viewport()->mapToGlobal(QPoint(x, y)));
        return;
    }
    // ShiftState comes from the last key event, not from this press. With neither Shift nor Ctrl,
    // the webcam becomes current and the only marked one. Ctrl alone toggles its selection. Shift
    // selects a range, but only when the webcam is not yet selected.
    if (!(ShiftState & (ssShift | ssCtrl))) {
        ShowAndMark(webcam);
    } else if (!(ShiftState & ssShift)) {
        SetSelected(webcam, !IsSelected(webcam));
    } else if (!IsSelected(webcam)) {
        // From the previous webcam's cell to this one; a previous webcam that is not shown
        // gives this webcam alone.
        const int here = DisplayCell(webcam), before = DisplayCell(PreviousWebcam);
        // For example, with the previous webcam in cell 7 and this one in cell 3, cells 3 to 7 are
        // selected, and unused cells are skipped.
        const int first = before < 0 ? here : std::min(before, here), last = before < 0 ? here : std::max(before, here);
        for (int cell = first; cell <= last; ++cell)
            if (const int other = CellWebcam(cell)) SetSelected(other, true);
    }
    // Every left press that gets this far may start a drag from this screen point.
    DragStartPoint = grid_.viewport()->mapToGlobal(QPoint(x, y));
    grid_.BeginDrag(false);
}

void ThumbnailGrid::FormKeyDown(int& key, TShiftState shift) {
    ShiftState = shift;
    // Any of Shift, Alt or Ctrl counts as a modifier.
    const bool modified = (shift & (ssShift | ssAlt | ssCtrl)) != 0;
    switch (key) {
        // Left and Right step through the pictures; with a modifier they jump to the first or the
        // last picture.
        case Qt::Key_Left: modified ? host_.FirstPicture() : host_.PreviousPicture(); break;
        case Qt::Key_Right: modified ? host_.LastPicture() : host_.NextPicture(); break;
        case Qt::Key_Up:
            if (!modified) {
                ShowPreviousWebcam();
            } else {
                // Modified Up shows webcam 1 whether or not it has a cell; MarkCurrentWebcam then
                // marks nothing if it has none.
                if (Count() >= 1) host_.ShowWebcam(1);
                MarkCurrentWebcam(host_.CurrentWebcam());
            }
            break;
        case Qt::Key_Down:
            if (!modified) {
                ShowNextWebcam();
            } else {
                // Modified Down shows the webcam of the last cell in use, if there is one.
                if (const int last = CellWebcam(DisplayedCount() - 1)) host_.ShowWebcam(last);
                MarkCurrentWebcam(host_.CurrentWebcam());
            }
            break;
        // Other keys keep their code, so the grid still handles them.
        default: return;
    }
    // Setting the key to zero tells the grid the key was handled.
    key = 0;
}

void ThumbnailGrid::KeyUp(int&, TShiftState shift) { ShiftState = shift; }

void ThumbnailGrid::ShowPreviousWebcam() {
    // This clears the remembered modifiers, so the next press counts as a plain one.
    ShiftState = 0;
    const int cell = DisplayCell(host_.CurrentWebcam());
    // At cell 0, or with no current cell (-1), nothing moves, but the current webcam is still
    // marked.
    if (cell > 0)
        if (const int webcam = CellWebcam(cell - 1)) host_.ShowWebcam(webcam);
    MarkCurrentWebcam(host_.CurrentWebcam());
}

void ThumbnailGrid::ShowNextWebcam() {
    ShiftState = 0;
    const int cell = DisplayCell(host_.CurrentWebcam());
    // With no current cell, cell -1 + 1 = 0 is shown, unless the map is empty.
    if (cell != DisplayedCount() - 1)
        if (const int webcam = CellWebcam(cell + 1)) host_.ShowWebcam(webcam);
    MarkCurrentWebcam(host_.CurrentWebcam());
}

void ThumbnailGrid::SelectAll() {
    for (int cell = 0; cell < DisplayedCount(); ++cell)
        if (const int webcam = CellWebcam(cell)) SetSelected(webcam, true);
}

std::optional<QString> ThumbnailGrid::HintText(const QPoint& point) const {
    int col = 0, row = 0;
    // There is no hint while hints are off or when the point lies beside every cell.
    if (!host_.WebcamHints() || !grid_.MouseToCell(point, col, row)) return std::nullopt;
    const int webcam = CellWebcam(row * grid_.ColCount() + col);
    const std::optional<GridWebcam> cam = webcam ? source_->Webcam(webcam) : std::nullopt;
    if (!cam) return std::nullopt;
    // The lines are the name, then the description when it is not empty, then the picture URL,
    // each converted from record bytes.
    QString text = FromRecord(cam->name) + kHintLineEnd;
    if (!cam->description.empty()) text += FromRecord(cam->description) + kHintLineEnd;
    return text + FromRecord(cam->pictureUrl);
}

std::unique_ptr<tdraggedwebcam> ThumbnailGrid::ViewerDrag() const {
    const int current = host_.CurrentWebcam();
    // With no current webcam in range, no drag object is made.
    if (current < 1 || current > Count()) return nullptr;
    return std::make_unique<tdraggedwebcam>(current);
}

bool ThumbnailGrid::eventFilter(QObject* watched, QEvent* event) {
    // Every other object and event type goes on to the default handling.
    if (watched != grid_.viewport() || event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
    const auto& help = static_cast<QHelpEvent&>(*event);
    const std::optional<QString> text = HintText(help.pos());
    int col = 0, row = 0;
    if (text && grid_.MouseToCell(help.pos(), col, row)) {
        // Kept to the cell, so that moving to the next cell brings up that cell's hint. The tool
        // tip breaks lines at LF alone and would show each CR as a blank.
        QToolTip::showText(help.globalPos(), QString(*text).remove(QLatin1Char('\r')), grid_.viewport(),
                           grid_.CellRect(col, row), kHintHidePauseMs);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    // The tool-tip event is consumed either way; hideText clears a hint left over from another
    // cell.
    return true;
}

}  // namespace ui
