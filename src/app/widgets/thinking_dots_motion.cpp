/*
 * Turns elapsed time into a phase and the phase into an opacity and a lift for each dot. While the
 * timer runs, each tick passes a new phase to setValue(), whose frameChanged has bindings read
 * opacities() and lifts() again; both get their curve from progress().
 */
#include "widgets/thinking_dots_motion.h"

#include <QEasingCurve>
#include <QPointF>
#include <cmath>

namespace tavro {

namespace {

// Ease in and out: the cubic curve through (0.42, 0) and (0.58, 1).
double ease(double t) {
  static const QEasingCurve curve = [] {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return c;
  }();
  return curve.valueForProgress(t);
}

}  // namespace

ThinkingDotsMotion::ThinkingDotsMotion(QObject* parent) : QObject(parent) {
  frames_.setInterval(frameMs);
  connect(&frames_, &QTimer::timeout, this,
          [this] { setValue(std::fmod(double(clock_.elapsed()) / periodMs, 1.0)); });
}

void ThinkingDotsMotion::setRunning(bool running) {
  if (running == this->running()) return;
  if (running) {
    clock_.start();
    frames_.start();
  } else {
    frames_.stop();
  }
  emit runningChanged();
  // The lists switch between moving and resting values with running(), though value_ itself has
  // not changed.
  emit frameChanged();
}

void ThinkingDotsMotion::setValue(double value) {
  if (value == value_) return;
  value_ = value;
  emit frameChanged();
}

double ThinkingDotsMotion::progress(double value, int dot) {
  double phase = std::fmod(value - 0.125 * dot, 1.0);
  // fmod keeps the sign: for dot 2 at value 0.1 it gives -0.15, which becomes 0.85, a resting
  // phase.
  if (phase < 0) phase += 1.0;
  double p = 0;
  if (phase < 0.4) {
    p = phase / 0.4;
  } else if (phase < 0.8) {
    p = 1 - (phase - 0.4) / 0.4;
  }
  return ease(p);
}

QList<double> ThinkingDotsMotion::opacities() const {
  QList<double> out;
  for (int i = 0; i < dots; ++i) out.append(running() ? 0.25 + 0.75 * progress(value_, i) : 0.6);
  return out;
}

QList<double> ThinkingDotsMotion::lifts() const {
  QList<double> out;
  for (int i = 0; i < dots; ++i) out.append(running() ? 3 * progress(value_, i) : 0);
  return out;
}

}  // namespace tavro

#include "moc_thinking_dots_motion.cpp"
