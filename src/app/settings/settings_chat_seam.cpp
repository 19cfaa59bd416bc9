#include "settings/settings_chat_seam.h"

#include "chat/chat_controller.h"

namespace tavro::settings_chat {

std::optional<Usage> usage(const ChatController* chat) { return chat ? chat->usage() : std::nullopt; }

std::optional<AiFeatures> features(const ChatController* chat) { return chat ? chat->features() : std::nullopt; }

bool guest(const ChatController* chat) { return chat && chat->isGuest(); }

QMetaObject::Connection follow(ChatController* chat, QObject* receiver, std::function<void()> onChange) {
  if (!chat) return {};
  return QObject::connect(chat, &ChatController::changed, receiver, std::move(onChange));
}

void refreshUsage(ChatController* chat) {
  if (chat) (void)chat->refreshUsage();
}

QCoro::Task<> deleteAllConversations(ChatController* chat) {
  if (!chat) co_return;
  QCoro::Task<> deleting = chat->deleteAllConversations();
  co_await std::move(deleting);
}

}  // namespace tavro::settings_chat
