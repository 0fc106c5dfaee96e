/*
 * Draws a bar of LED-like spots whose lit count follows a progress from 0 to 100. Each paint
 * computes a LEDSpotLayout from the bar's inner rectangle and the kind, direction, spot width,
 * spacing and the two points. An image of all spots unlit is cached in background_ and rebuilt
 * only when marked invalid or when the layout differs from the cached one. Each paint copies that
 * image to the DIB canvas and draws the lit spots over it, unless a drawing handler paints the
 * whole bar. Setters store a changed value and request a repaint; a progress change repaints only
 * the spots that switch.
 */
#include "media/qt/led_gauge.h"

#include <QPainter>
#include <algorithm>

#include "media/int_math.h"

namespace media {

TMMLEDGauge::TMMLEDGauge(QWidget* parent) : TMMDIBGraphicControl(parent) {
  SetColor(clBlack);
  UpdateMinimumSize();
  resize(200, 17);
}

void TMMLEDGauge::SetKind(TMMGaugeKind kind) {
  if (kind == kind_) return;
  kind_ = kind;
  // Width and height are swapped when the shape does not fit the new kind: 200x17 turned vertical
  // becomes 17x200. The cache needs no invalidation, because a changed layout already forces a
  // rebuild.
  if ((kind == gkHorizontal && height() > width()) || (kind == gkVertical && width() > height()))
    resize(height(), width());
  update();
}

void TMMLEDGauge::SetDirection(TMMDirection direction) {
  if (direction == direction_) return;
  direction_ = direction;  // a new layout: the unlit image follows at the next paint
  update();
}

void TMMLEDGauge::SetZoneColor(TColor& field, TColor value) {
  if (field == value) return;
  field = value;
  // The unlit image may depend on colours and dotting, so the cache is marked stale and rebuilt at
  // the next paint.
  background_valid_ = false;
  update();
}

void TMMLEDGauge::SetFlag(bool& field, bool value) {
  if (field == value) return;
  field = value;
  background_valid_ = false;
  update();
}

void TMMLEDGauge::SetInactiveDoted(bool doted) { SetFlag(inactive_doted_, doted); }
void TMMLEDGauge::SetActiveDoted(bool doted) { SetFlag(active_doted_, doted); }

void TMMLEDGauge::SetPoint(int index, int value) {
  if (index < 0 || index > 1) return;
  // Only indexes 0 and 1 are stored, and the value is clamped to 1..100, so 150 stores 100.
  value = MinMax(value, 1, 100);
  if (value == points_[std::size_t(index)]) return;
  points_[std::size_t(index)] = value;
  update();
}

void TMMLEDGauge::SetSpotSpace(int space) {
  space = MinMax(space, 0, 10);
  if (space == spot_space_) return;
  spot_space_ = space;
  update();
}

void TMMLEDGauge::SetSpotWidth(int width) {
  // The upper bound is a third of the bar length (30 allows at most 10); a bar shorter than 3
  // still gets a width of 1.
  width = std::max(1, std::min(width, Layout().BarLength() / 3));
  if (width == spot_width_) return;
  spot_width_ = width;
  update();
}

void TMMLEDGauge::SetProgress(int value) {
  // The unclamped value is compared here, so at progress 100 a call with 150 clamps back to 100.
  // It then lights the same number of spots and paints nothing.
  if (value == progress_) return;
  const LEDSpotLayout layout = Layout();
  const int litBefore = LitSpots(layout);
  progress_ = MinMax(value, 0, 100);
  // The bar shows the lit spots only: a number that lights as many as before paints nothing,
  // and another paints the spots that go on or off, not the bar (a drawing handler of its own
  // may show more: the whole bar). With the next frame, so a burst of changes paints once.
  const int litNow = LitSpots(layout);
  if (on_draw_bar_) update(BarRect());
  else if (litNow != litBefore) update(SpotsBetween(layout, std::min(litBefore, litNow) + 1, std::max(litBefore, litNow)));
}

QRect TMMLEDGauge::SpotsBetween(const LEDSpotLayout& layout, int first, int last) const {
  const TRect a = layout.Spot(first), b = layout.Spot(last);
  // TRect right and bottom edges are exclusive, so 1 is subtracted to build inclusive QRects. The
  // union of the first and last spot spans those between them.
  const QRect spots = QRect(QPoint(a.Left, a.Top), QPoint(a.Right - 1, a.Bottom - 1))
                          .united(QRect(QPoint(b.Left, b.Top), QPoint(b.Right - 1, b.Bottom - 1)));
  // Spot coordinates are relative to the bar, so they are moved to widget coordinates and clipped
  // to the bar.
  return spots.translated(BarRect().topLeft()).intersected(BarRect());
}

void TMMLEDGauge::SetOnDrawBar(TMMLEDDrawBar handler) {
  on_draw_bar_ = std::move(handler);
  // While a handler is set the cache is not kept, so it must be rebuilt once the handler is
  // removed.
  background_valid_ = false;
  update();
}

void TMMLEDGauge::SetBitsPerPixel(int bits) {
  if (bits == BitsPerPixel()) return;
  // The background's depth is set first: if it raises, the control's own depth stays unchanged.
  background_.SetBitsPerPixel(bits);  // raises for a depth the canvases do not support
  TMMDIBGraphicControl::SetBitsPerPixel(bits);
  background_valid_ = false;
}

QRect TMMLEDGauge::BarRect() const { return InnerRect(); }

LEDSpotLayout TMMLEDGauge::Layout() const {
  const QRect bar = BarRect();
  // Sizes of at least 1 keep Compute supplied with positive dimensions even for a collapsed bar.
  return LEDSpotLayout::Compute(kind_, direction_, std::max(1, bar.width()), std::max(1, bar.height()),
                                spot_width_, spot_space_, points_[0], points_[1]);
}

int TMMLEDGauge::LitSpots(const LEDSpotLayout& layout) const {
  // With 20 spots, a progress of 35 lights 7; the cap keeps the count at or below SpotCount.
  return std::min(MulDiv(progress_, layout.SpotCount, 100), layout.SpotCount);
}

QSize TMMLEDGauge::CanvasSize() const {
  const LEDSpotLayout l = Layout();
  return {l.BarWidth, l.BarHeight};
}

void TMMLEDGauge::Changed() {
  UpdateMinimumSize();
  TMMDIBGraphicControl::Changed();
}

void TMMLEDGauge::ColorChanged() {
  background_valid_ = false;
  TMMDIBGraphicControl::ColorChanged();
}

void TMMLEDGauge::UpdateMinimumSize() {
  const int e = Bevel().Extent();
  // The minimum size leaves room for the bevel on both sides; an extent of 3 gives 8x6.
  setMinimumSize(2 * e + 2, 2 * e);
}

void TMMLEDGauge::PrepareBackground(const LEDSpotLayout& layout) {
  // The canvas is sized on every paint, including when a handler draws.
  DIBCanvas().SetSize(layout.BarWidth, layout.BarHeight);
  if (on_draw_bar_) return;  // the handler draws everything
  if (background_valid_ && layout == background_layout_) return;
  background_.SetSize(layout.BarWidth, layout.BarHeight);
  {
    const DIBDrawPass pass(background_);
    background_.SetColor(Color());
    background_.Clear();
    // Every spot is drawn unlit over the control colour; the draw pass ends with the block, before
    // the cache is recorded as valid.
    DrawLEDSpots(background_, layout, layout.SpotCount, inactive_colors_, inactive_doted_);
  }
  background_layout_ = layout;
  background_valid_ = true;
}

void TMMLEDGauge::RenderBar(const LEDSpotLayout& layout) {
  TMMDIBCanvas& dib = DIBCanvas();
  const DIBDrawPass pass(dib);
  const int lit = LitSpots(layout);
  if (on_draw_bar_) {
    // The handler gets the canvas rectangle at the origin and the lit count, and is responsible
    // for the entire bar.
    on_draw_bar_(*this, dib, {0, 0, layout.BarWidth, layout.BarHeight}, lit);
  } else {
    // Copying the cached unlit image and then overdrawing only the lit spots avoids redrawing
    // every spot.
    dib.CopyFrom(background_);
    DrawLEDSpots(dib, layout, lit, bar_colors_, active_doted_);
  }
}

void TMMLEDGauge::Paint(QPainter& painter) {
  TMMDIBGraphicControl::Paint(painter);
  const LEDSpotLayout layout = Layout();
  // The order matters: the cache is prepared, the canvas is rendered from it, and the result is
  // drawn into the bar rectangle over what the base painted.
  PrepareBackground(layout);
  RenderBar(layout);
  DrawTo(painter, DIBCanvas(), BarRect(), 0, 0);
}

}  // namespace media
