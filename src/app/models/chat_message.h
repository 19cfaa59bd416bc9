#pragma once
// The message record. The conversation engine replaces a message by a
// modified copy for every streamed event, so a copy shares its data: copying
// a message is one reference count, and `copyWith` copies the fields (all
// implicitly shared) and replaces only the ones given. The text, tools,
// sources and agents grow through the fold operations (`withContentDelta`,
// `withToolEvent`, `withSources`, `withAgentEvent`), which cost what the event
// adds, not what the reply holds so far. Never written to JSON.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "models/agents.h"
#include "models/streamed_parts.h"
#include "models/attachment.h"
#include "models/automations.h"
#include "models/connector_actions.h"
#include "models/device_activity.h"
#include "models/generated_files.h"
#include "models/json.h"
#include "models/memories.h"
#include "models/tool_activity.h"
#include "models/web_sources.h"
#include "models/workspace_activity.h"
#include "models/workspace_proposals.h"

namespace tavro {

enum class NoteKind { refused, overloaded, upstream, unavailable, interrupted, stopped, other };

/// Why a reply failed or stopped.
class MessageNote {
 public:
  explicit MessageNote(NoteKind kind, std::optional<QString> message = {})
      : kind_(kind), message_(std::move(message)) {}
  /// From the code of a stream's error event.
  static MessageNote fromStreamError(const QString& code, const std::optional<QString>& message = {});
  /// The stream ended without a closing or error event.
  static MessageNote interrupted() { return MessageNote(NoteKind::interrupted); }
  /// The person stopped the reply.
  static MessageNote stopped() { return MessageNote(NoteKind::stopped); }

  NoteKind kind() const { return kind_; }
  const std::optional<QString>& message() const { return message_; }

  bool operator==(const MessageNote&) const = default;

 private:
  NoteKind kind_;
  std::optional<QString> message_;
};

/// The person's rating of an assistant message, kept as its wire text.
namespace MessageFeedback {
inline const QString up = QStringLiteral("up");
inline const QString down = QStringLiteral("down");
/// "up" or "down" exactly; anything else nothing.
std::optional<QString> fromKey(const Json& value);
}  // namespace MessageFeedback

class ChatMessage {
 public:
  /// Every field; "local" ones are never filled by the service.
  struct Data {
    QString id;
    /// "user" or "assistant".
    QString role = QStringLiteral("assistant");
    QString content;
    /// The answer tier key of the reply.
    std::optional<QString> tier;
    std::optional<QString> model;
    /// "pending", "streaming", "complete", "error" or "cancelled".
    QString status = QStringLiteral("complete");
    std::optional<QDateTime> createdAt;
    /// Local.
    std::optional<MessageNote> note;
    std::optional<QString> feedback;
    QList<WebSource> sources;
    QList<Attachment> attachments;
    /// Local: web search queries in arrival order.
    QStringList searches;
    /// Local.
    QList<MemoryUpdate> memoryUpdates;
    QList<WorkspaceActivity> workspaceTools;
    QList<WorkspaceProposal> workspaceChanges;
    /// Local.
    QList<DeviceActivity> deviceActions;
    std::optional<qint64> thinkingMs;
    std::optional<qint64> durationMs;
    /// Local: when the reply was requested.
    std::optional<QDateTime> startedAt;
    std::optional<QString> thinking;
    QList<GeneratedFile> files;
    /// Local.
    QList<ToolActivity> tools;
    /// Local.
    QList<MediaJob> mediaJobs;
    bool research = false;
    /// The automation that sent this message.
    std::optional<QString> automationId;
    QList<AutomationCard> automations;
    QList<CodeRun> codeRuns;
    QList<AgentActivity> agents;
    QList<ConnectorActionCard> connectorActions;
    /// Local: the stable key in the engine and the interface; the id when empty.
    QString localKey;
    bool operator==(const Data&) const = default;
  };

  /// What `copyWith` replaces; an omitted field keeps its value.
  struct Changes {
    std::optional<QList<AgentActivity>> agents;
    std::optional<QList<Attachment>> attachments;
    std::optional<QList<AutomationCard>> automations;
    /// Removes the feedback, whatever `feedback` says.
    bool clearFeedback = false;
    std::optional<QList<CodeRun>> codeRuns;
    std::optional<QList<ConnectorActionCard>> connectorActions;
    std::optional<QString> content;
    std::optional<QList<DeviceActivity>> deviceActions;
    std::optional<qint64> durationMs;
    std::optional<QString> feedback;
    std::optional<QList<GeneratedFile>> files;
    std::optional<QString> id;
    std::optional<QString> localKey;
    std::optional<QList<MediaJob>> mediaJobs;
    std::optional<QList<MemoryUpdate>> memoryUpdates;
    std::optional<MessageNote> note;
    std::optional<bool> research;
    std::optional<QStringList> searches;
    std::optional<QList<WebSource>> sources;
    std::optional<QDateTime> startedAt;
    std::optional<QString> status;
    std::optional<QString> thinking;
    std::optional<qint64> thinkingMs;
    std::optional<QList<ToolActivity>> tools;
    std::optional<QList<WorkspaceProposal>> workspaceChanges;
    std::optional<QList<WorkspaceActivity>> workspaceTools;
  };

