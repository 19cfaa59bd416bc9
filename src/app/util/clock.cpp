/*
 * Keeps the clock and the timer factory in two function-local statics, built on first use, and
 * falls back to the system clock or Qt timers while a slot is empty. makeTimer looks at the
 * factory on each call, so replacing it leaves timers already made as they are.
 */
#include "util/clock.h"

#include <QTimer>

namespace tavro {

namespace {

std::function<QDateTime()>& clockSlot() {
  static std::function<QDateTime()> clock;
  return clock;
}

TimerFactory& factorySlot() {
  static TimerFactory make;
  return make;
}

class QtTimer final : public Timer {
 public:
  QtTimer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // The callback may delete this timer's owner: copy it first.
      const std::function<void()> fire = fire_;
      if (fire) fire();
    });
  }
  void start(std::chrono::milliseconds interval, bool periodic, std::function<void()> fire) override {
    // May replace the callback while it is running, because the timeout handler calls its own
    // copy.
    fire_ = std::move(fire);
    timer_.setSingleShot(!periodic);
    timer_.start(interval);
  }
  void stop() override { timer_.stop(); }
  bool isActive() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
  std::function<void()> fire_;
};

}  // namespace

QDateTime tavroNow() {
  const auto& clock = clockSlot();
  return clock ? clock() : QDateTime::currentDateTime();
}

void setTavroNow(std::function<QDateTime()> clock) { clockSlot() = std::move(clock); }

std::unique_ptr<Timer> makeTimer() {
  const TimerFactory& make = factorySlot();
  return make ? make() : makeQtTimer();
}

void setTimerFactory(TimerFactory make) { factorySlot() = std::move(make); }

std::unique_ptr<Timer> makeQtTimer() { return std::make_unique<QtTimer>(); }

}  // namespace tavro
