/*
 * Gives the usage pages one way to read, refresh and watch the usage held by the conversation
 * list. Null conversation lists and sessions are accepted: reads then yield no usage, a refresh
 * ends at once, and watching skips the absent object.
 */
#include "usage/usage_chat_seam.h"

#include <QPointer>

#include "chat/conversation_list_controller.h"
#include "services/session_controller.h"
#include "services/account_labels.h"

namespace tavro::usage_chat {

std::optional<Usage> usage(const ConversationListController* conversations) {
  return conversations ? conversations->usage() : std::nullopt;
}

Plan currentPlan(const SessionController* session, const ConversationListController* conversations) {
  return tavro::currentPlan(session, usage(conversations));
}

QCoro::Task<> refreshUsage(QPointer<ConversationListController> conversations) {
  if (!conversations) co_return;
  QCoro::Task<> refreshing = conversations->refreshUsage();
  co_await std::move(refreshing);
}

// The receiver is the context object, so the links end with it. A caller that switches to another
// list or session must disconnect the returned links itself. One account change may emit both
// session signals, so `onChange` has to bear repeated calls.
QList<QMetaObject::Connection> follow(ConversationListController* conversations, SessionController* session,
                                      QObject* receiver, std::function<void()> onChange) {
  QList<QMetaObject::Connection> links;
  if (conversations)
    links << QObject::connect(conversations, &ConversationListController::usageChanged, receiver, onChange);
  if (session) {
    links << QObject::connect(session, &SessionController::userChanged, receiver, onChange)
          << QObject::connect(session, &SessionController::isGuestChanged, receiver, onChange);
  }
  return links;
}

}  // namespace tavro::usage_chat
