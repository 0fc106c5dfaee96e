/*
 * Runs the screen saver window. FormCreate reads the settings and checks the webcam definitions,
 * the main program's lock and the picture list. Start or StandIdle follows from its answer, and
 * RecheckMainProgram shows that order. Timer1 drives NextPicture, which shows a saved picture or
 * starts a live fetch; the fetch callback shows the result or falls back to a saved one. Timer1 is
 * restarted only after each showing. FClosing is shared by all the steps: once set, timers and
 * callbacks draw nothing.
 */
#include "saver/tssform.h"

#include "engine/definition_files.h"
#include "platform/cp1252.h"
#include "platform/qt/prompts.h"
#include "platform/safe_name.h"
#include "saver/host_window.h"
#include "saver/input_grab.h"
#include "saver/saver_instance.h"
#include "saver/saver_canvas.h"
#include "saver/saver_list.h"
#include "saver/saver_picture.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <filesystem>

namespace saver {
namespace {

// Record text is stored as code page 1252 bytes, so it is turned into UTF-8 before Qt sees it.
QString FromRecord(std::string_view bytes) { return QString::fromStdString(platform::Cp1252ToUtf8(bytes)); }

}  // namespace

// The child widgets and timers are parented to this form, so Qt deletes them with it. A move
// reported by the grab counts as activity only when FTravel judges the pointer to have travelled.
Tssform::Tssform(WId hostWindow, QWidget* parent)
    : QWidget(parent), FHostWindow(hostWindow), Image1(new SaverCanvas(this)), Panel1(new QLabel(this)),
      Timer1(new QTimer(this)), MainProgramRecheck(new QTimer(this)), FGrab(new InputGrab(*this)) {
    setObjectName(QStringLiteral("ssform"));
    setWindowTitle(QStringLiteral("Orvello Screen Saver"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, QColor(0, 128, 0));
    setPalette(black);
    setFocusPolicy(Qt::StrongFocus);

    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kCaptionPanelHeight);
    Panel1->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    Panel1->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Image1, 1);
    layout->addWidget(Panel1);

    // Mouse tracking makes move events arrive with no button held. The travel check depends on
    // those events.
    for (QWidget* control : {static_cast<QWidget*>(this), static_cast<QWidget*>(Image1), static_cast<QWidget*>(Panel1)})
        control->setMouseTracking(true);
    // The children would otherwise take the clicks and moves themselves. The filter routes them to
    // this form and re-places the picture when Image1 is resized.
    Image1->installEventFilter(this);
    Panel1->installEventFilter(this);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &Tssform::NextPicture);
    MainProgramRecheck->setObjectName(QStringLiteral("MainProgramRecheck"));
    MainProgramRecheck->setInterval(kMainProgramRecheckMs);
    connect(MainProgramRecheck, &QTimer::timeout, this, &Tssform::RecheckMainProgram);
    connect(FGrab, &InputGrab::pressed, this, &Tssform::UserActivity);
    connect(FGrab, &InputGrab::moved, this, [this](QPoint global) {
        if (FTravel.Moved(global)) UserActivity();
    });
}

// FClosing is set first so that callbacks, which check it, draw nothing. The fetch thread is
// released from the unique_ptr instead of being destroyed here, and Abandon is called on it.
Tssform::~Tssform() {
    FClosing = true;
    if (FThread) FThread.release()->Abandon();
}

void Tssform::Report(const QString& text, platform::Prompts::Icon icon) {
    // A saver inside a daemon's window shows no dialog. The text is kept as FReason, which
    // StandIdle later shows as the caption.
    if (FHostWindow != 0) {
        FReason = text;
        return;
    }
    platform::CurrentPrompts().Message(text, icon);
}