  /// An assistant message with empty id and content, status "complete".
  ChatMessage();
  explicit ChatMessage(Data data);
  /// A message object of the service; `localKey`, when given, is kept as the
  /// key of the message the engine streamed.
  static ChatMessage fromJson(const Json& value, const std::optional<QString>& localKey = {});

  /// Role, tier, model, creation time, automation and local key never change.
  ChatMessage copyWith(const Changes& changes) const;
  /// The server copy merged into this local copy, keeping what only the
  /// stream delivered.
  ChatMessage adoptServer(const ChatMessage& server) const;

  // Folds of streamed events; each gives what the named list operation or
  // concatenation would, in time independent of the reply's length.
  /// The text followed by `delta`.
  ChatMessage withContentDelta(QStringView delta) const;
  /// `tools` folded by `withToolEvent`.
  ChatMessage withToolEvent(const ToolActivity& activity) const;
  /// `mergeSources` of `sources` followed by the new ones.
  ChatMessage withSources(const QList<WebSource>& added) const;
  /// `agents` folded by `withAgentEvent`.
  ChatMessage withAgentEvent(const AgentActivity& agent, const QDateTime& now) const;

  const QString& id() const { return d_->data.id; }
  const QString& role() const { return d_->data.role; }
  const QString& content() const;
  /// The text without making it a string of its own: valid while this
  /// message lives. What a view reads while a reply streams.
  QStringView contentView() const;
  const std::optional<QString>& tier() const { return d_->data.tier; }
  const std::optional<QString>& model() const { return d_->data.model; }
  const QString& status() const { return d_->data.status; }
  const std::optional<QDateTime>& createdAt() const { return d_->data.createdAt; }
  const std::optional<MessageNote>& note() const { return d_->data.note; }
  const std::optional<QString>& feedback() const { return d_->data.feedback; }
  const QList<WebSource>& sources() const;
  const QList<Attachment>& attachments() const { return d_->data.attachments; }
  const QStringList& searches() const { return d_->data.searches; }
  const QList<MemoryUpdate>& memoryUpdates() const { return d_->data.memoryUpdates; }
  const QList<WorkspaceActivity>& workspaceTools() const { return d_->data.workspaceTools; }
  const QList<WorkspaceProposal>& workspaceChanges() const { return d_->data.workspaceChanges; }
  const QList<DeviceActivity>& deviceActions() const { return d_->data.deviceActions; }
  std::optional<qint64> thinkingMs() const { return d_->data.thinkingMs; }
  std::optional<qint64> durationMs() const { return d_->data.durationMs; }
  const std::optional<QDateTime>& startedAt() const { return d_->data.startedAt; }
  const std::optional<QString>& thinking() const { return d_->data.thinking; }
  const QList<GeneratedFile>& files() const { return d_->data.files; }
  const QList<ToolActivity>& tools() const;
  const QList<MediaJob>& mediaJobs() const { return d_->data.mediaJobs; }
  bool research() const { return d_->data.research; }
  const std::optional<QString>& automationId() const { return d_->data.automationId; }
  const QList<AutomationCard>& automations() const { return d_->data.automations; }
  const QList<CodeRun>& codeRuns() const { return d_->data.codeRuns; }
  const QList<AgentActivity>& agents() const;
  const QList<ConnectorActionCard>& connectorActions() const { return d_->data.connectorActions; }
  const QString& localKey() const { return d_->data.localKey; }

  bool isUser() const { return d_->data.role == QLatin1String("user"); }
  /// "pending" or "streaming".
  bool isLive() const;
  /// Not empty and not one of the engine's "local-" placeholder ids.
  bool hasServerId() const;
  QString thinkingText() const { return d_->data.thinking.value_or(QString()).trimmed(); }
  bool toolRunning() const;
  /// Whole milliseconds since the reply was requested, 0 when negative;
  /// nothing without a start time.
  std::optional<qint64> elapsedMs(const QDateTime& instant) const;

  bool operator==(const ChatMessage& other) const;

 private:
  // `data` holds every field but the four that the parts below hold (left
  // empty in `data`).
  struct Stored {
    Data data;
    std::shared_ptr<const MessageText> content;
    std::shared_ptr<const ToolList> tools;
    std::shared_ptr<const SourceList> sources;
    std::shared_ptr<const AgentList> agents;
  };
  explicit ChatMessage(std::shared_ptr<const Stored> stored) : d_(std::move(stored)) {}
  static std::shared_ptr<const Stored> store(Data data);

  std::shared_ptr<const Stored> d_;
};

}  // namespace tavro
