#pragma once
// The tool relay of the reply session: the folder tools and the device tools
// the assistant calls while a reply streams, their results (held until the
// reply has its server id), the read cap, connector action updates, and the
// statuses of proposed changes with their retries. Part of the reply session.

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QPointer>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <optional>

#include "api/conversation_api.h"
#include "models/chat_message.h"
#include "models/json.h"

namespace tavro {

class ApiClient;
class DeviceController;
class MessageCache;
class ReplySessionController;
class WorkspaceController;
struct OpenConversation;
struct WorkspaceFolder;
struct WorkspaceToolResult;

class ToolRelay {
 public:
  /// The waits before the retries of a change status answered 404.
  static constexpr std::array<std::chrono::milliseconds, 3> kStatusRetryDelays{
      std::chrono::seconds(1), std::chrono::seconds(2), std::chrono::seconds(3)};

  /// What the relay reads and changes of the chat state.
  struct Parts {
    ApiClient& api;
    MessageCache& cache;
    WorkspaceController& workspace;
    QPointer<DeviceController> device;
    const OpenConversation& open;
    /// The folder linked to a message's conversation.
    std::function<std::optional<WorkspaceFolder>(const ChatMessage&)> folderOf;
  };
  ToolRelay(ReplySessionController& session, Parts parts) : session_(session), in_(std::move(parts)) {}

  /// Server message ids whose folder-tool results the service found too large.
  const QSet<QString>& readCapped() const { return readCapped_; }
  /// Tests shorten the waits by this divisor.
  void setStatusRetryDivisor(int divisor) { statusRetryDivisor_ = divisor; }

  QCoro::Task<> runClientTool(QString conversationKey, QString assistantKey, QString serverMessageId, QString callId,
                              QString name, Json input);
  QCoro::Task<> runDeviceTool(QString assistantKey, QString serverMessageId, QString callId, QString name, Json input);
  DeviceActivityStatus deviceStartStatus(const QString& name) const;
  void supersedeConnectorActions(const QSet<QString>& ids);
  void updateConnectorAction(const QString& localKey, const ConnectorActionCard& card);
  /// Posts the results kept for this reply once it has a server id.
  void postHeldToolResults(const std::optional<QString>& assistantKey);
  /// The reply ended: results it still holds have nowhere to go.
  void dropHeldToolResults(const QString& assistantKey) { heldToolResults_.remove(assistantKey); }

  // Proposed changes and their statuses.
  void setChangeStatus(const QString& messageKey, const QString& proposalId, const QStringList& changeIds,
                       const QString& status);
  void recordChangeStatus(const QString& messageKey, const QString& changeId, const QString& status);
  void flushChangeStatuses(const std::optional<QString>& assistantKey);

 private:
  /// Posts the result at once when the message's server id is known, keeps it
  /// while the reply streams without one, else drops it.
  void deliverToolResult(const QString& assistantKey, const QString& serverMessageId, ToolResult result,
                         bool folderTool);
  QCoro::Task<> postToolResult(QString assistantKey, QString serverMessageId, ToolResult result, bool folderTool);
  void finishActivity(const QString& messageKey, const QString& callId, const WorkspaceToolResult& result,
                      bool failed = false);
  void patchDeviceActivity(const QString& messageKey, const QString& callId, DeviceActivityStatus status,
                           const std::optional<QString>& output = std::nullopt,
                           std::optional<qint64> exitCode = std::nullopt);
  std::optional<QString> deviceWorkspacePath(const QString& messageKey) const;
  QCoro::Task<> postChangeStatus(QString serverMessageId, QString changeId, QString status, int retries);

  ReplySessionController& session_;
  Parts in_;
  QSet<QString> readCapped_;
  /// Tool results of a reply whose server id is not known yet, by its local key.
  struct HeldToolResult {
    ToolResult result;
    bool folderTool = false;
  };
  QHash<QString, QList<HeldToolResult>> heldToolResults_;
  /// Change statuses decided while their reply was live: message key → change id → status.
  QHash<QString, std::map<QString, QString>> pendingChangeStatuses_;
  int statusRetryDivisor_ = 1;
};

}  // namespace tavro
