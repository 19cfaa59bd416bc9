/*
 * Keeps scheduled callbacks in a map where no time passes: a test names a delay, and the callbacks
 * scheduled with it run at once.
 */
#pragma once
// The server preview controller's timers, fired by the test.

#include <map>
#include <vector>

#include "server_preview/server_preview_clock.h"

namespace tavro::test {

class ManualClock final : public ServerPreviewClock {
 public:
  struct Timer {
    std::chrono::milliseconds delay;
    bool periodic;
    std::function<void()> fire;
  };
  Id schedule(std::chrono::milliseconds delay, bool periodic, std::function<void()> fire) override {
    // Ids count up from 1, so the map's order is the order of scheduling.
    timers.emplace(++next, Timer{delay, periodic, std::move(fire)});
    return next;
  }
  void cancel(Id id) override { timers.erase(id); }

  bool pending(std::chrono::milliseconds delay) const {
    for (const auto& [id, timer] : timers)
      if (timer.delay == delay) return true;
    return false;
  }
  /// Fires every timer of that delay now; returns how many.
  int fire(std::chrono::milliseconds delay) {
    // Ids are gathered first because a callback may change the map.
    std::vector<Id> due;
    for (const auto& [id, timer] : timers)
      if (timer.delay == delay) due.push_back(id);
    for (const Id id : due) {
      const auto found = timers.find(id);
      // An earlier callback cancelled this timer.
      if (found == timers.end()) continue;
      // Copied, so the callback outlives its entry, erased before the call.
      const std::function<void()> fire = found->second.fire;
      if (!found->second.periodic) timers.erase(found);
      fire();
    }
    return int(due.size());
  }

  std::map<Id, Timer> timers;
  Id next = 0;
};

}  // namespace tavro::test
