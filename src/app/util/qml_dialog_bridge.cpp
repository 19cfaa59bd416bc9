#include "util/qml_dialog_bridge.h"

namespace tavro {

void QmlDialogBridge::setAttached(bool attached) {
  if (attached_ == attached) return;
  attached_ = attached;
  emit attachedChanged();
}

}  // namespace tavro
