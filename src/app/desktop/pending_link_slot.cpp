/*
 * Holds one optional value and signals when it changes or is taken.
 */
#include "desktop/pending_link_slot.h"

namespace tavro {

std::optional<QString> PendingLinkSlot::take() {
  std::optional<QString> value = std::move(pending_);
  // A moved-from optional still counts as filled, so it is emptied before listeners hear of it.
  pending_.reset();
  if (value) emit pendingChanged();
  return value;
}

void PendingLinkSlot::set(std::optional<QString> value) {
  if (value == pending_) return;
  pending_ = std::move(value);
  emit pendingChanged();
}

}  // namespace tavro

#include "moc_pending_link_slot.cpp"
