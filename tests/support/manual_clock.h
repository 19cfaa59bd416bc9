#pragma once
// Timers on a clock of the test's own: while one lives, every timer the
// program makes is one of its own, and `advance` moves the clock and fires
// what falls due, in order, so a test says "2 s later" without waiting.

#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "util/clock.h"

namespace tavro::test {

class ManualClock {
 public:
  ManualClock() : state_(std::make_shared<State>()) {
    std::weak_ptr<State> state = state_;
    setTimerFactory([state] { return std::unique_ptr<Timer>(new ManualTimer(state.lock())); });
  }
  ~ManualClock() { setTimerFactory({}); }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  /// Moves the clock on, firing every timer that falls due on the way (the
  /// earliest first; at the same moment, the one started first); returns how
  /// many fired.
  int advance(std::chrono::milliseconds by) {
    const qint64 end = state_->now + by.count();
    int fired = 0;
    for (;;) {
      ManualTimer* next = nullptr;
      for (ManualTimer* timer : state_->timers)
        if (timer->active_ && timer->due_ <= end && (!next || timer->before(*next))) next = timer;
      if (!next) break;
      state_->now = next->due_;
      if (next->periodic_) {
        next->due_ += next->interval_;
        next->order_ = ++state_->started;
      } else {
        next->active_ = false;
      }
      const std::function<void()> fire = next->fire_;
      ++fired;
      fire();  // may start, stop or destroy timers, this one included
    }
    state_->now = end;
    return fired;
  }
  /// Timers that run.
  int active() const {
    return int(std::count_if(state_->timers.begin(), state_->timers.end(), [](ManualTimer* t) { return t->active_; }));
  }
  /// Whether a timer of that interval runs.
  bool pending(std::chrono::milliseconds interval) const {
    return std::any_of(state_->timers.begin(), state_->timers.end(),
                       [&](ManualTimer* t) { return t->active_ && t->interval_ == interval.count(); });
  }

 private:
  class ManualTimer;
  struct State {
    qint64 now = 0;
    quint64 started = 0;
    std::vector<ManualTimer*> timers;
  };
  // Timers keep the state alive: one may outlive the clock that made it.
  class ManualTimer final : public Timer {
   public:
    explicit ManualTimer(std::shared_ptr<State> state) : state_(std::move(state)) { state_->timers.push_back(this); }
    ~ManualTimer() override { std::erase(state_->timers, this); }
    void start(std::chrono::milliseconds interval, bool periodic, std::function<void()> fire) override {
      // A periodic timer of no interval would fire forever within one advance.
      interval_ = periodic ? std::max<qint64>(interval.count(), 1) : interval.count();
      periodic_ = periodic;
      fire_ = std::move(fire);
      due_ = state_->now + interval_;
      order_ = ++state_->started;
      active_ = true;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    bool before(const ManualTimer& other) const {
      return due_ < other.due_ || (due_ == other.due_ && order_ < other.order_);
    }

    std::shared_ptr<State> state_;
    qint64 interval_ = 0;
    qint64 due_ = 0;
    quint64 order_ = 0;
    bool periodic_ = false;
    bool active_ = false;
    std::function<void()> fire_;
    friend class ManualClock;
  };

  std::shared_ptr<State> state_;
};

}  // namespace tavro::test
