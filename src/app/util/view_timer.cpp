/*
 * Backs the view timer interface with a QTimer and makes that the default factory. start() stores
 * the callback and arms the timer; each timeout then runs the stored callback.
 */
#include "util/view_timer.h"

#include <QTimer>

namespace tavro {

namespace {

class QtViewTimer final : public ViewTimer {
 public:
  QtViewTimer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // The callback may delete this timer's owner: copy it first.
      const std::function<void()> fire = fire_;
      if (fire) fire();
    });
  }
  void start(std::chrono::milliseconds interval, bool periodic, std::function<void()> fire) override {
    fire_ = std::move(fire);
    // Set before starting, since one object may serve first as a periodic timer and then as a
    // one-shot.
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

ViewTimerFactory viewTimerFactory = makeQtViewTimer;

std::unique_ptr<ViewTimer> makeQtViewTimer() { return std::make_unique<QtViewTimer>(); }

}  // namespace tavro
