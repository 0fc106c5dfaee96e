/*
 * Lays out and draws the enlarged picture: a file, an engine picture or the webcam's latest is
 * decoded and optionally enhanced into a QImage, sized by the zoom mode against the scroll box,
 * centred in content_ and framed by bevels when there is room. Place keeps the layout and scroll
 * position when the size and zoom are unchanged, while Relayout counts and resets them. The show
 * functions bump shown_, so a file read on the LatestJobThread is posted back and taken by
 * TakeArrived only if nothing else was shown meanwhile, and only while alive_ still holds true.
 */
#include "ui/viewer/viewer.h"

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/messages.h"
#include "engine/picture_folder.h"
#include "media/qt/led_gauge.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "ui/controls/elided_label.h"
#include "ui/dialogs/dialog_controls.h"
#include "ui/grid/bitmap_image.h"
#include "platform/dispatch.h"
#include "ui/viewer/latest_job_thread.h"
#include "ui/viewer/viewer_texts.h"

namespace ui {

// Image1: the picture, drawn at the size of the control. A left press arms a drag that starts
// once the mouse has moved far enough (Image1MouseDown).
class ViewerImage : public QWidget {
public:
    ViewerImage(TViewer& viewer, QWidget* parent) : QWidget(parent), viewer_(viewer) {}
    void SetImage(QImage image) {
        image_ = std::move(image);
        update();
    }
    const QImage& Image() const { return image_; }

protected:
    // With no image the control is filled with the button colour; otherwise the image is drawn
    // into rect(), which Place has already sized to the scaled image.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (image_.isNull()) painter.fillRect(rect(), palette().button());
        else painter.drawImage(rect(), image_);
    }
    // Only a left press arms the drag; a press of any other button disarms it.
    void mousePressEvent(QMouseEvent* event) override {
        pressedAt_ = event->button() == Qt::LeftButton ? std::optional(event->position().toPoint()) : std::nullopt;
    }
    void mouseReleaseEvent(QMouseEvent*) override { pressedAt_.reset(); }
    // The drag starts once the mouse is at least the platform's drag distance from the press: with
    // a distance of 10, a move of (6, 5) has a Manhattan length of 11 and starts it. Disarming
    // first means one press starts at most one drag.
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!pressedAt_ || (event->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
            return;
        pressedAt_.reset();
        QMimeData* data = viewer_.OnStartDrag ? viewer_.OnStartDrag() : nullptr;
        if (!data) return;
        // The QDrag has this widget as its QObject parent; exec runs until the drop ends and
        // offers only a copy.
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }

private:
    TViewer& viewer_;
    QImage image_;
    std::optional<QPoint> pressedAt_;
};

namespace {

QString Text(int number) { return QString::fromStdString(engine::LoadMessage(number)); }

// Bevels start hidden; only PlaceBevels shows them, and only when the picture leaves room.
QFrame* MakeBevel(QWidget* parent, const char* name, QFrame::Shadow shadow) {
    auto* bevel = Named<QFrame>(parent, name);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(shadow);
    bevel->hide();
    return bevel;
}

// Compares the last four characters without regard to case: "a.jpg" and "A.JPG" pass, while
// "a.jpeg" and names shorter than four characters fail.
bool EndsInJpg(const std::string& fileName) {
    return fileName.size() >= 4 && QString::fromStdString(fileName.substr(fileName.size() - 4)).toUpper() == ".JPG";
}

// The picture decoded and enhanced as the view shows it; any thread.
QImage DrawnPicture(const ViewerServices& services, const EnhanceSettings& enhance, engine::twebcampicture& picture) {
    // decode throws on a picture that does not decode; the callers catch it.
    engine::Bitmap bitmap = services.decode(picture);
    // The enhancement works on a copy; the picture itself keeps its bytes.
    if (enhance.on && (enhance.level != 0 || enhance.mix != 0) && services.enhance) {
        // The enhancement runs only when it is on, has a nonzero level or mix, and a function is
        // set. Because the bitmap is changed in place, a throw is answered by decoding it again,
        // so the unenhanced picture is shown.
        try {
            services.enhance(bitmap, enhance.level, enhance.mix);
        } catch (const std::exception&) {
            bitmap = services.decode(picture);  // too large to enhance: shown as it is
        }
    }
    return ImageOfBitmap(bitmap);
}

// A failed read becomes an exception, so callers handle an unreadable file in the same catch as a
// failed decode.
std::string ReadFileBytes(const std::string& path) {
    std::string bytes;
    if (!engine::ReadPictureFile(path, bytes)) throw std::runtime_error("cannot read " + path);
    return bytes;
}

}  // namespace

