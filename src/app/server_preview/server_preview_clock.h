#pragma once
// The timers of the server preview controller, replaceable so that tests
// fire them by hand instead of waiting.

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace tavro {

class ServerPreviewClock {
 public:
  using Id = quint64;
  virtual ~ServerPreviewClock() = default;
  /// Calls `fire` after `delay`, once or (periodic) every `delay` until cancelled.
  virtual Id schedule(std::chrono::milliseconds delay, bool periodic, std::function<void()> fire) = 0;
  /// Nothing when the timer already went (one-shot) or was cancelled.
  virtual void cancel(Id id) = 0;
};

/// Qt timers on the UI thread.
std::unique_ptr<ServerPreviewClock> systemServerPreviewClock();

}  // namespace tavro
