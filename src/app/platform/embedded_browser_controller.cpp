/*
 * Settles each controller's readiness, at once when the run's answer is known and otherwise from a
 * coroutine, and passes changes of one process-wide flag on to every controller.
 */
#include "platform/embedded_browser_controller.h"

#include <QPointer>

#include "platform/browser_readiness.h"

namespace tavro {

namespace {

struct FramesInert : QObject {
  Q_OBJECT

 public:
  bool inert = false;

 signals:
  void changed();
};

FramesInert& framesInertState() {
  static FramesInert state;
  return state;
}

}  // namespace

bool creationFramesInert() { return framesInertState().inert; }

void setCreationFramesInert(bool inert) {
  FramesInert& state = framesInertState();
  if (state.inert == inert) return;
  state.inert = inert;
  emit state.changed();
}

EmbeddedBrowserController::EmbeddedBrowserController(QObject* parent) : QObject(parent) {
  connect(&framesInertState(), &FramesInert::changed, this, &EmbeddedBrowserController::framesInertChanged);
  if (const std::optional<bool> known = browserAvailable()) {
    // Assigned without the signal, as nothing can be connected to an object still being
    // constructed.
    readiness_ = *known ? Readiness::Available : Readiness::Unavailable;
    return;
  }
  // The pointer is a parameter, not a capture: the coroutine keeps its parameters, while the
  // lambda object is gone after this statement.
  [](QPointer<EmbeddedBrowserController> self) -> QCoro::Task<> {
    QCoro::Task<bool> asking = browserReady();
    const bool ready = co_await std::move(asking);
    // A page may fail during the wait; without the Pending test a late positive answer would undo
    // that failure.
    if (self && self->readiness_ == Readiness::Pending)
      self->setReadiness(ready ? Readiness::Available : Readiness::Unavailable);
  }(this);
}

void EmbeddedBrowserController::pageFailed() { setReadiness(Readiness::Unavailable); }

void EmbeddedBrowserController::setReadiness(Readiness readiness) {
  if (readiness_ == readiness) return;
  readiness_ = readiness;
  emit readinessChanged();
}

}  // namespace tavro

#include "embedded_browser_controller.moc"

#include "moc_embedded_browser_controller.cpp"
