#pragma once
// Completing the trigger aborts the transfers that were given it.

#include <QObject>

namespace tavro {

class AbortTrigger : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  /// Aborts; only the first call counts.
  void trigger() {
    if (triggered_) return;
    triggered_ = true;
    emit triggered();
  }
  bool isTriggered() const { return triggered_; }

 signals:
  void triggered();

 private:
  bool triggered_ = false;
};

}  // namespace tavro
