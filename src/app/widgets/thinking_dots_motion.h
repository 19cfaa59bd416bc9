#pragma once
// The motion of the thinking dots (QML "ThinkingDotsMotion", drawn by
// ThinkingDots.qml): a repeating 1,200 ms phase; each dot trails the one
// before it by 150 ms, rises for 40 % of the period, falls for 40 % and rests,
// eased in and out; standing still (opacity 0.6, no lift) while animations
// are off. Its frames come from a timer, 8 a second, not one per display
// refresh: the dots step rather than glide, and where each frame redraws the
// whole window (software rendering) they cost a few per cent of a core.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace tavro {

class ThinkingDotsMotion : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// Whether the dots move (bound to the platform's motion setting).
  Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
  /// The phase of the period, 0 to 1.
  Q_PROPERTY(double value READ value WRITE setValue NOTIFY frameChanged)
  /// Per dot: opacity and lift in logical pixels.
  Q_PROPERTY(QList<double> opacities READ opacities NOTIFY frameChanged)
  Q_PROPERTY(QList<double> lifts READ lifts NOTIFY frameChanged)

 public:
  static constexpr int periodMs = 1200;
  static constexpr int frameMs = 125;
  static constexpr int dots = 3;

  explicit ThinkingDotsMotion(QObject* parent = nullptr);

  bool running() const { return frames_.isActive(); }
  void setRunning(bool running);
  double value() const { return value_; }
  void setValue(double value);
  QList<double> opacities() const;
  QList<double> lifts() const;

  /// The eased progress of dot i at a phase (0 at rest, 1 at the top).
  static double progress(double value, int dot);

 signals:
  void runningChanged();
  void frameChanged();

 private:
  QTimer frames_;
  QElapsedTimer clock_;
  double value_ = 0;
};

}  // namespace tavro
