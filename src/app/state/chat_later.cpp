// What the chat state asks of the conversation list, the tool relay and the
// change statuses. The loads do their main step here; the list's further
// rules (projects kept across reloads, the project filter, a plan change,
// projects), the tool relay and the change-status queue are filled where
// marked.
#include "api/account_api.h"
#include "api/conversation_api.h"
#include "state/chat_controller.h"
#include "state/device_controller.h"

namespace tavro {

namespace {

bool sessionEnded(const ApiException& error) { return error.statusCode() == 401 || error.statusCode() == 419; }

}  // namespace

QCoro::Task<> ChatController::loadConversations(bool silent) {
  QPointer<ChatController> self(this);
  if (!silent) {
    loadingConversations_ = true;
    conversationsError_.reset();
    notify();
  }
  try {
    QCoro::Task<QList<Conversation>> loading = ConversationApi(api_).conversations();
    QList<Conversation> list = co_await std::move(loading);
    if (!self || disposed_) co_return;
    conversations_ = std::move(list);
    conversationsError_.reset();
  } catch (const ApiException& error) {
    if (!self || disposed_) co_return;
    if (!silent && !sessionEnded(error)) conversationsError_ = error;
  }
  loadingConversations_ = false;
  notify();
}

QCoro::Task<> ChatController::refreshUsage() {
  QPointer<ChatController> self(this);
  try {
    QCoro::Task<Usage> loading = AccountApi(api_).usage();
    Usage usage = co_await std::move(loading);
    if (!self || disposed_) co_return;
    usage_ = std::move(usage);
    ensureTierAllowed();
    maybeGuestFullNotice();
    notify();
    // The list fills in here: features reloaded on a plan change, then projects.
  } catch (const ApiException&) {
    // Usage failures stay silent.
  }
}

QCoro::Task<> ChatController::loadFeatures() {
  QPointer<ChatController> self(this);
  try {
    QCoro::Task<AiFeatures> loading = AccountApi(api_).aiFeatures();
    AiFeatures features = co_await std::move(loading);
    if (!self || disposed_) co_return;
    features_ = std::move(features);
    attachments_->setMaxFiles(int(features_->limits().attachmentsPerMessage()));
    if (device_) device_->setFeatures(features_, isGuest_);
    notify();
  } catch (const ApiException&) {
    if (!self || disposed_) co_return;
    if (device_) device_->setFeatures(features_, isGuest_);
  }
  featuresLoaded_ = true;
  maybeLoadProjects();
}

void ChatController::maybeLoadProjects() {
  // Projects are loaded here once the list side holds them.
}

QCoro::Task<> ChatController::runClientTool(QString, QString, QString, QString, QString, Json) {
  // The tool relay runs the folder tool and posts its result here.
  co_return;
}

QCoro::Task<> ChatController::runDeviceTool(QString, QString, QString, QString, Json) {
  // The tool relay asks for consent, runs the device tool and posts its result here.
  co_return;
}

void ChatController::flushChangeStatuses(const std::optional<QString>&) {
  // The change statuses queued during the reply are posted here.
}

DeviceActivityStatus ChatController::deviceStartStatus(const QString& name) const {
  if (name == QLatin1String("write_file") || name == QLatin1String("delete_path")) return DeviceActivityStatus::running;
  if (!device_) return DeviceActivityStatus::running;
  const DeviceToolPlan plan = device_->planFor(name);
  if (!plan.announced || !plan.implemented) return DeviceActivityStatus::running;
  if (plan.rememberable && device_->isRemembered(name)) return DeviceActivityStatus::running;
  return DeviceActivityStatus::pendingConsent;
}

void ChatController::supersedeConnectorActions(const QSet<QString>& ids) {
  if (ids.isEmpty() || !streamConversationKey_ || !cache_.contains(*streamConversationKey_)) return;
  for (ChatMessage& message : cache_[*streamConversationKey_]) {
    const QList<ConnectorActionCard> cards = withSupersededCards(message.connectorActions(), ids);
    // The very same list comes back when no card changed.
    if (cards.constData() != message.connectorActions().constData())
      message = message.copyWith({.connectorActions = cards});
  }
}

}  // namespace tavro
