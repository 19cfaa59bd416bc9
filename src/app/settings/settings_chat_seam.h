#pragma once
// The few things the settings window reads of, and asks from, the chat state
// of the session: its conversation list (usage, features) and its opener
// (the deletes). One place, so that a change in how the chat state is split
// touches only this file.

#include <QList>
#include <QMetaObject>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "models/ai_features.h"
#include "models/usage.h"

class QObject;

namespace tavro {

class ConversationListController;
class ConversationOpener;

namespace settings_chat {

/// The usage record, when loaded.
std::optional<Usage> usage(const ConversationListController* conversations);
/// The service's feature switches, when loaded.
std::optional<AiFeatures> features(const ConversationListController* conversations);
/// Calls `onChange` after every change of the usage or the features.
QList<QMetaObject::Connection> follow(ConversationListController* conversations, QObject* receiver,
                                      std::function<void()> onChange);
/// Asks for the usage again; never fails, not awaited.
void refreshUsage(ConversationListController* conversations);
/// Stops a streaming reply, deletes every conversation and empties the
/// lists; fails with ApiException before anything is cleared.
QCoro::Task<> deleteAllConversations(ConversationOpener* opener);

}  // namespace settings_chat
}  // namespace tavro
