/*
 * Passes the settings window's questions and requests on to the session's chat objects and
 * tolerates null throughout: a null list has nothing to read, connect or refresh, and a null
 * opener finishes at once.
 */
#include "settings/settings_chat_seam.h"

#include "chat/conversation_list_controller.h"
#include "chat/conversation_opener.h"

namespace tavro::settings_chat {

std::optional<Usage> usage(const ConversationListController* conversations) {
  return conversations ? conversations->usage() : std::nullopt;
}

std::optional<AiFeatures> features(const ConversationListController* conversations) {
  return conversations ? conversations->features() : std::nullopt;
}

// The caller keeps the returned connections and has to disconnect them before following another
// list.
QList<QMetaObject::Connection> follow(ConversationListController* conversations, QObject* receiver,
                                      std::function<void()> onChange) {
  if (!conversations) return {};
  // The window's rows read the usage and the features.
  return {QObject::connect(conversations, &ConversationListController::usageChanged, receiver, onChange),
          QObject::connect(conversations, &ConversationListController::featuresChanged, receiver, onChange)};
}

void refreshUsage(ConversationListController* conversations) {
  if (conversations) (void)conversations->refreshUsage();
}

QCoro::Task<> deleteAllConversations(ConversationOpener* opener) {
  if (!opener) co_return;
  // A failure of the opener's task is thrown again by the co_await, so it reaches whoever awaits
  // this one.
  QCoro::Task<> deleting = opener->deleteAllConversations();
  co_await std::move(deleting);
}

}  // namespace tavro::settings_chat
