/*
 * Adjusts glibc's allocator and trims its heap, at once or after a delay; with other C libraries
 * the calls release nothing.
 */
#include "util/memory_release.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavro {

void keepLargeBlocksApart() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void releaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void releaseFreedMemoryLater(std::chrono::milliseconds delay) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  static QTimer* timer = [app] {
    auto* t = new QTimer(app);
    t->setSingleShot(true);
    QObject::connect(t, &QTimer::timeout, t, [] { releaseFreedMemory(); });
    return t;
  }();
  // Starting a running timer again moves its deadline: calls at 0 s and 1.5 s with a 2 s delay
  // trim once, at 3.5 s.
  timer->start(delay);
}

}  // namespace tavro
