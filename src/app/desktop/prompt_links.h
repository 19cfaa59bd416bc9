#pragma once
// The prompt a link brings, pending until the composer takes it (unsent).

#include <QString>
#include <optional>

#include "desktop/pending_link_slot.h"

namespace tavro {

class PromptLinks : public PendingLinkSlot {
  Q_OBJECT

 public:
  using PendingLinkSlot::PendingLinkSlot;
  static PromptLinks* instance();
  /// The cleaned prompt (an empty one too) replaces the pending one.
  static void receive(const std::optional<QString>& text);
};

}  // namespace tavro
