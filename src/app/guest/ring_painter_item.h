#pragma once
// The countdown ring of the guest's limit card: a track circle, an arc from
// the top running clockwise over the share left, and a dot at the arc's end.
// RingPainter { progress: 0.25; trackColor: …; progressColor: …; dotColor: … }
// RingGeometry and RingColors are the item's own plain values, kept here with
// the two functions that draw from them (a test checks them without a scene).

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QRectF>

namespace tavro {

struct RingGeometry {
  /// The ring's rectangle: the area less 3 on every side.
  QRectF rect;
  /// The arc's sweep in degrees, clockwise from the top; 0 draws the track only.
  double sweepDegrees = 0;
  /// The centre of the dot at the arc's end.
  QPointF dot;
};

RingGeometry ringGeometry(const QSizeF& size, double progress);

struct RingColors {
  QColor track;
  QColor progress;
  QColor dot;
};

void paintRing(QPainter& painter, const QSizeF& size, double progress, const RingColors& colors);

class RingPainterItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(RingPainter)
  /// The share drawn, clamped to 0..1 when painted.
  Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
  Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY colorsChanged)
  Q_PROPERTY(QColor progressColor READ progressColor WRITE setProgressColor NOTIFY colorsChanged)
  Q_PROPERTY(QColor dotColor READ dotColor WRITE setDotColor NOTIFY colorsChanged)

 public:
  explicit RingPainterItem(QQuickItem* parent = nullptr);

  double progress() const { return progress_; }
  void setProgress(double progress);
  QColor trackColor() const { return colors_.track; }
  void setTrackColor(const QColor& color) { setColor(colors_.track, color); }
  QColor progressColor() const { return colors_.progress; }
  void setProgressColor(const QColor& color) { setColor(colors_.progress, color); }
  QColor dotColor() const { return colors_.dot; }
  void setDotColor(const QColor& color) { setColor(colors_.dot, color); }

  void paint(QPainter* painter) override;

 signals:
  void progressChanged();
  void colorsChanged();

 private:
  void setColor(QColor& slot, const QColor& color);

  double progress_ = 0;
  RingColors colors_;
};

}  // namespace tavro
