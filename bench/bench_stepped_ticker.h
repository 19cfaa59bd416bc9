#pragma once
// A frame ticker the Markdown benchmarks step by hand, so the reveal advances
// by the frame times they choose rather than the machine's own.

#include <QtGlobal>

#include "markdown/frame_ticker.h"

namespace tavro::bench {

class SteppedTicker : public tavro::FrameTicker {
 public:
  void start() override { running_ = true; }
  void stop() override { running_ = false; }
  bool isRunning() const override { return running_; }
  void at(qint64 us) {
    if (running_) fire(us);
  }

 private:
  bool running_ = false;
};

}  // namespace tavro::bench
