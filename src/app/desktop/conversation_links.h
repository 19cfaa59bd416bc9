#pragma once
// The conversation a link asks to open, pending until the chat state takes it.

#include <QString>
#include <optional>

#include "desktop/pending_link_slot.h"

namespace tavro {

class ConversationLinks : public PendingLinkSlot {
  Q_OBJECT

 public:
  using PendingLinkSlot::PendingLinkSlot;
  static ConversationLinks* instance();
  /// A valid id replaces the pending one; anything else changes nothing.
  static void receive(const std::optional<QString>& text);
};

}  // namespace tavro
