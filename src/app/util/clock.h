#pragma once
// The program's clock: what time it is and timers that fire after an interval.
// Both are replaceable process-wide, so tests fix the time and fire timers by
// hand instead of waiting.

#include <QDateTime>
#include <chrono>
#include <functional>
#include <memory>

namespace tavro {

QDateTime tavroNow();
/// Replaces the clock; an empty function restores the system clock.
void setTavroNow(std::function<QDateTime()> clock);

class Timer {
 public:
  virtual ~Timer() = default;
  /// (Re)starts: `fire` runs after `interval`, once or (periodic) every `interval`.
  /// A one-shot timer is no longer active while `fire` runs.
  virtual void start(std::chrono::milliseconds interval, bool periodic, std::function<void()> fire) = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;
};

using TimerFactory = std::function<std::unique_ptr<Timer>()>;

/// A timer from the installed factory; Qt timers on the calling thread by default.
std::unique_ptr<Timer> makeTimer();
/// Replaces the factory; an empty function restores Qt timers.
void setTimerFactory(TimerFactory make);
std::unique_ptr<Timer> makeQtTimer();

/// Whether `timer` exists and runs.
inline bool timerActive(const std::unique_ptr<Timer>& timer) { return timer && timer->isActive(); }

}  // namespace tavro