// Builds the zoom row, then the scroll box whose content_ holds both bevels and Image1, then the
// caption row, and starts empty at Fit zoom. The job thread is made only when compareFilesLater is
// set; without it, ShowArrivedPictureFile falls back to ShowPictureFile.
TViewer::TViewer(ViewerHost& host, ViewerServices services, QWidget* parent)
    : QWidget(parent), host_(host), services_(std::move(services)) {
    setObjectName(QStringLiteral("TabSheet11Viewer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* zoomRow = new QHBoxLayout;
    auto* zoomLabel = Named<QLabel>(this, "Label31", QStringLiteral("Zoom"));
    Label32 = Named<QLabel>(this, "Label32");
    // Room for the widest zoom text, so a zoom change never changes the view's least width (and
    // so the split beside it).
    int zoomTextWidth = 0;
    // Takes the widest of the Stretch and Fit texts and of every numbered zoom from smallest to
    // largest.
    for (int mode : {kZoomStretch, kZoomFit})
        zoomTextWidth = std::max(zoomTextWidth, Label32->fontMetrics().horizontalAdvance(ZoomLabel(mode)));
    for (int mode = kZoomSmallest; mode <= kZoomLargest; ++mode)
        zoomTextWidth = std::max(zoomTextWidth, Label32->fontMetrics().horizontalAdvance(ZoomLabel(mode)));
    Label32->setMinimumWidth(zoomTextWidth);
    // Makes a named tool button that calls the given member on click and adds it to the zoom row.
    const auto button = [this, zoomRow](const char* name, const QString& caption, void (TViewer::*click)()) {
        auto* b = Named<QToolButton>(this, name);
        b->setText(caption);
        connect(b, &QToolButton::clicked, this, [this, click] { (this->*click)(); });
        zoomRow->addWidget(b);
        return b;
    };
    zoomRow->addWidget(zoomLabel);
    zoomRow->addWidget(Label32);
    SpeedButton33 = button("SpeedButton33", QStringLiteral("Zoom +"), &TViewer::SpeedButton33Click);
    SpeedButton34 = button("SpeedButton34", QStringLiteral("Zoom -"), &TViewer::SpeedButton34Click);
    SpeedButton35 = button("SpeedButton35", QStringLiteral("Taille d'origine"), &TViewer::SpeedButton35Click);
    SpeedButton36 = button("SpeedButton36", QStringLiteral("Etirer"), &TViewer::SpeedButton36Click);
    SpeedButton1 = button("SpeedButton1", QStringLiteral("Ajuster"), &TViewer::SpeedButton1Click);
    zoomRow->addStretch(1);
    layout->addLayout(zoomRow);

    ScrollBox1 = Named<QScrollArea>(this, "ScrollBox1");
    // Not resizable: Relayout sizes content_ itself, so scroll bars appear only when the picture
    // and its centring exceed the box.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    content_ = new QWidget;
    content_->setAutoFillBackground(true);
    Bevel9 = MakeBevel(content_, "Bevel9", QFrame::Raised);
    Bevel8 = MakeBevel(content_, "Bevel8", QFrame::Sunken);
    Image1 = new ViewerImage(*this, content_);
    Image1->setObjectName(QStringLiteral("Image1"));
    // paintEvent covers the whole rect, so Qt need not clear it first.
    Image1->setAttribute(Qt::WA_OpaquePaintEvent);
    ScrollBox1->setWidget(content_);
    layout->addWidget(ScrollBox1, 1);

    auto* captionRow = new QHBoxLayout;
    // A long caption must not widen the view (and so narrow the grid beside it): it is cut.
    Label9 = Named<ElidedLabel>(this, "Label9", Qt::ElideRight);
    Label19 = Named<QLabel>(this, "Label19");
    Label43 = Named<QLabel>(this, "Label43");
    captionRow->addWidget(Label9, 1);
    captionRow->addWidget(Label19);
    captionRow->addWidget(Label43);
    layout->addLayout(captionRow);

    // With lastDisplayMode_ at 0, SetZoom's redisplay draws nothing; SetZoom only sets the zoom
    // label and the enabled states of the buttons.
    ClearViewer();
    SetZoom(kZoomFit);
    if (services_.compareFilesLater) arrivals_ = std::make_unique<LatestJobThread>();
}

// Posted results hold their own copy of alive_, so once this is false they skip TakeArrived;
// arrivals_ is destroyed after this body, and its destructor waits for a running job.
TViewer::~TViewer() { *alive_ = false; }

QImage TViewer::ShownPicture() const { return Image1->Image(); }

// The picture is redrawn at the new mode before the label and the enabled states of the zoom
// buttons follow it.
void TViewer::SetZoom(int mode) {
    if (!IsZoomMode(mode)) return;
    zoomMode_ = mode;
    RedisplayPicture();
    Label32->setText(ZoomLabel(mode));
    SpeedButton34->setEnabled(ZoomOutEnabled(mode));
    SpeedButton33->setEnabled(ZoomInEnabled(mode));
}

void TViewer::RedisplayPicture(bool force) {
    // Nothing is drawn before a first display or without a held picture. Passing viewerJpeg_
    // itself means Place keeps it rather than building a new one, and force defaults to true so
    // that a zoom or resize lays out anew.
    if (lastDisplayMode_ != 0 && viewerJpeg_) DisplayPicture(viewerJpeg_.get(), lastDisplayMode_, force);
}

// Empties the view but keeps viewerJpeg_ and the captions; lastDisplayMode_ 0 stops
// RedisplayPicture, and with Image1 hidden the next Place lays out anew.
void TViewer::ClearViewer() {
    Image1->SetImage({});
    Image1->setGeometry(0, 0, 0, 0);
    Image1->hide();
    content_->resize(0, 0);
    lastDisplayMode_ = 0;
    layoutZoom_ = 0;
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    Bevel8->hide();
    Bevel9->hide();
    Label43->clear();  // the size of a picture no longer drawn
}

void TViewer::ShowNoPicture() {
    // Bumping shown_ makes a file still being read on the thread be dropped when it arrives;
    // clearing previousFileName_ means the next file is not compared.
    ++shown_;
    ClearViewer();
    viewerJpeg_.reset();
    previousFileName_.clear();
    showsLivePicture_ = false;
    SetPictureCaption(QString(), 0);
    host_.MotionGauge().SetProgress(0);
}

void TViewer::ForgetRemovedFile() {
    // Only a picture shown from a file is checked, and a filesystem error counts as the file still
    // being there.
    if (showsLivePicture_ || previousFileName_.empty()) return;
    std::error_code error;
    if (!std::filesystem::exists(previousFileName_, error) && !error) ShowNoPicture();
}

QImage TViewer::Drawn(engine::twebcampicture& picture) const { return DrawnPicture(services_, Enhance, picture); }

// A decode or enhancement failure leaves image null, and Place then clears the view while
// viewerJpeg_ stays as it was.
void TViewer::DisplayPicture(engine::twebcampicture* picture, int mode, bool force) {
    QImage image;
    if (picture) {
        try {
            image = Drawn(*picture);
        } catch (const std::exception&) {
            image = {};  // a picture that does not decode shows as no picture
        }
    }
    Place(image, picture, mode, force);
}

void TViewer::Place(const QImage& image, engine::twebcampicture* picture, int mode, bool force, const QImage& scaled) {
    // A null or zero-sized image clears the view and leaves viewerJpeg_ and lastDisplayMode_
    // untouched by this call.
    if (image.isNull() || image.width() == 0 || image.height() == 0) {
        ClearViewer();
        return;
    }
    const PictureSize box{ScrollBox1->width(), ScrollBox1->height()};
    // The drawn size comes from the zoom mode, the decoded size and the current size of the scroll
    // box.
    const PictureSize size = ZoomedSize(zoomMode_, {image.width(), image.height()}, box);
    // A webcam that refreshes often must not make the view jump: the same size at the same
    // zoom keeps the layout and the scroll position.
    const bool keep = !force && Image1->isVisible() && Image1->width() == size.width &&
                      Image1->height() == size.height && layoutZoom_ == zoomMode_;
    // Relayout moves the scroll position back to 0, which the kept layout avoids.
    if (!keep) Relayout(size);
    // A picture other than the one held is rebuilt from its bytes, so viewerJpeg_ holds its own
    // picture rather than the caller's, such as an engine picture.
    if (picture != viewerJpeg_.get()) viewerJpeg_ = services_.makePicture(picture->Bytes());
    lastDisplayMode_ = mode;
    // A ready-made scaled image is used only when its size matches exactly; otherwise the image is
    // scaled smoothly to both sides ZoomedSize chose, without keeping the aspect ratio.
    Image1->SetImage(scaled.width() == size.width && scaled.height() == size.height
                         ? scaled
                         : image.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    if (!(keep && Bevel8->isVisible())) PlaceBevels();
    Image1->show();
    // The size label shows the decoded size, not the zoomed one.
    Label43->setText(SizeLabelText(image.width(), image.height()));
}

// Image1 goes at the centring origin inside content_. content_ is at least the box and grows to
// origin plus picture when that is larger, which brings up the scroll bars; the scroll position
// restarts at 0 and relayouts_ counts the event.
void TViewer::Relayout(PictureSize size) {
    ++relayouts_;
    layoutZoom_ = zoomMode_;
    const PictureSize box{ScrollBox1->width(), ScrollBox1->height()};
    const PictureSize origin = CentredOrigin(size, box);
    content_->resize(std::max(box.width, origin.width + size.width), std::max(box.height, origin.height + size.height));
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    Image1->setGeometry(origin.width, origin.height, size.width, size.height);
}

// Bevel8 sits 4 px outside the picture and Bevel9 10 px outside, so both need at least 11 px of
// room on the left and top: a picture placed at (20, 8) hides both.
void TViewer::PlaceBevels() {
    const QRect r = Image1->geometry();
    // Bevels that would reach outside the box are hidden rather than clipped.
    if (r.left() < 11 || r.top() < 11) {
        Bevel8->hide();
        Bevel9->hide();
        return;
    }
    Bevel8->setGeometry(r.left() - 4, r.top() - 4, r.width() + 8, r.height() + 8);
    Bevel9->setGeometry(r.left() - 10, r.top() - 10, r.width() + 20, r.height() + 20);
    Bevel8->show();
    Bevel9->show();
}

// Reads the file on the calling thread, and only for a .jpg name; when withCaption is set, the
// status text marks the steps.
void TViewer::ShowPictureFile(const std::string& fileName, bool withCaption) {
    ++shown_;
    showsLivePicture_ = false;
    host_.RememberDiskPageState();
    if (withCaption) host_.SetStatusText(Text(65278));
    long long size = 0;
    bool loaded = false;
    if (EndsInJpg(fileName)) {
        try {
            std::string bytes = ReadFileBytes(fileName);
            if (withCaption) host_.SetStatusText(Text(65279));
            size = static_cast<long long>(bytes.size());
            viewerJpeg_ = services_.makePicture(std::move(bytes));
            loaded = true;
        } catch (const std::exception&) {
        }
    }
    // A file that is not loaded (gone, unreadable, not a JPEG) leaves the view as it was: its
    // caption never describes a picture other than the one shown.
    if (!loaded) {
        if (withCaption) host_.SetStatusText(Text(65249));
        return;
    }
    // Motion is compared only against a different earlier file, and both gauge points are set to
    // four times the threshold: a threshold of 25 puts them at 100.
    if (!previousFileName_.empty() && previousFileName_ != fileName && services_.compareFiles) {
        host_.LoadCurrentMotionSettings();
        const int score = services_.compareFiles(previousFileName_, fileName);
        media::TMMLEDGauge& gauge = host_.MotionGauge();
        gauge.SetProgress(score);
        gauge.SetPoint1(host_.MotionThreshold() * 4);
        gauge.SetPoint2(host_.MotionThreshold() * 4);
    }
    // Updated only after a successful load, so a file that failed is never compared against.
    previousFileName_ = fileName;
    DisplayPicture(viewerJpeg_.get(), kDisplayFile);
    if (withCaption) {
        SetPictureCaption(QString::fromStdString(platform::Cp1252ToUtf8(fileName)), size);
        host_.SetStatusText(Text(65249));
    }
}

// ShownFileName keeps the shortened text, while the label is built from the full and the shortened
// text, the time now, and the position among the disk entries.
void TViewer::SetPictureCaption(const QString& text, long long size) {
    shownFileName_ = ShortenCaption(text);
    shownFileSize_ = size;
    Label9->setText(PictureCaptionText(text, shownFileName_, platform::Now(), host_.DiskEntryNumber(),
                                       host_.DiskEntryCount()));
    Label19->setText(PictureSizeText(size));
}

void TViewer::ShowUnsavedCaption() { SetPictureCaption(Text(65221), 0); }

// Filled by the job off the main thread and read by TakeArrived on it; the shared_ptr keeps it
// alive across both.
struct TViewer::Arrived {
    // The value of shown_ when the file was submitted.
    unsigned shown = 0;
    std::string fileName;
    // These three fields hold the view as it was at submit time, so TakeArrived can tell whether
    // the job's drawing still fits.
    EnhanceSettings enhance;
    int zoom = 0;
    PictureSize box;
    std::unique_ptr<engine::twebcampicture> picture;  // none: the file could not be read
    long long size = 0;
    QImage image;   // empty: the picture does not decode
    QImage scaled;  // as shown at that zoom in that box
};

void TViewer::ShowArrivedPictureFile(const std::string& fileName) {
    // Without the thread, or for a name not ending in .jpg, the file is shown synchronously.
    if (!arrivals_ || !EndsInJpg(fileName)) {
        ShowPictureFile(fileName, true);
        return;
    }
    // Any later show moves shown_ past this value and makes the result stale.
    const unsigned shown = ++shown_;
    showsLivePicture_ = false;
    host_.RememberDiskPageState();
    host_.SetStatusText(Text(65278));
    // What ShowPictureFile's comparison leaves behind once the caller has set the engine's score.
    if (!previousFileName_.empty() && previousFileName_ != fileName) {
        host_.LoadCurrentMotionSettings();
        media::TMMLEDGauge& gauge = host_.MotionGauge();
        gauge.SetPoint1(host_.MotionThreshold() * 4);
        gauge.SetPoint2(host_.MotionThreshold() * 4);
    }
    // Set before the read: if the read fails, TakeArrived's ShowPictureFile finds the same name
    // and makes no comparison.
    previousFileName_ = fileName;
    auto arrived = std::make_shared<Arrived>();
    arrived->shown = shown;
    arrived->fileName = fileName;
    arrived->enhance = Enhance;
    arrived->zoom = zoomMode_;
    arrived->box = {ScrollBox1->width(), ScrollBox1->height()};
    // The picture layer's functions are plain functions of their arguments: the job's copies
    // run on the view's thread, and the result comes back to this one.
    arrivals_->Submit([this, alive = alive_, arrived, services = services_] {
        try {
            // A failed read leaves picture null; a failed decode leaves picture set and image
            // empty.
            std::string bytes = ReadFileBytes(arrived->fileName);
            arrived->size = static_cast<long long>(bytes.size());
            arrived->picture = services.makePicture(std::move(bytes));
            arrived->image = DrawnPicture(services, arrived->enhance, *arrived->picture);
            // The scaled size uses the zoom and box taken at submit time; a zero side leaves
            // scaled empty.
            const PictureSize size = ZoomedSize(arrived->zoom, {arrived->image.width(), arrived->image.height()}, arrived->box);
            if (size.width > 0 && size.height > 0)
                arrived->scaled = arrived->image.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } catch (const std::exception&) {
            arrived->image = {};
        }
        // The result goes back to the main thread, and alive tells whether the view still exists
        // there.
        platform::Dispatcher::Main().Post([this, alive, arrived] {
            if (*alive) TakeArrived(*arrived);
        });
    });
}

void TViewer::TakeArrived(Arrived& arrived) {
    if (arrived.shown != shown_) return;  // another picture was shown meanwhile
    if (!arrived.picture) {
        // Not read: the view stays as it was, as ShowPictureFile leaves it.
        ShowPictureFile(arrived.fileName, true);
        return;
    }
    host_.SetStatusText(Text(65279));
    // From here the view owns the picture, and later Place calls see it as the held one.
    viewerJpeg_ = std::move(arrived.picture);
    // Drawn again here only when the view changed meanwhile (the zoom, the box or the
    // enhancement) or the picture did not decode.
    const bool sameView = arrived.enhance == Enhance && arrived.zoom == zoomMode_ &&
                          arrived.box.width == ScrollBox1->width() && arrived.box.height == ScrollBox1->height();
    // Reusing the job's image and scaled picture avoids a second decode and scale; Place still
    // keeps or renews the layout as usual.
    if (sameView && !arrived.image.isNull()) Place(arrived.image, viewerJpeg_.get(), kDisplayFile, false, arrived.scaled);
    else DisplayPicture(viewerJpeg_.get(), kDisplayFile);
    SetPictureCaption(QString::fromStdString(platform::Cp1252ToUtf8(arrived.fileName)), arrived.size);
    host_.SetStatusText(Text(65249));
    RepaintPicture();
}

void TViewer::ShowLatestPicture(std::unique_ptr<engine::twebcampicture> picture, const std::string& fileName) {
    // Bumped even for a null picture, so any file still in flight is dropped.
    ++shown_;
    if (!picture) {
        ShowNoPicture();
        return;
    }
    viewerJpeg_ = std::move(picture);
    // An empty file name means a picture not saved yet: it counts as live, the gauge goes to 0,
    // and the unsaved caption shows.
    showsLivePicture_ = fileName.empty();
    DisplayPicture(viewerJpeg_.get(), kDisplayFile);
    // Set after the display, so the next file compares against this one; an empty name means no
    // comparison.
    previousFileName_ = fileName;
    if (fileName.empty()) {
        host_.MotionGauge().SetProgress(0);
        ShowUnsavedCaption();
    } else {
        // The size is 0 because no file was read here.
        SetPictureCaption(QString::fromStdString(platform::Cp1252ToUtf8(fileName)), 0);
    }
    RepaintPicture();
}

void TViewer::RepaintPicture() { Image1->update(); }

void TViewer::resizeEvent(QResizeEvent* event) {
    // Every resize redraws with force, so the picture is laid out again for the new box.
    QWidget::resizeEvent(event);
    RedisplayPicture();
}

}  // namespace ui
