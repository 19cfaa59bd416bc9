#pragma once
// Frames as the program's own render loop makes them (Qt's default for the
// platform: under Xvfb with Mesa, the threaded loop, whose drawing is on a
// thread of its own): a wait blocks in the event loop until the window's
// signal comes, never spinning, so that a bench's figures hold only the work
// the screen did. Times are wall time (what a person waits for) and this
// thread's processor time (what the machine's other load stretches less).

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <time.h>
#include <vector>

namespace tavro::bench {

inline double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline double steadyMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline double loadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

/// The render loop Qt chose for the window ("threaded" or "basic").
inline const char* renderLoopName() {
  const QByteArray forced = qgetenv("QSG_RENDER_LOOP");
  return forced.isEmpty() ? "default" : forced.constData();
}

/// Runs the event loop for `ms`, blocked between events.
inline void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

/// Asks for a frame and waits, blocked, until it is on screen (or `limitMs`
/// passed). Returns whether it came.
inline bool waitForFrame(QQuickWindow* window, int limitMs = 10000) {
  QEventLoop loop;
  bool swapped = false;
  const auto c = QObject::connect(
      window, &QQuickWindow::frameSwapped, &loop,
      [&] {
        swapped = true;
        loop.quit();
      },
      Qt::QueuedConnection);
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  window->update();
  limit.start(limitMs);
  loop.exec();
  QObject::disconnect(c);
  return swapped;
}

/// Every frame the window puts on screen while it is recording: when it was
/// swapped (wall) and this thread's processor time when its animations ran
/// (the start of the frame on this thread). The swap may be signalled on
/// the render thread; it is kept under a lock.
class FrameLog {
 public:
  explicit FrameLog(QQuickWindow* window) {
    swapConnection_ = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [this] {
          if (!recording_) return;
          const std::lock_guard lock(mutex_);
          swaps_.push_back(steadyMs());
        },
        Qt::DirectConnection);
    startConnection_ = QObject::connect(window, &QQuickWindow::afterAnimating, window, [this] {
      if (recording_) starts_.push_back(threadCpuMs());
    });
  }
  ~FrameLog() {
    QObject::disconnect(swapConnection_);
    QObject::disconnect(startConnection_);
  }

  void start() {
    {
      const std::lock_guard lock(mutex_);
      swaps_.clear();
    }
    starts_.clear();
    cpuStart_ = threadCpuMs();
    wallStart_ = steadyMs();
    recording_ = true;
  }
  void stop() {
    recording_ = false;
    cpu_ = threadCpuMs() - cpuStart_;
    wall_ = steadyMs() - wallStart_;
  }

  /// Wall time between one frame on screen and the next.
  std::vector<double> intervals() const {
    const std::lock_guard lock(mutex_);
    std::vector<double> out;
    for (size_t i = 1; i < swaps_.size(); ++i) out.push_back(swaps_[i] - swaps_[i - 1]);
    return out;
  }
  /// This thread's processor time from the start of one frame to the next.
  std::vector<double> cpuPerFrame() const {
    std::vector<double> out;
    for (size_t i = 1; i < starts_.size(); ++i) out.push_back(starts_[i] - starts_[i - 1]);
    return out;
  }
  size_t frames() const {
    const std::lock_guard lock(mutex_);
    return swaps_.size();
  }
  /// This thread's processor time over the recording, against its wall time.
  double busyShare() const { return wall_ > 0 ? cpu_ / wall_ : 0; }
  double wallMs() const { return wall_; }
  double cpuMs() const { return cpu_; }

 private:
  QMetaObject::Connection swapConnection_;
  QMetaObject::Connection startConnection_;
  mutable std::mutex mutex_;
  std::vector<double> swaps_;
  std::vector<double> starts_;
  std::atomic<bool> recording_{false};
  double cpuStart_ = 0;
  double wallStart_ = 0;
  double cpu_ = 0;
  double wall_ = 0;
};

inline void printSpread(const char* name, std::vector<double> v) {
  if (v.empty()) {
    std::printf("%-40s (none)\n", name);
    return;
  }
  std::sort(v.begin(), v.end());
  const auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(double(v.size()) * q))]; };
  std::printf("%-40s n %5zu  p50 %7.2f  p90 %7.2f  p99 %7.2f  longest %7.2f ms\n", name, v.size(), at(0.5), at(0.9),
              at(0.99), v.back());
}

}  // namespace tavro::bench
