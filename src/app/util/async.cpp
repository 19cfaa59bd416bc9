#include "util/async.h"

#include <map>

namespace tavro {

namespace {

// The resumptions posted to the event loop and not run yet, by order of queueing.
struct QueuedResumptions {
  std::map<quint64, std::coroutine_handle<>> waiting;
  quint64 last = 0;
  bool endHooked = false;
};

QueuedResumptions& queuedResumptions() {
  static QueuedResumptions queued;
  return queued;
}

std::coroutine_handle<> takeQueuedResumption(quint64 id) {
  auto& waiting = queuedResumptions().waiting;
  const auto it = waiting.find(id);
  if (it == waiting.end()) return {};
  const std::coroutine_handle<> waiter = it->second;
  waiting.erase(it);
  return waiter;
}

// The application ends: a later application hooks its own end again.
void runQueuedResumptionsAtEnd() {
  runQueuedResumptions();
  queuedResumptions().endHooked = false;
}

}  // namespace

void queueResumption(std::coroutine_handle<> waiter) {
  QueuedResumptions& queued = queuedResumptions();
  if (!queued.endHooked) {
    // Runs from the application's destructor, before it drops posted events.
    qAddPostRoutine(&runQueuedResumptionsAtEnd);
    queued.endHooked = true;
  }
  const quint64 id = ++queued.last;
  queued.waiting.emplace(id, waiter);
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [id] {
        if (const std::coroutine_handle<> resumed = takeQueuedResumption(id)) resumed.resume();
      },
      Qt::QueuedConnection);
}

void runQueuedResumptions() {
  auto& waiting = queuedResumptions().waiting;
  while (!waiting.empty()) {
    const std::coroutine_handle<> waiter = waiting.begin()->second;
    waiting.erase(waiting.begin());
    waiter.resume();
  }
}

}  // namespace tavro
