/*
 * Implements the clock with one QTimer per scheduled call, kept in a map by id. Ids start at 1 and
 * are not reused, and destroying the clock destroys the timers still in the map.
 */
#include "server_preview/server_preview_clock.h"

#include <QTimer>
#include <map>

namespace tavro {

namespace {

class SystemClock final : public ServerPreviewClock {
 public:
  Id schedule(std::chrono::milliseconds delay, bool periodic, std::function<void()> fire) override {
    const Id id = ++next_;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(!periodic);
    timer->setInterval(delay);
    QObject::connect(timer.get(), &QTimer::timeout, [this, id, periodic, fire = std::move(fire)] {
      // A one-shot leaves the map before its callback runs, so a callback that cancels its own id
      // finds nothing.
      if (!periodic) cancel(id);
      fire();
    });
    timer->start();
    timers_.emplace(id, std::move(timer));
    return id;
  }

  void cancel(Id id) override {
    const auto found = timers_.find(id);
    if (found == timers_.end()) return;
    // The timer may be the one whose timeout is running.
    found->second->stop();
    // Deletion waits for the event loop because destroying a QTimer inside its own timeout is not
    // allowed.
    found->second.release()->deleteLater();
    timers_.erase(found);
  }

 private:
  Id next_ = 0;
  std::map<Id, std::unique_ptr<QTimer>> timers_;
};

}  // namespace

std::unique_ptr<ServerPreviewClock> systemServerPreviewClock() { return std::make_unique<SystemClock>(); }

}  // namespace tavro
