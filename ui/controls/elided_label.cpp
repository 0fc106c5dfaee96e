#include "ui/controls/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace ui {
namespace {

// What a label asks for at most, however long its text: the rest is shown cut.
constexpr int kPreferredWidth = 200;

}  // namespace

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), mode_(mode) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::SetReadableWidth(int pixels) {
    readableWidth_ = std::max(0, pixels);
    // A layout asks an "ignored" widget for no least width at all.
    setSizePolicy(readableWidth_ > 0 ? QSizePolicy::Preferred : QSizePolicy::Ignored, QSizePolicy::Preferred);
    updateGeometry();
}

// With a readable width the label asks for the same room whatever its text: a line whose text
// changes all the time (the status line) then never moves its neighbours, which would paint
// them all again at every change.
QSize ElidedLabel::minimumSizeHint() const { return {readableWidth_, QLabel::minimumSizeHint().height()}; }

QSize ElidedLabel::sizeHint() const {
    const QSize whole = QLabel::sizeHint();
    const int wanted = readableWidth_ > 0 ? kPreferredWidth : std::min(whole.width(), kPreferredWidth);
    return {std::max(wanted, readableWidth_), whole.height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), mode_, area.width());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

}  // namespace ui
