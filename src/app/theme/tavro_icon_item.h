#pragma once
// QML view of one glyph: TavroIcon { name: "back"; size: 18; color: Theme.ink }

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "theme/tavro_icons.h"

namespace tavro {

class TavroIconItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(TavroIcon)

  /// Glyph name, as in the icon set ("back", "chevronRight", …).
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  /// Side of the square box; sets the implicit size.
  Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
  /// Colour; when unset, the surrounding text colour given by `fallbackColor`, else black.
  Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor NOTIFY colorChanged)
  Q_PROPERTY(QColor fallbackColor READ fallbackColor WRITE setFallbackColor NOTIFY colorChanged)
  /// Text for screen readers; without one the icon is hidden from them.
  Q_PROPERTY(QString semanticLabel READ semanticLabel WRITE setSemanticLabel NOTIFY semanticLabelChanged)
  /// Whether the surrounding layout runs right to left (directional glyphs
  /// mirror); the application's direction, followed, until set.
  Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY rightToLeftChanged)

 public:
  explicit TavroIconItem(QQuickItem* parent = nullptr);

  QString name() const { return glyphName(glyph_); }
  void setName(const QString& name);
  TavroGlyph glyph() const { return glyph_; }
  qreal size() const { return size_; }
  void setSize(qreal size);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  void resetColor();
  QColor fallbackColor() const { return fallback_; }
  void setFallbackColor(const QColor& color);
  QColor resolvedColor() const;
  QString semanticLabel() const { return label_; }
  void setSemanticLabel(const QString& label);
  bool rightToLeft() const { return rtl_; }
  void setRightToLeft(bool rtl);
  bool mirrored() const { return rtl_ && isDirectional(glyph_); }

  void paint(QPainter* painter) override;

 signals:
  void nameChanged();
  void sizeChanged();
  void colorChanged();
  void semanticLabelChanged();
  void rightToLeftChanged();

 private:
  void applyRightToLeft(bool rtl);

  TavroGlyph glyph_ = TavroGlyph::menu;
  qreal size_ = 18;
  QColor color_;
  QColor fallback_;
  QString label_;
  bool rtl_ = false;
  bool directionSet_ = false;
};

}  // namespace tavro
