// The tool relay: the folder tools and, with the person's consent, the device
// tools that the assistant calls while a reply streams. Each result goes back
// on the same message; a call made before the message has its server id keeps
// its result until "start" brings the id, so the service is never left
// waiting for it.
#include "api/api_exception.h"
#include "api/conversation_api.h"
#include "device/device_capabilities.h"
#include "chat/message_cache.h"
#include "chat/open_conversation.h"
#include "chat/reply_session_controller.h"
#include "chat/tool_relay.h"
#include "device/device_controller.h"
#include "util/logging.h"
#include "util/off_thread.h"
#include "workspace/workspace_fs.h"
#include "workspace/workspace_controller.h"

#include <qcoro/qcorotimer.h>

namespace tavro {

namespace {

// Shown on the card and sent as the tool's error. Nothing here measures the 1 Mo: the limit counts
// as reached once the service answers a folder result with 413.
const QString kReadLimitText = QStringLiteral("limite de lecture atteinte pour cette réponse (1 Mo)");

// Takes the wording from an exception that is never thrown, so a call refused here reads the same
// as one the workspace itself finds unavailable.
QString noFolderText() { return WorkspaceException(WorkspaceErrorKind::unavailable, {}).toolMessage(); }

// An error wins over any output. With neither, the result carries an empty output, so the service
// still gets an answer for the call.
ToolResult resultOf(const QString& callId, const std::optional<QString>& output, const std::optional<QString>& error) {
  if (error) return {.callId = callId, .error = error};
  return {.callId = callId, .output = output.value_or(QString())};
}

}  // namespace

// The parameters are taken by value because the coroutine can outlive its caller's variables once
// it suspends.
QCoro::Task<> ToolRelay::runClientTool(QString conversationKey, QString assistantKey, QString serverMessageId,
                                       QString callId, QString name, Json input) {
  QPointer<ReplySessionController> self(&session_);
  WorkspaceToolResult result;
  // The cap is kept by server message id, so a call made before "start" has no id to look up and
  // runs normally. Once one result of a message was too large, its later folder calls are answered
  // here without reading anything.
  if (!serverMessageId.isEmpty() && readCapped_.contains(serverMessageId)) {
    result.error = kReadLimitText;
  } else if (in_.open.guest || conversationKey.isEmpty()) {
    result.error = noFolderText();
  } else {
    QCoro::Task<WorkspaceToolResult> running = in_.workspace.runTool(conversationKey, name, std::move(input));
    result = co_await std::move(running);
    // The session may be gone after the wait. The pointer is tested first because session_ is a
    // reference and would dangle; the result is then dropped, with neither card nor service
    // touched.
    if (!self || session_.isDisposed()) co_return;
  }
  // The card is settled before the post starts, so it shows the local outcome at once. A 413 on
  // the post may later turn it into a failure.
  finishActivity(assistantKey, callId, result);
  deliverToolResult(assistantKey, serverMessageId, resultOf(callId, result.output, result.error), true);
}

QCoro::Task<> ToolRelay::runDeviceTool(QString assistantKey, QString serverMessageId, QString callId, QString name,
                                       Json input) {
  QPointer<ReplySessionController> self(&session_);
  const DeviceToolPlan plan = in_.device ? in_.device->planFor(name) : DeviceToolPlan();
  ToolResult result{.callId = callId};
  // Gives the card and the service the same text. It is used for refusals decided before anyone is
  // asked for consent.
  const auto fail = [&](const QString& text) {
    patchDeviceActivity(assistantKey, callId, DeviceActivityStatus::failed, text);
    result.error = text;
  };
  // The order of the tests decides which reason is reported: a proposal-only name gets its own
  // text even for a guest or without a device controller.
  if (DeviceToolName::isProposalOnly(name)) {
    fail(device_text::proposalOnly());
  } else if (in_.open.guest || !plan.announced || !in_.device) {
    fail(device_text::capabilityUnavailable());
  } else if (!plan.implemented) {
    fail(device_text::notOnThisDevice(name));
  } else {
    // Consent counts as given unless the question below is asked. A tool that is not rememberable
    // asks on every call, whatever was remembered for its name.
    DeviceConsent consent{.result = DeviceConsentResult::allowed};
    if (!(plan.rememberable && in_.device->isRemembered(name))) {
      // The card must show the pending question before the wait begins, since the answer is
      // awaited under this call id.
      patchDeviceActivity(assistantKey, callId, DeviceActivityStatus::pendingConsent);
      QCoro::Task<DeviceConsent> asking = in_.device->awaitConsent(callId);
      consent = co_await std::move(asking);
      if (!self || session_.isDisposed()) co_return;
    }
    if (consent.result == DeviceConsentResult::expired) {
      // The service waits for every call it made: it learns the call expired.
      patchDeviceActivity(assistantKey, callId, DeviceActivityStatus::expired);
      result.error = device_text::expiredError();
    } else if (consent.result == DeviceConsentResult::denied) {
      patchDeviceActivity(assistantKey, callId, DeviceActivityStatus::denied, device_text::deniedOutput());
      result.error = device_text::deniedError();
    } else {
      // Both flags are needed: a wish to remember is ignored for a tool whose plan does not allow
      // it, so its next call asks again.
      if (consent.remember && plan.rememberable) in_.device->remember(name);
      patchDeviceActivity(assistantKey, callId, DeviceActivityStatus::running);
      DeviceToolResult ran;
      // The progress callback gets its own session pointer and copies of the keys, so it does not
      // depend on this coroutine's frame. The raw relay pointer is used only after the session has
      // been found alive.
      QPointer<ReplySessionController> progressOwner(&session_);
      const DeviceOutputCallback progress = [progressOwner, relay = this, assistantKey, callId](const QString& text) {
        if (progressOwner && !progressOwner->isDisposed())
          relay->patchDeviceActivity(assistantKey, callId, DeviceActivityStatus::running, text);
      };
      // A throwing tool becomes an ordinary error result, so the call still reaches the delivery
      // at the end and the service gets its answer. The folder path is looked up here, after the
      // consent, so it reflects the folder linked at that moment.
      try {
        QCoro::Task<DeviceToolResult> running =
            in_.device->execute(name, std::move(input), progress, deviceWorkspacePath(assistantKey));
        ran = co_await std::move(running);
      } catch (const std::exception& error) {
        ran = DeviceToolResult::ofError(device_text::errorPrefix() + QString::fromUtf8(error.what()));
      }
      if (!self || session_.isDisposed()) co_return;
      const DeviceActivityStatus status = ran.error ? DeviceActivityStatus::failed : DeviceActivityStatus::done;
      // The card prefers the output where the service gets the error. With output "partial" and
      // error "failed", the card is marked failed but shows "partial", while the service receives
      // only "failed". The exit code is tested for presence, so a code of 0 is still passed on.
      patchDeviceActivity(assistantKey, callId, status, ran.output ? ran.output : ran.error,
                          ran.exitCode ? std::optional<qint64>(*ran.exitCode) : std::nullopt);
      result = resultOf(callId, ran.output, ran.error);
    }
  }
  deliverToolResult(assistantKey, serverMessageId, std::move(result), false);
}

// Picks the card's first status so that it shows a question only when runDeviceTool is going to
// ask one. Calls refused for their name, their plan or a missing device start as running and are
// set to failed by runDeviceTool. Keep these tests in step with the ones there.
DeviceActivityStatus ToolRelay::deviceStartStatus(const QString& name) const {
  if (DeviceToolName::isProposalOnly(name)) return DeviceActivityStatus::running;
  if (!in_.device) return DeviceActivityStatus::running;
  const DeviceToolPlan plan = in_.device->planFor(name);
  if (!plan.announced || !plan.implemented) return DeviceActivityStatus::running;
  if (plan.rememberable && in_.device->isRemembered(name)) return DeviceActivityStatus::running;
  return DeviceActivityStatus::pendingConsent;
}

void ToolRelay::deliverToolResult(const QString& assistantKey, const QString& serverMessageId, ToolResult result,
                                  bool folderTool) {
  QString serverId = serverMessageId;
  // "start" may have come while the tool ran.
  if (serverId.isEmpty())
    if (const std::optional<ChatMessage> message = in_.cache.byKey(assistantKey); message && message->hasServerId())
      serverId = message->id();
  if (!serverId.isEmpty()) {
    postToolResult(assistantKey, serverId, std::move(result), folderTool);
    return;
  }
  // Only the current reply can still receive its id and have its held results posted. For another
  // reply the result would stay in the table for good, so it is dropped below.
  if (session_.assistantKey() == assistantKey) {
    heldToolResults_[assistantKey].append({std::move(result), folderTool});
    return;
  }
  qCDebug(lcChat) << "résultat d'outil sans message serveur, abandonné";
}

// Returning while the id is still unknown leaves the results held for a later call. Once it is
// known, take() removes the list before the first post, so a second call cannot send the same
// results twice.
void ToolRelay::postHeldToolResults(const std::optional<QString>& assistantKey) {
  if (!assistantKey || !heldToolResults_.contains(*assistantKey)) return;
  const std::optional<ChatMessage> message = in_.cache.byKey(*assistantKey);
  if (!message || !message->hasServerId()) return;
  const QList<HeldToolResult> held = heldToolResults_.take(*assistantKey);
  // The posts are started in the order the tools finished but are not awaited, so they may
  // complete in another order.
  for (const HeldToolResult& entry : held) postToolResult(*assistantKey, message->id(), entry.result, entry.folderTool);
}

// Callers drop the returned task and the coroutine runs on by itself, so it owns its arguments and
// deals with the service's errors here.
QCoro::Task<> ToolRelay::postToolResult(QString assistantKey, QString serverMessageId, ToolResult result,
                                        bool folderTool) {
  QPointer<ReplySessionController> self(&session_);
  // Copied before the result is moved into the request, because the 413 branch needs it
  // afterwards.
  const QString callId = result.callId;
  try {
    QCoro::Task<> posting = ConversationApi(in_.api).sendToolResult(serverMessageId, std::move(result));
    co_await std::move(posting);
  } catch (const ApiException& error) {
    // A result that cannot be posted is dropped; the card keeps the local outcome.
    if (!folderTool || error.statusCode() != 413 || !self || session_.isDisposed()) co_return;
    // From here on runClientTool refuses folder calls for this message. The card, which may
    // already show success, is then rewritten as failed with the read limit.
    readCapped_.insert(serverMessageId);
    finishActivity(assistantKey, callId, {.error = kReadLimitText}, true);
  }
}

// Rebuilds the activity with the matching call id and leaves the others as they are. An unknown id
// changes no activity, yet changed() is still emitted.
void ToolRelay::finishActivity(const QString& messageKey, const QString& callId, const WorkspaceToolResult& result,
                               bool failed) {
  if (messageKey.isEmpty()) return;
  in_.cache.patch(messageKey, [&](const ChatMessage& m) {
    QList<WorkspaceActivity> tools = m.workspaceTools();
    for (WorkspaceActivity& a : tools) {
      if (a.id() != callId) continue;
      a = WorkspaceActivity({.id = a.id(),
                             .name = a.name(),
                             .inputSummary = a.inputSummary(),
                             .path = result.path ? result.path : a.path(),
                             .query = a.query(),
                             .startLine = result.startLine ? result.startLine : a.startLine(),
                             .endLine = result.endLine ? result.endLine : a.endLine(),
                             .resultCount = result.count,
                             .running = false,
                             .failed = failed || result.error.has_value()});
    }
    return m.copyWith({.workspaceTools = tools});
  });
  emit session_.changed();
}

// Serves every step of a device call, from the question through running progress to the outcome,
// and emits changed() each time so the views follow.
void ToolRelay::patchDeviceActivity(const QString& messageKey, const QString& callId, DeviceActivityStatus status,
                                    const std::optional<QString>& output, std::optional<qint64> exitCode) {
  if (messageKey.isEmpty()) return;
  in_.cache.patch(messageKey, [&](const ChatMessage& m) {
    QList<DeviceActivity> actions = m.deviceActions();
    for (DeviceActivity& a : actions)
      if (a.id() == callId) a = a.copyWith(status, output, exitCode);
    return m.copyWith({.deviceActions = actions});
  });
  emit session_.changed();
}

// Empty when the message is no longer cached or has no linked folder; the device tool is still
// executed then, without a path.
std::optional<QString> ToolRelay::deviceWorkspacePath(const QString& messageKey) const {
  const std::optional<ChatMessage> message = in_.cache.byKey(messageKey);
  if (!message) return std::nullopt;
  const std::optional<WorkspaceFolder> folder = in_.folderOf(*message);
  if (!folder) return std::nullopt;
  return folder->path;
}

// Walks every cached message of the current conversation, since an older message may hold a
// superseded card. No changed() is emitted here, unlike in updateConnectorAction.
void ToolRelay::supersedeConnectorActions(const QSet<QString>& ids) {
  const std::optional<QString>& key = session_.conversationKey();
  if (ids.isEmpty() || !key || !in_.cache.contains(*key)) return;
  for (ChatMessage& message : *in_.cache.find(*key)) {
    const QList<ConnectorActionCard> cards = withSupersededCards(message.connectorActions(), ids);
    // The very same list comes back when no card changed.
    if (cards.constData() != message.connectorActions().constData())
      message = message.copyWith({.connectorActions = cards});
  }
}

void ToolRelay::updateConnectorAction(const QString& localKey, const ConnectorActionCard& card) {
  in_.cache.patch(localKey, [&](const ChatMessage& m) {
    return m.copyWith({.connectorActions = withConnectorActionCard(m.connectorActions(), card)});
  });
  emit session_.changed();
}

// The tool relay's side of proposed changes: their statuses on the message,
// and each decision reported to the service; one taken while its reply still
// streams waits for the reply's end and is retried when the service does not
// know the change yet (404).

void ToolRelay::setChangeStatus(const QString& messageKey, const QString& proposalId, const QStringList& changeIds,
                                const QString& status) {
  // Touches only the cached message: it neither emits changed() nor tells the service. Callers
  // pair it with recordChangeStatus and signal the change themselves.
  in_.cache.patch(messageKey, [&](const ChatMessage& m) {
    QList<WorkspaceProposal> proposals = m.workspaceChanges();
    for (WorkspaceProposal& p : proposals)
      if (p.id() == proposalId) p = p.withStatus(changeIds, status);
    return m.copyWith({.workspaceChanges = proposals});
  });
}

// While the reply is live, only the last decision per change is kept: "applied" followed by
// "rejected" before the end sends just "rejected". Without a server id there is no message to
// report on, and the status stays local.
void ToolRelay::recordChangeStatus(const QString& messageKey, const QString& changeId, const QString& status) {
  const std::optional<ChatMessage> message = in_.cache.byKey(messageKey);
  if (!message || !message->hasServerId()) return;
  if (!message->isLive() && session_.assistantKey() != messageKey) {
    // No retries here: the reply is over, so a 404 is not a matter of waiting.
    postChangeStatus(message->id(), changeId, status, 0);
    return;
  }
  // The service may not know the change before the reply ends.
  pendingChangeStatuses_[messageKey].insert_or_assign(changeId, status);
}

// Takes the queue out first, so calling it twice sends nothing twice. It must run once the reply
// has its server id, because a queue taken without one is discarded.
void ToolRelay::flushChangeStatuses(const std::optional<QString>& assistantKey) {
  if (!assistantKey) return;
  const std::map<QString, QString> queued = pendingChangeStatuses_.take(*assistantKey);
  if (queued.empty()) return;
  const std::optional<ChatMessage> message = in_.cache.byKey(*assistantKey);
  if (!message || !message->hasServerId()) return;
  for (const auto& [changeId, status] : queued)
    postChangeStatus(message->id(), changeId, status, int(kStatusRetryDelays.size()));
}

// Makes up to retries + 1 attempts. With 3 retries the posts are separated by waits of 1, 2 and 3
// seconds, so the last attempt comes after at least 6 seconds of waiting; with 0 there is a single
// post.
QCoro::Task<> ToolRelay::postChangeStatus(QString serverMessageId, QString changeId, QString status, int retries) {
  QPointer<ReplySessionController> self(&session_);
  for (int attempt = 0;; ++attempt) {
    bool notFound = false;
    try {
      QCoro::Task<> posting = ConversationApi(in_.api).setWorkspaceChangeStatus(serverMessageId, changeId, status);
      co_await std::move(posting);
      co_return;
    } catch (const ApiException& error) {
      notFound = error.statusCode() == 404;
    }
    // Only a 404 is worth another attempt; any other service error gives up at once. Testing the
    // attempt count here also keeps the index into the delays in range, as long as retries does
    // not exceed their number.
    if (!notFound || attempt >= retries || !self || session_.isDisposed()) {
      qCDebug(lcChat) << "statut de changement abandonné" << changeId;
      co_return;
    }
    // Whole milliseconds are divided, so a divisor of 1000 turns the first wait into 1 ms. The
    // divisor must not be zero.
    const std::chrono::milliseconds wait = kStatusRetryDelays.at(size_t(attempt)) / statusRetryDivisor_;
    QCoro::Task<> waiting = QCoro::sleepFor(wait);
    co_await std::move(waiting);
    if (!self || session_.isDisposed()) co_return;
  }
}

}  // namespace tavro
