/*
 * Paints a logo mark of a rounded tile, an arch and a dot, through a free function that works on
 * any painter and a Quick item that calls it with its own size and three colours.
 */
#include "theme/tavro_mark_item.h"

#include <QPainterPath>
#include <cmath>

#include "theme/svg_path.h"

namespace tavro {

void paintMark(QPainter& p, const QSizeF& box, const QColor& tile, const QColor& arch, const QColor& dot) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // A 64 × 48 box gives 48 / 32 = 1.5, so the mark fills 48 × 48 from the top-left corner and is
  // not centred.
  const double s = std::min(box.width(), box.height()) / 32.0;
  p.scale(s, s);
  p.setPen(Qt::NoPen);
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(0, 0, 32, 32), 9, 9);
  QPainterPath a;
  a.moveTo(10, 23);
  a.lineTo(10, 16);
  // The ends lie 12 apart, twice the radius of 6, so this is exactly a half circle joining the two
  // legs.
  arcToPoint(a, QPointF(22, 16), 6, 6, 0, false, true);
  a.lineTo(22, 23);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(arch, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(a);
  p.setPen(Qt::NoPen);
  p.setBrush(dot);
  p.drawEllipse(QPointF(24.5, 8.5), 2.6, 2.6);
  p.restore();
}

TavroMarkItem::TavroMarkItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  // One signal serves all three colour properties, so changing any of them schedules a repaint.
  connect(this, &TavroMarkItem::colorsChanged, this, [this] { update(); });
}

void TavroMarkItem::paint(QPainter* painter) { paintMark(*painter, QSizeF(width(), height()), tile_, arch_, dot_); }

}  // namespace tavro

#include "moc_tavro_mark_item.cpp"
