#pragma once
// A callback once per animation frame with the time elapsed since it started.
// The default follows Qt's animation timer (the frames of the scene graph);
// tests replace the factory with a ticker they step by hand.

#include <QtGlobal>
#include <functional>
#include <memory>

namespace tavro {

class FrameTicker {
 public:
  using Tick = std::function<void(qint64 elapsedUs)>;

  virtual ~FrameTicker() = default;
  /// Starts from zero elapsed time.
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual bool isRunning() const = 0;

  void setTick(Tick tick) { tick_ = std::move(tick); }

 protected:
  void fire(qint64 elapsedUs) {
    if (tick_) tick_(elapsedUs);
  }

 private:
  Tick tick_;
};

using FrameTickerFactory = std::function<std::unique_ptr<FrameTicker>()>;

/// The process-wide factory of frame tickers; its value makes animation-timer tickers.
extern FrameTickerFactory frameTickerFactory;
std::unique_ptr<FrameTicker> makeAnimationTicker();

}  // namespace tavro
