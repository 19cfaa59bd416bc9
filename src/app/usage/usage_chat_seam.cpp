#include "usage/usage_chat_seam.h"

#include <QPointer>

#include "chat/chat_controller.h"
#include "chat/conversation_list_controller.h"
#include "services/session_controller.h"
#include "services/account_labels.h"

namespace tavro::usage_chat {

std::optional<Usage> usage(const ChatController* chat) { return chat ? chat->conversations()->usage() : std::nullopt; }

Plan currentPlan(const SessionController* session, const ChatController* chat) {
  return tavro::currentPlan(session, chat ? chat->conversations()->usage() : std::nullopt);
}

QCoro::Task<> refreshUsage(QPointer<ChatController> chat) {
  if (!chat) co_return;
  QCoro::Task<> refreshing = chat->conversations()->refreshUsage();
  co_await std::move(refreshing);
}

QList<QMetaObject::Connection> follow(ChatController* chat, SessionController* session, QObject* receiver,
                                      std::function<void()> onChange) {
  QList<QMetaObject::Connection> links;
  if (chat) {
    links << QObject::connect(chat, &ChatController::guestChanged, receiver, onChange)
          << QObject::connect(chat->conversations(), &ConversationListController::usageChanged, receiver, onChange);
  }
  if (session) {
    links << QObject::connect(session, &SessionController::userChanged, receiver, onChange)
          << QObject::connect(session, &SessionController::isGuestChanged, receiver, onChange);
  }
  return links;
}

}  // namespace tavro::usage_chat
