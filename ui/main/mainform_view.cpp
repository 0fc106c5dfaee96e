// The main window as the host of its views: the current webcam, its panel, the grid's redraws,
// the view filter and the gauges, the enlarged view's enhancement window.
#include <chrono>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "desktop/tray_icon.h"
#include "engine/motion_settings.h"
#include "engine/webcam.h"
#include "engine/webcam_manager.h"
#include "media/qt/led_gauge.h"
#include "platform/clock.h"
#include "ui/controls/draw_grid1.h"
#include "ui/controls/page_control1.h"
#include "ui/filters/view_filter.h"
#include "ui/filters/view_filters.h"
#include "ui/grid/run_state.h"
#include "ui/grid/thumbnail_grid.h"
#include "ui/icons/icons.h"
#include "ui/main/main_menus.h"
#include "ui/main/quick_bar_link.h"
#include "ui/main/screen_placement.h"
#include "ui/main/status_gauges.h"
#include "ui/main/tsupamain.h"
#include "ui/viewer/imageproc.h"
#include "ui/viewer/viewer.h"
#include "ui/viewer/webcam_info.h"

namespace ui {
namespace {

// One status frame: label texts and gauge requests that arrive within these 16 ms are shown
// together by a single timer timeout.
constexpr std::chrono::milliseconds kStatusFrame(16);

}  // namespace

// Null before the engine exists (Manager empty) or when the engine yields no manager, so every
// caller below checks the result.
engine::twebcammanager* Tsupamain::WebcamManager() const { return Manager ? Manager->Manager() : nullptr; }

QPoint Tsupamain::BelowSpeedButton2() const { return SpeedButton2->mapToGlobal(QPoint(0, SpeedButton2->height())); }

void Tsupamain::MarkCurrentWebcam(int webcam) { FThumbnails->MarkCurrentWebcam(webcam); }

void Tsupamain::RedrawWebcamCell(int webcam) { FThumbnails->RedrawWebcamCell(webcam); }

void Tsupamain::UpdateGridRows() { FThumbnails->UpdateGridRows(); }

void Tsupamain::RepaintGrid() { FThumbnails->Repaint(); }

// The rows are updated first so that the repaint draws the grid at its new row count.
void Tsupamain::GridChanged() {
    UpdateGridRows();
    RepaintGrid();
}

// Without the view filters, the grid is only laid out and redrawn with the display map it already
// has.
void Tsupamain::ApplyViewFilter() {
    if (FFilters) FFilters->ApplyViewFilter();
    else GridChanged();
}

void Tsupamain::ReapplyViewFilter(int preferred) {
    if (FFilters) FFilters->ReapplyViewFilter(preferred);
    else GridChanged();
}

// Ignored once Closing is set, so filter work does not run on parts being torn down.
void Tsupamain::Timer4Timer() {
    if (!Closing && FFilters) FFilters->Timer4Timer();
}

int Tsupamain::FilterItem() const { return ComboBox1->currentIndex(); }

// The blocker keeps ComboBox1's change handler from firing on the index change; the filter is
// applied here instead, exactly once.
void Tsupamain::ShowFilter(int item) {
    const QSignalBlocker blocker(ComboBox1);
    ComboBox1->setCurrentIndex(item);
    ApplyViewFilter();
}

// The blocker ends at the inner brace, so the index change itself fires nothing; the filters'
// change handler is then called explicitly, once. Without FFilters only the index moves.
void Tsupamain::ShowFavourites() {
    {
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->setCurrentIndex(kFilterFavourites);
    }
    if (FFilters) FFilters->ComboBox1Change();
}

void Tsupamain::FocusGrid() {
    DrawGrid11->setFocus();
    // ShiftState is cleared together with the focus move, so the grid starts from state 0.
    FThumbnails->ShiftState = 0;
}

// Display adapts the form to RunStateView for this one call only. StopRequested is copied into
// FRunState before ui::SetRunState and back after it, because that call may change it; the tray
// flag passed is whether DiskMan.TrayIcon is nonzero.
void Tsupamain::SetRunState(int code) {
    // What the run state shows of the window.
    class Display : public RunStateView {
    public:
        explicit Display(Tsupamain& form) : form_(form) {}
        void SetStopAllImage(int imageIndex) override {
            FindCommand(form_, "ToolButton9")->setIcon(StopAllIcon(imageIndex));
        }
        void SetTrayIconEnabled(bool enabled) override {
            form_.PGTrayIcon951->SetState(enabled ? desktop::tsEnabled : desktop::tsDisabled);
        }
        void ResetCursor() override {
            while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        }
        void SetStatusText(const QString& text) override { form_.SetStatusLabel(text); }
        void SetThumbnailButtonCaption(const QString& caption) override { form_.FDisk->BitBtn2->setText(caption); }
        void ApplyDiskThumbnailSwitch() override { form_.FDisk->ApplyThumbnailSwitch(); }

    private:
        Tsupamain& form_;
    } display(*this);
    FRunState.StopRequested = StopRequested;
    ui::SetRunState(code, FRunState, display, DiskMan.TrayIcon != 0);
    StopRequested = FRunState.StopRequested;
}

bool Tsupamain::ViewerPageShown() const { return PageControl2->currentWidget() == TabSheet11; }

// The label takes the last text of a frame: every new text of the label lays the window out again.
void Tsupamain::SetStatusLabel(const QString& text) {
    // Only the latest text is kept: several calls within one frame end in a single setText when
    // the frame fires.
    FStatusLabelText = text;
    FStatusLabelDue = true;
    StartStatusFrame();
}

void Tsupamain::StartStatusFrame() {
    // The timer is made on first use, with the form as parent, and is reused for every later
    // frame.
    if (!FStatusFrame) {
        FStatusFrame = new QTimer(this);
        FStatusFrame->setSingleShot(true);
        FStatusFrame->setInterval(kStatusFrame);
        connect(FStatusFrame, &QTimer::timeout, this, [this] { ShowStatusFrame(); });
    }
    // A running timer is not restarted, so a steady stream of calls is still shown within 16 ms
    // instead of being postponed again and again.
    if (!FStatusFrame->isActive()) FStatusFrame->start();
}

void Tsupamain::SetStatusText(const QString& text) {
    // Empty text is dropped; other text gets a leading space, e.g. "Arrêt" is shown as " Arrêt".
    if (!text.isEmpty()) SetStatusLabel(QStringLiteral(" ") + text);
}

void Tsupamain::RememberDiskPageState() {
    // The Disque page is stored as 2 and any other page as 1; AutoLoad is 1 or 0 from CheckBox25.
    DiskMan.ActivePage = PageControl2->currentWidget() == TabSheet12 ? 2 : 1;
    DiskMan.AutoLoad = CheckBox25->isChecked() ? 1 : 0;
}


void Tsupamain::LoadCurrentMotionSettings() {
    engine::twebcammanager* manager = WebcamManager();
    // FCurrentWebcam counts from 1, with 0 meaning none; outside 1..Count() the defaults are
    // loaded from a null record. The default-built rec2 is never passed.
    const bool known = manager && FCurrentWebcam >= 1 && FCurrentWebcam <= manager->Count();
    const engine::TWebcamDef1Rec rec2 = known ? manager->GetWebcam(FCurrentWebcam)->Rec2() : engine::TWebcamDef1Rec{};
    KeepMotionSettings(engine::LoadMotionSettings(known ? &rec2 : nullptr));
    // Both gauge points sit at four times the threshold: a threshold of 25 puts them at 100.
    SetMotionGaugePoints(MotionThreshold() * 4);
}

void Tsupamain::SetMotionGaugePoints(int point) {
    Gauges[4]->SetPoint1(point);
    Gauges[4]->SetPoint2(point);
}

// Under load the engine's status changes come by the thousand a second: the gauges read the
// queue lengths and thread states (under the engine's locks) once a frame, not at each change.
void Tsupamain::UpdateStatusGauges() {
    FStatusGaugesDue = true;
    StartStatusFrame();
}

void Tsupamain::ShowStatusFrame() {
    // The label is set only when a text came this frame; the gauges are read only when
    // UpdateStatusGauges asked for it. Without a manager the counts keep StatusGaugeInput's
    // defaults and the thread count is 0.
    if (FStatusLabelDue) Label1->setText(FStatusLabelText);
    FStatusLabelDue = false;
    if (!FStatusGaugesDue) return;
    FStatusGaugesDue = false;
    engine::twebcammanager* manager = WebcamManager();
    StatusGaugeInput in;
    if (manager) {
        in.running = manager->RunningCount();
        in.queued = manager->FQueues.QueuedCount();
        in.waiting = manager->FQueues.WaitingCount();
        manager->CountThreadStates(in.checkingHeader, in.fetchingPicture);
    }
    in.threadCount = Manager ? Manager->ThreadCount() : 0;
    const StatusGaugeValues values = StatusGauges(in);
    Gauges[0]->SetProgress(values.queued);
    Gauges[1]->SetProgress(values.waiting);
    Gauges[2]->SetProgress(values.picture);
    Gauges[3]->SetProgress(values.header);
}

void Tsupamain::ShowWebcam(int webcam) {
    // Does nothing before FSwitch exists.
    if (!FSwitch) return;
    FSwitch->ShowWebcam(webcam);
    if (FCurrentWebcam == 0) ShowWebcamInfo();  // none left: the panel shows nobody
}

// The grid shows no webcam: nothing of the one current before stays on show, and no command
// on "the selected" webcam acts on a hidden one.
void Tsupamain::ShowNoWebcam() {
    if (FSwitch) FSwitch->ShowNoWebcam();
    // Zeroed before ShowWebcamInfo, which reads FCurrentWebcam to decide that the four labels are
    // cleared.
    FCurrentWebcam = 0;
    FDisk->OpenWebcamFolder(std::string());
    ShowWebcamInfo();
}

void Tsupamain::ShowWebcamInfo() {
    engine::twebcammanager* manager = WebcamManager();
    const engine::twebcam* webcam =
        manager && FCurrentWebcam >= 1 && FCurrentWebcam <= manager->Count() ? manager->GetWebcam(FCurrentWebcam)
                                                                             : nullptr;
    // With no valid current webcam, only the labels are cleared; the toolbar commands keep their
    // last states.
    if (!webcam) {
        for (QLabel* label : {Label2, Label4, Label5, Label16}) label->clear();
        return;
    }
    const WebcamInfo info = WebcamInfoOf(*webcam, DiskEntryCount(), FDisk->DiskThumbs().Pending(), platform::Now());
    Label2->setText(info.name);
    Label4->setText(info.runState);
    Label5->setText(info.fileCount);
    Label16->setText(info.description);
    QAction* start = FindCommand(*this, "ToolButton13");
    QAction* stop = FindCommand(*this, "ToolButton14");
    // Start and stop are checked as a pair by running state, and both are usable only on an
    // enabled webcam; ToolButton20 and ToolButton19 show enabled and disabled.
    start->setChecked(info.running);
    stop->setChecked(!info.running);
    start->setEnabled(info.enabled);
    stop->setEnabled(info.enabled);
    FindCommand(*this, "ToolButton20")->setChecked(info.enabled);
    FindCommand(*this, "ToolButton19")->setChecked(!info.enabled);
    Panel9->update();
}

void Tsupamain::EnhanceSettingsChanged(const EnhanceSettings& settings) {
    SpeedButton3->setChecked(settings.on);
    imageproc().SetPositions(settings.level, settings.mix);
}

void Tsupamain::WebcamBecameCurrent(int webcam, int cell) {
    engine::twebcammanager* manager = WebcamManager();
    // ToolButton1 is off at the first cell and ToolButton2 at the last displayed one: with 10
    // displayed cells, cell 9 turns ToolButton2 off. With no manager, ToolButton2 is off.
    FindCommand(*this, "ToolButton1")->setEnabled(cell != 0);
    FindCommand(*this, "ToolButton2")->setEnabled(manager && cell != manager->DisplayedCount() - 1);
    UpdateQuickBarButton(webcam);  // its new picture has been seen
}

void Tsupamain::UpdateQuickBarButton(int webcam) { FQuickBar->UpdateWebcamButton(webcam); }

void Tsupamain::MoveGridCursor(int webcam) { FThumbnails->MoveCursorTo(webcam); }

// Enhancement on or off for the shown picture.
void Tsupamain::SpeedButton3Click() {
    // The button's checked state after the press decides; the picture is then drawn again with it.
    FViewer->Enhance.on = SpeedButton3->isChecked();
    FViewer->RedisplayPicture();
}

// A right press on SpeedButton3: the enhancement window opens below SpeedButton2 (on the
// screen), not modal.
void Tsupamain::OpenImageproc() {
    Timageproc& window = imageproc();
    // The wanted point is pulled back inside the available area of the form's screen at the
    // window's framed size, then the window takes the viewer's current level and mix.
    window.move(PlaceOnScreenOf(*this, window, BelowSpeedButton2()));
    window.SetValues(FViewer->Enhance.level, FViewer->Enhance.mix);
}

void Tsupamain::ImageprocChange(int level, int mix) {
    // Both values are stored before one redisplay, so the picture is not drawn with half of a
    // change.
    FViewer->Enhance.level = level;
    FViewer->Enhance.mix = mix;
    FViewer->RedisplayPicture();
}

}  // namespace ui
