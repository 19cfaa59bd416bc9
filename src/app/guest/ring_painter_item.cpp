/*
 * Computes and paints a countdown ring. ringGeometry() turns a size and a share into a rectangle,
 * a sweep and a dot position, paintRing() draws from them, and the item's paint() supplies its own
 * size and values. The setters store a value, notify and request a repaint; they draw nothing
 * themselves.
 */
#include "guest/ring_painter_item.h"

#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavro {

namespace {

constexpr double kRingInset = 3;
constexpr double kRingStroke = 4;
constexpr double kRingDotRadius = 3.2;

}  // namespace

RingGeometry ringGeometry(const QSizeF& size, double progress) {
  RingGeometry ring;
  ring.rect = QRectF(QPointF(0, 0), size).adjusted(kRingInset, kRingInset, -kRingInset, -kRingInset);
  // NaN is handled apart because std::clamp cannot bring it into the range.
  const double share = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
  ring.sweepDegrees = 360 * share;
  // Screen angles run clockwise from three o'clock; the arc starts at the top.
  const double angle = (ring.sweepDegrees - 90) * std::numbers::pi / 180;
  const double radius = ring.rect.width() / 2;
  // With y growing downwards, a share of 0.25 sweeps 90 degrees, makes the angle 0 and puts the
  // dot at three o'clock.
  ring.dot = ring.rect.center() + QPointF(radius * std::cos(angle), radius * std::sin(angle));
  return ring;
}

void paintRing(QPainter& painter, const QSizeF& size, double progress, const RingColors& colors) {
  const RingGeometry ring = ringGeometry(size, progress);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colors.track, kRingStroke));
  painter.drawEllipse(ring.rect);
  if (ring.sweepDegrees > 0) {
    painter.setPen(QPen(colors.progress, kRingStroke, Qt::SolidLine, Qt::RoundCap));
    // QPainter counts sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(ring.rect, 90 * 16, -qRound(ring.sweepDegrees * 16));
    // Without a pen the dot is a plain disc; the arc's stroke would widen it past its radius.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.dot);
    painter.drawEllipse(ring.dot, kRingDotRadius, kRingDotRadius);
  }
  painter.restore();
}

RingPainterItem::RingPainterItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void RingPainterItem::setProgress(double progress) {
  if (progress_ == progress) return;
  progress_ = progress;
  emit progressChanged();
  update();
}

// The slot is a reference into colors_, so the three colour setters share one change check, signal
// and repaint.
void RingPainterItem::setColor(QColor& slot, const QColor& color) {
  if (slot == color) return;
  slot = color;
  emit colorsChanged();
  update();
}

void RingPainterItem::paint(QPainter* painter) { paintRing(*painter, size(), progress_, colors_); }

}  // namespace tavro

#include "moc_ring_painter_item.cpp"