bool Tssform::FormCreate() {
    FHeldBackByMain = false;
    FSettings = ReadSaverSettings();
    FDataDir = FSettings.DataFolder();
    const engine::TExtra1Rec& extra1 = FSettings.extra1;
    // A data folder shorter than 2 characters counts as unset.
    if (FDataDir.size() < 2 || !std::filesystem::exists(FDataDir + engine::kWebcamsDef)) {
        Report(QStringLiteral("Orvello Screen Saver cannot run. There are no webcams currently defined. Run Orvello "
                              "to define some."),
               platform::Prompts::Icon::Error);
        FClosing = true;
        return false;
    }
    FTravel.Reset(QCursor::pos());
    // Savers of several screens would take each other's hold for the main program's: one in
    // a daemon's window only asks.
    if (extra1.SaverWithMain == 0 &&
        !NobodyElseHolds(FHostWindow != 0 ? FSemaphore.Probe() : FSemaphore.Acquire(), FSemaphore)) {
        FClosing = true;  // the main program runs
        FHeldBackByMain = true;
        return false;
    }
    FList = BuildSaverList(FDataDir, extra1);
    // The rotation is built anew on each FormCreate, in order when SaverInOrder is non-zero.
    rotation_ = PictureRotation(extra1.SaverInOrder != 0);
    if (FList.empty()) {
        Report(extra1.SaverSavedOnly == 1
                   ? QStringLiteral("There are no saved images to display. Run Orvello to capture some pictures")
                   : QStringLiteral("There are no webcams defined. Run Orvello to configure"));
        FClosing = true;
        return false;
    }
    Timer1->setInterval(PictureIntervalMs(extra1.SaverInterval));
    return true;
}

void Tssform::Start() {
    // After a failed FormCreate, FClosing is set, so Start does nothing.
    if (FClosing) return;
    ShowWindow();
    // The travel is reset again so that pointer motion before the window appeared does not end the
    // saver.
    FTravel.Reset(QCursor::pos());
    Image1->ClearPicture();
    SetCaption(QStringLiteral("Orvello Screen Saver - Loading first image..."));
    NextPicture();
}

void Tssform::StandIdle() {
    FClosing = true;  // nothing is drawn but the reason
    ShowWindow();
    Image1->ClearPicture();
    SetCaption(FReason);
    // Only a hold by the main program is looked at again; the other reasons stay until the saver
    // ends.
    if (FHeldBackByMain) MainProgramRecheck->start();
}

void Tssform::RecheckMainProgram() {
    const platform::LockFile::Result answer = FSemaphore.Probe();
    // A lock that cannot be taken was reported at the start; it is looked at again quietly.
    if (answer == platform::LockFile::Result::Failed || !NobodyElseHolds(answer, FSemaphore)) return;
    MainProgramRecheck->stop();
    // FClosing is cleared because FormCreate and Start skip their work while it is set. If the
    // lock is held again, or FormCreate fails for another reason, StandIdle runs with that reason.
    FClosing = false;
    if (FormCreate()) Start();
    else StandIdle();
}

void Tssform::ShowWindow() {
    // A form that stood idle and then starts is neither re-parented nor grabbed twice.
    if (isVisible()) return;  // standing idle before it started
    if (FHostWindow != 0) {
        // Inside the daemon's window, sized to it. The foreign window object lives as long as
        // the process: ours is its child.
        QWindow* host = QWindow::fromWinId(FHostWindow);
        // winId forces a native window, so windowHandle is not null before setParent.
        winId();
        windowHandle()->setParent(host);
        setGeometry(QRect(QPoint(0, 0), HostWindowSize(FHostWindow)));
        show();
    } else {
        setWindowFlag(Qt::WindowStaysOnTopHint);
        // The form covers the screen it is on, hides the cursor and grabs input, so a key or click
        // anywhere ends it.
        setGeometry(screen()->geometry());
        showFullScreen();
        activateWindow();
        setCursor(Qt::BlankCursor);
        FGrab->Start();
    }
}

QString Tssform::caption() const { return Panel1->text(); }
QRect Tssform::drawRect() const { return Image1->drawRect(); }

void Tssform::SetCaption(const QString& text) { Panel1->setText(text); }

void Tssform::NextPicture() {
    // The timer is stopped first so that a slow fetch gets no second tick. It is restarted only
    // once a picture, or a fall-back, has been shown, so the interval counts from each showing.
    Timer1->stop();
    if (FClosing) return;
    if (SavedOnly()) {
        SelectNextWebcam(true);
        ShowSavedPicture();
        Timer1->start();
        return;
    }
    SelectNextWebcam(false);
    // The previous fetch has delivered its reply; its thread ends right after.
    FThread.reset();
    FThread = std::make_unique<LiveFetchThread>(LiveRequestFor(FList[index()].FRec, FSettings),
                                                [this](const LiveReply& reply) {
                                                    // Both branches return at once when FClosing was set
                                                    // while the fetch ran.
                                                    if (reply.ok) ShowDownloadedPicture(reply);
                                                    else FallBackToSaved();
                                                });
}

