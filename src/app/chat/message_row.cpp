/*
 * Swaps in a row's differing message, comparing keys before the old one is overwritten.
 */
#include "chat/message_row.h"

namespace tavro {

void MessageRow::setMessage(const ChatMessage& message) {
  if (message == message_) return;
  const bool keyMoved = keyOf(message) != keyOf(message_);
  message_ = message;
  emit messageChanged();
  if (keyMoved) emit keyChanged();
}

}  // namespace tavro

#include "moc_message_row.cpp"
