#pragma once
// The guest views' 15 s timers, ticked by the test instead of waited for.

#include <map>
#include <memory>

#include "guest/guest_ticker.h"

namespace tavro::test {

class ManualGuestTickers {
 public:
  ManualGuestTickers() {
    setGuestTickerTimers([this] { return std::make_unique<Timer>(*this); });
  }
  ~ManualGuestTickers() { setGuestTickerTimers({}); }
  ManualGuestTickers(const ManualGuestTickers&) = delete;
  ManualGuestTickers& operator=(const ManualGuestTickers&) = delete;

  /// The running timers.
  int running() const { return int(fires_.size()); }
  /// One period passes: every running timer fires once; returns how many.
  int tick() {
    std::vector<int> ids;
    for (const auto& [id, fire] : fires_) ids.push_back(id);
    for (int id : ids) {
      const auto found = fires_.find(id);
      if (found == fires_.end()) continue;
      const std::function<void()> fire = found->second;
      fire();
    }
    return int(ids.size());
  }

 private:
  class Timer final : public GuestTickerTimer {
   public:
    explicit Timer(ManualGuestTickers& owner) : owner_(owner), id_(++owner.next_) {}
    ~Timer() override { owner_.fires_.erase(id_); }
    void start(std::chrono::milliseconds period, std::function<void()> fire) override {
      if (period == GuestTicker::kPeriod) owner_.fires_[id_] = std::move(fire);
    }

   private:
    ManualGuestTickers& owner_;
    int id_;
  };

  std::map<int, std::function<void()>> fires_;
  int next_ = 0;
};

}  // namespace tavro::test
