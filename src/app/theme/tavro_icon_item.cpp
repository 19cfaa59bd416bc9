#include "theme/tavro_icon_item.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace tavro {

TavroIconItem::TavroIconItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setImplicitSize(size_, size_);
  rtl_ = QGuiApplication::layoutDirection() == Qt::RightToLeft;
}

void TavroIconItem::setName(const QString& name) {
  const auto g = glyphFromName(name);
  if (!g || *g == glyph_) return;
  glyph_ = *g;
  emit nameChanged();
  update();
}

void TavroIconItem::setSize(qreal size) {
  if (qFuzzyCompare(size, size_)) return;
  size_ = size;
  setImplicitSize(size, size);
  emit sizeChanged();
}

void TavroIconItem::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  emit colorChanged();
  update();
}

void TavroIconItem::resetColor() { setColor(QColor()); }

void TavroIconItem::setFallbackColor(const QColor& color) {
  if (color == fallback_) return;
  fallback_ = color;
  emit colorChanged();
  update();
}

QColor TavroIconItem::resolvedColor() const {
  if (color_.isValid()) return color_;
  if (fallback_.isValid()) return fallback_;
  return QColor(Qt::black);
}

void TavroIconItem::setSemanticLabel(const QString& label) {
  if (label == label_) return;
  label_ = label;
  emit semanticLabelChanged();
}

void TavroIconItem::setRightToLeft(bool rtl) {
  if (rtl == rtl_) return;
  rtl_ = rtl;
  emit rightToLeftChanged();
  update();
}

void TavroIconItem::paint(QPainter* painter) {
  // A button stretches its content item: the glyph keeps its size, centred.
  const qreal side = std::min({size_, width(), height()});
  painter->translate((width() - side) / 2, (height() - side) / 2);
  paintGlyph(*painter, glyph_, resolvedColor(), QSizeF(side, side), mirrored());
}

}  // namespace tavro
