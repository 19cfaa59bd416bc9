/*
 * Turns the device activities of one message into card and tile rows, and passes the person's
 * answer on to the device controller. A new message, a language change or a decision each lead to
 * refresh(), which rebuilds the whole list from message_ and decided_. The set of decided ids is
 * what stops a card from being answered twice, since the message itself may still say pending for
 * a while.
 */
#include "device_actions/device_actions_controller.h"

#include "l10n/l10n.h"
#include "device/device_controller.h"
#include "workspace_views/workspace_view_texts.h"

namespace tavro {

DeviceActionsController::DeviceActionsController(QObject* parent)
    : QObject(parent), actions_(new DeviceActionListModel(this)) {
  // Rows hold finished translated texts, so they have to be built again when the language changes.
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, &DeviceActionsController::refresh);
}

void DeviceActionsController::setDevice(DeviceController* device) {
  if (device == device_) return;
  device_ = device;
  emit deviceChanged();
}

void DeviceActionsController::setRow(MessageRow* row) {
  if (!follower_.setRow(row)) return;
  emit rowChanged();
  // With no row, the last message and its list stay in place.
  if (MessageRow* now = follower_.row()) setRecord(now->message());
}

void DeviceActionsController::setRecord(const ChatMessage& message) {
  // An equal message causes neither a signal nor a rebuild.
  if (message == message_) return;
  message_ = message;
  // Sent before the rebuild, so handlers of this signal still find the previous rows in the list.
  emit messageChanged();
  refresh();
}

namespace {

QString deviceStateTone(DeviceActivityStatus status) {
  switch (status) {
    case DeviceActivityStatus::done: return QStringLiteral("success");
    case DeviceActivityStatus::failed:
    case DeviceActivityStatus::denied: return QStringLiteral("danger");
    // Covers the states without an outcome, such as running and waiting for consent.
    default: return QStringLiteral("muted");
  }
}

}  // namespace

void DeviceActionsController::refresh() {
  const AppLocalizations& l10n = AppLocalizations::of();
  QList<DeviceActionRow> rows;
  for (const DeviceActivity& activity : message_.deviceActions()) {
    const DeviceActivityStatus status = activity.status();
    const Json& commandValue = field(activity.input(), "command");
    const QString command = commandValue.is_null() ? QString() : deviceInputText(commandValue);
    QVariantList fields;
    // A blank command counts as none, so the other inputs are listed instead. The command " ls "
    // shows no fields, keeps its spaces in the block and reads "ls" on the tile.
    if (command.trimmed().isEmpty()) {
      for (const auto& [key, value] : deviceDetailFields(activity.input()))
        fields.append(QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
    }
    const bool running = status == DeviceActivityStatus::running;
    // A code is ignored while the tool runs. Afterwards 0 gives an exit text without the failed
    // mark, 1 gives both, and no code gives neither.
    const std::optional<qint64> exitCode = running ? std::nullopt : activity.exitCode();
    rows.append({.id = activity.id(),
                 .title = deviceToolTitle(l10n, activity.name()),
                 .description = deviceToolDescription(l10n, activity.name()),
                 .glyph = deviceToolGlyph(activity.name()),
                 .pending = status == DeviceActivityStatus::pendingConsent,
                 .running = running,
                 .stateLabel = deviceStateLabel(l10n, status),
                 .stateTone = deviceStateTone(status),
                 .command = command.trimmed().isEmpty() ? QString() : command,
                 .commandLine = command.trimmed(),
                 .fields = fields,
                 .canRemember = activity.canRemember(),
                 .exitText = exitCode ? l10n.deviceRunExitCode(*exitCode) : QString(),
                 .exitFailed = exitCode && *exitCode != 0,
                 .output = activity.output().value_or(QString()).trimmed(),
                 .decided = decided_.contains(activity.id())});
  }
  actions_->assign(std::move(rows));
}

// Accepts one answer per id, and only while its row is pending. The id is recorded before
// refresh(), so the rebuilt row already shows as decided.
bool DeviceActionsController::decide(const QString& id) {
  const std::optional<DeviceActionRow> row = actions_->find(id);
  if (!row || !row->pending || decided_.contains(id)) return false;
  decided_.insert(id);
  refresh();
  return true;
}

void DeviceActionsController::allow(const QString& id, bool remember) {
  // Read before decide() rebuilds the list. When decide() succeeds the row was found, so it can be
  // dereferenced below.
  const std::optional<DeviceActionRow> row = actions_->find(id);
  if (!decide(id)) return;
  // The wish to remember counts only for a tool that permits it; otherwise the answer covers this
  // call alone.
  if (device_) device_->allow(id, remember && row->canRemember);
}

void DeviceActionsController::deny(const QString& id) {
  if (!decide(id)) return;
  if (device_) device_->deny(id);
}

}  // namespace tavro

#include "moc_device_actions_controller.cpp"
