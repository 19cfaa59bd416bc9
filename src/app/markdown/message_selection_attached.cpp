/*
 * Stores the opt-in flag and notifies only when its value really changes.
 */
#include "markdown/message_selection_attached.h"

namespace tavro {

void MessageSelectionAttached::setSelectable(bool selectable) {
  if (selectable == selectable_) return;
  selectable_ = selectable;
  emit selectableChanged();
}

}  // namespace tavro

#include "moc_message_selection_attached.cpp"
