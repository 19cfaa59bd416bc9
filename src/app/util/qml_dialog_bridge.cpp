#include "util/qml_dialog_bridge.h"

namespace tavro {

void QmlDialogBridge::setAttached(bool attached) {
  if (attached_ == attached) return;
  attached_ = attached;
  emit attachedChanged();
}

bool QmlDialogBridge::ensureDialog() {
  // The window's loader makes the dialog while this signal is handled.
  if (!attached_) emit dialogWanted();
  return attached_;
}

}  // namespace tavro

#include "moc_qml_dialog_bridge.cpp"
