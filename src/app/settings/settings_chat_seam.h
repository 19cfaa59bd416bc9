#pragma once
// The few things the settings window reads of, and asks from, the chat state
// of the session. One place, so that a change in how the chat state is split
// touches only this file.

#include <QList>
#include <QMetaObject>
#include <optional>

#include <qcoro/qcorotask.h>

#include "models/ai_features.h"
#include "models/usage.h"

class QObject;

namespace tavro {

class ChatController;

namespace settings_chat {

/// The usage record, when loaded.
std::optional<Usage> usage(const ChatController* chat);
/// The service's feature switches, when loaded.
std::optional<AiFeatures> features(const ChatController* chat);
/// The chat state is a guest's.
bool guest(const ChatController* chat);
/// Calls `onChange` after every change of the chat state.
QList<QMetaObject::Connection> follow(ChatController* chat, QObject* receiver, std::function<void()> onChange);
/// Asks for the usage again; never fails, not awaited.
void refreshUsage(ChatController* chat);
/// Stops a streaming reply, deletes every conversation and empties the
/// lists; fails with ApiException before anything is cleared.
QCoro::Task<> deleteAllConversations(ChatController* chat);

}  // namespace settings_chat
}  // namespace tavro
