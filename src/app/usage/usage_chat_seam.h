#pragma once
// What the usage and plan pages read of, and ask from, the session's
// conversation list: one place, so that a change in where the usage lives
// touches only this file.

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "models/usage.h"
#include "models/user.h"

class QObject;

namespace tavro {

class ApiClient;
class ConversationListController;
class SessionController;

/// What the usage and plan pages read: the client, the usage, the plan that
/// applies, whether a guest, and the refresh after a change (the usage page:
/// the usage; the plan page: the account and the usage).
struct UsageSources {
  ApiClient* api = nullptr;
  std::function<std::optional<Usage>()> usage;
  std::function<Plan()> plan;
  std::function<bool()> guest;
  std::function<QCoro::Task<>()> refresh;
};

namespace usage_chat {

/// The usage record, when loaded.
std::optional<Usage> usage(const ConversationListController* conversations);
/// The plan that applies (the usage's, the account's, else by sign-in kind).
Plan currentPlan(const SessionController* session, const ConversationListController* conversations);
/// Asks for the usage again and waits for it; never fails.
QCoro::Task<> refreshUsage(QPointer<ConversationListController> conversations);
/// Calls `onChange` after every change of the usage or of the account.
QList<QMetaObject::Connection> follow(ConversationListController* conversations, SessionController* session, QObject* receiver,
                                      std::function<void()> onChange);

}  // namespace usage_chat
}  // namespace tavro
