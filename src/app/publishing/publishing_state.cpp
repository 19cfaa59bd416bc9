#include "publishing/publishing_state.h"

#include "models/build_history.h"
#include "chat/chat_controller.h"

namespace tavro {

PublishingState::PublishingState(ChatController* chat) : QObject(chat) {
  setObjectName(QStringLiteral("publishingState"));
}

PublishingState* PublishingState::of(ChatController* chat) {
  if (!chat) return nullptr;
  if (auto* found = chat->findChild<PublishingState*>(QStringLiteral("publishingState"), Qt::FindDirectChildrenOnly))
    return found;
  return new PublishingState(chat);
}

void PublishingState::setPublishing(const QString& messageId, bool publishing) {
  const bool had = publishing_.contains(messageId);
  if (had == publishing) return;
  if (publishing) publishing_.insert(messageId);
  else publishing_.remove(messageId);
  emit changed();
}

std::optional<Creation> creationByKey(const ChatController& chat, const QString& messageKey) {
  if (messageKey.isEmpty()) return std::nullopt;
  const BuildHistory history = buildHistory(chat.openMessages());
  if (const Creation* found = history.creationFor(messageKey)) return *found;
  return std::nullopt;
}

std::optional<Creation> creationByMessageId(const ChatController& chat, const QString& messageId) {
  if (messageId.isEmpty()) return std::nullopt;
  const BuildHistory history = buildHistory(chat.openMessages());
  for (const Creation& creation : history.creations())
    if (creation.messageId() == messageId) return creation;
  return std::nullopt;
}

}  // namespace tavro
