#pragma once
// Timers of views (a confirmation that goes after 2 s, a ticker that redraws
// running times every second) made through one replaceable factory, so that
// tests fire them by hand instead of waiting.

#include <chrono>
#include <functional>
#include <memory>

namespace tavro {

class ViewTimer {
 public:
  virtual ~ViewTimer() = default;
  /// (Re)starts: `fire` runs after `interval`, once or (periodic) every `interval`.
  virtual void start(std::chrono::milliseconds interval, bool periodic, std::function<void()> fire) = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;
};

using ViewTimerFactory = std::function<std::unique_ptr<ViewTimer>()>;

/// The process-wide factory; its value makes Qt timers on the UI thread.
extern ViewTimerFactory viewTimerFactory;
std::unique_ptr<ViewTimer> makeQtViewTimer();

}  // namespace tavro