void Tssform::SelectNextWebcam(bool savedOnly) { rotation_.SelectNext(FList, savedOnly); }

void Tssform::ShowDownloadedPicture(const LiveReply& reply) {
    if (FClosing) return;
    FPicture = DecodePicture(reply.body);
    // A body that does not decode is handled like a failed fetch.
    if (FPicture.isNull()) {
        FallBackToSaved();
        return;
    }
    DrawPicture(true);
    Timer1->start();
}

void Tssform::FallBackToSaved() {
    if (FClosing) return;
    rotation_.BeginFallBack(FList);
    ShowSavedPicture();
    rotation_.EndFallBack();  // the live rotation goes on from the webcam that failed
    // The timer is restarted even when no saved picture could be shown, so the rotation goes on.
    Timer1->start();
}

void Tssform::ShowSavedPicture() {
    if (index() < 0) {
        SetCaption(QStringLiteral("Orvello Screen Saver -- No saved images available"));
        return;
    }
    const engine::TWebcamDefRec& rec = FList[index()].FRec;
    const std::vector<std::string> names = SavedPictureNames(FDataDir, rec);
    // With no saved names, or a file that does not load, the previous picture and caption stay.
    if (names.empty()) return;
    const std::string& name = names[rotation_.PickSaved(names.size())];
    QImage picture = LoadPictureFile(platform::SafeSubfolder(FDataDir, rec.Name.view()) + name);
    if (picture.isNull()) return;  // the previous picture stays
    FPicture = std::move(picture);
    DrawPicture(false);
}

void Tssform::DrawPicture(bool live) {
    if (index() < 0) {
        SetCaption(QStringLiteral("No saved images available"));
        return;
    }
    if (FPicture.isNull()) return;
    const engine::TWebcamDefRec& rec = FList[index()].FRec;
    // The description is used, or the URL when the description is empty. For example, a live
    // picture from a webcam described "Harbour" gets the caption "Harbour  (Current view)".
    FCaption = FromRecord(rec.Description.empty() ? rec.PictureURL.view() : rec.Description.view()) +
               (live ? QStringLiteral("  (Current view)") : QStringLiteral("  (Saved view)"));
    SetCaption(FCaption);
    PlacePicture();
}

void Tssform::PlacePicture() {
    if (FPicture.isNull()) return;
    // The picture is fitted to Image1's current size by the SaverDisplay mode. The eventFilter
    // calls this again on every resize of Image1.
    Image1->ShowPicture(FPicture, PictureRect(FPicture.width(), FPicture.height(), Image1->width(), Image1->height(),
                                              FSettings.extra1.SaverDisplay));
}

void Tssform::UserActivity() {
    if (FHostWindow != 0) return;  // the daemon ends a saver drawing into its window
    EndSaver();
}

void Tssform::EndSaver() {
    // FClosing makes a second call do nothing. Events can still arrive between ended and the end
    // of the event loop.
    if (FClosing) return;
    FClosing = true;
    Timer1->stop();
    if (FThread) FThread->Cancel();
    unsetCursor();
    emit ended();
    // ended is emitted before the event loop is told to quit.
    QApplication::quit();
}

void Tssform::keyPressEvent(QKeyEvent*) { UserActivity(); }
void Tssform::mousePressEvent(QMouseEvent*) { UserActivity(); }
void Tssform::mouseReleaseEvent(QMouseEvent*) { UserActivity(); }

void Tssform::mouseMoveEvent(QMouseEvent* event) {
    // Screen positions, so moving from the picture onto the caption panel is no jump.
    if (FTravel.Moved(event->globalPosition().toPoint())) UserActivity();
}

bool Tssform::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        UserActivity();
        // Clicks on the children end the saver and are consumed.
        return true;
    case QEvent::MouseMove:
        mouseMoveEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::Resize:
        // A resize is not consumed, so Image1 still handles it itself.
        if (watched == Image1) PlacePicture();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace saver
