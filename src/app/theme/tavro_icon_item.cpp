/*
 * Shows one glyph as a Quick item. Setters store a value, signal it and ask for a repaint only on
 * a real change; paint then hands the glyph, the resolved colour and the mirroring to paintGlyph.
 * The layout direction follows the application until a caller sets it.
 */
#include "theme/tavro_icon_item.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace tavro {

TavroIconItem::TavroIconItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setImplicitSize(size_, size_);
  rtl_ = QGuiApplication::layoutDirection() == Qt::RightToLeft;
  // Until a caller sets the direction, the icon follows the application's:
  // a language switch mirrors the arrows already shown.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(app, &QGuiApplication::layoutDirectionChanged, this, [this](Qt::LayoutDirection direction) {
      if (!directionSet_) applyRightToLeft(direction == Qt::RightToLeft);
    });
}

void TavroIconItem::setName(const QString& name) {
  const auto g = glyphFromName(name);
  // An unknown name changes nothing: the glyph shown before stays.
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

// An invalid colour counts as unset, so the fallback colour takes over again.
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
  // Set even when the value is the same as now: from here on the application's direction is no
  // longer followed.
  directionSet_ = true;
  applyRightToLeft(rtl);
}

void TavroIconItem::applyRightToLeft(bool rtl) {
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

#include "moc_tavro_icon_item.cpp"
