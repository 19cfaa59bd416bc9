/*
 * Keeps the last valid conversation id from a link in one shared slot until it is taken.
 */
#include "desktop/conversation_links.h"

#include <QCoreApplication>
#include <QPointer>

#include "desktop/deep_links.h"

namespace tavro {

ConversationLinks* ConversationLinks::instance() {
  static QPointer<ConversationLinks> shared;
  if (!shared) shared = new ConversationLinks(QCoreApplication::instance());
  return shared;
}

void ConversationLinks::receive(const std::optional<QString>& text) {
  // set() emits pendingChanged only when the id differs from the pending one.
  if (std::optional<QString> id = cleanConversationId(text)) instance()->set(std::move(id));
}

}  // namespace tavro

#include "moc_conversation_links.cpp"
