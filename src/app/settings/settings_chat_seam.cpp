#include "settings/settings_chat_seam.h"

#include "chat/chat_controller.h"
#include "chat/conversation_list_controller.h"

namespace tavro::settings_chat {

std::optional<Usage> usage(const ChatController* chat) { return chat ? chat->conversations()->usage() : std::nullopt; }

std::optional<AiFeatures> features(const ChatController* chat) { return chat ? chat->conversations()->features() : std::nullopt; }

bool guest(const ChatController* chat) { return chat && chat->isGuest(); }

QList<QMetaObject::Connection> follow(ChatController* chat, QObject* receiver, std::function<void()> onChange) {
  if (!chat) return {};
  // The window's rows read the account, its usage and the features.
  return {QObject::connect(chat, &ChatController::guestChanged, receiver, onChange),
          QObject::connect(chat->conversations(), &ConversationListController::usageChanged, receiver, onChange),
          QObject::connect(chat->conversations(), &ConversationListController::featuresChanged, receiver, onChange)};
}

void refreshUsage(ChatController* chat) {
  if (chat) (void)chat->conversations()->refreshUsage();
}

QCoro::Task<> deleteAllConversations(ChatController* chat) {
  if (!chat) co_return;
  QCoro::Task<> deleting = chat->opener()->deleteAllConversations();
  co_await std::move(deleting);
}

}  // namespace tavro::settings_chat
