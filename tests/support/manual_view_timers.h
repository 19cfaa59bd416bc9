#pragma once
// View timers on a clock of the test's own: `advance` moves it and fires
// what falls due, in order, so a test says "1.5 s later" without waiting.

#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "util/view_timer.h"

namespace tavro::test {

class ManualViewTimers {
 public:
  ManualViewTimers() : state_(std::make_shared<State>()) {
    previous_ = viewTimerFactory;
    std::weak_ptr<State> state = state_;
    viewTimerFactory = [state] { return std::unique_ptr<ViewTimer>(new Timer(state.lock())); };
  }
  ~ManualViewTimers() { viewTimerFactory = previous_; }

  /// Moves the clock on, firing every timer that falls due on the way.
  void advance(std::chrono::milliseconds by) {
    const qint64 end = state_->now + by.count();
    for (;;) {
      Timer* next = nullptr;
      for (Timer* timer : state_->timers)
        if (timer->active_ && timer->due_ <= end && (!next || timer->due_ < next->due_)) next = timer;
      if (!next) break;
      state_->now = next->due_;
      if (next->periodic_) next->due_ += next->interval_;
      else next->active_ = false;
      const std::function<void()> fire = next->fire_;
      fire();
    }
    state_->now = end;
  }
  /// Timers that exist and run.
  int active() const {
    return int(std::count_if(state_->timers.begin(), state_->timers.end(), [](Timer* t) { return t->active_; }));
  }

 private:
  class Timer;
  struct State {
    qint64 now = 0;
    std::vector<Timer*> timers;
  };
  class Timer final : public ViewTimer {
   public:
    explicit Timer(std::shared_ptr<State> state) : state_(std::move(state)) { state_->timers.push_back(this); }
    ~Timer() override { std::erase(state_->timers, this); }
    void start(std::chrono::milliseconds interval, bool periodic, std::function<void()> fire) override {
      interval_ = interval.count();
      periodic_ = periodic;
      fire_ = std::move(fire);
      due_ = state_->now + interval_;
      active_ = true;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }

    std::shared_ptr<State> state_;
    qint64 interval_ = 0;
    qint64 due_ = 0;
    bool periodic_ = false;
    bool active_ = false;
    std::function<void()> fire_;
    friend class ManualViewTimers;
  };

  std::shared_ptr<State> state_;
  ViewTimerFactory previous_;
};

}  // namespace tavro::test
