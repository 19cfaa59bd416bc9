#include "markdown/frame_ticker.h"

#include <QAbstractAnimation>

namespace tavro {

namespace {

// An animation without an end: Qt calls it once per frame of its animation
// driver, which the scene graph paces to the display.
class EndlessAnimation : public QAbstractAnimation {
 public:
  explicit EndlessAnimation(std::function<void(int)> onTime) : onTime_(std::move(onTime)) {}
  int duration() const override { return -1; }

 protected:
  void updateCurrentTime(int msecs) override { onTime_(msecs); }

 private:
  std::function<void(int)> onTime_;
};

class AnimationTicker : public FrameTicker {
 public:
  AnimationTicker() : animation_([this](int msecs) { fire(qint64(msecs) * 1000); }) {}
  void start() override {
    animation_.stop();
    animation_.start();
  }
  void stop() override { animation_.stop(); }
  bool isRunning() const override { return animation_.state() == QAbstractAnimation::Running; }

 private:
  EndlessAnimation animation_;
};

}  // namespace

std::unique_ptr<FrameTicker> makeAnimationTicker() { return std::make_unique<AnimationTicker>(); }

FrameTickerFactory frameTickerFactory = makeAnimationTicker;

}  // namespace tavro
