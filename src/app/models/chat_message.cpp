#include "models/chat_message.h"

#include <algorithm>

namespace tavro {

namespace {

const std::shared_ptr<const ChatMessage::Data>& emptyData() {
  static const auto kEmpty = std::make_shared<const ChatMessage::Data>();
  return kEmpty;
}

template <typename T>
void take(T& field, const std::optional<T>& change) {
  if (change) field = *change;
}

template <typename T>
void take(std::optional<T>& field, const std::optional<T>& change) {
  if (change) field = change;
}

}  // namespace

MessageNote MessageNote::fromStreamError(const QString& code, const std::optional<QString>& message) {
  NoteKind kind = NoteKind::other;
  if (code == QLatin1String("refused")) kind = NoteKind::refused;
  if (code == QLatin1String("overloaded")) kind = NoteKind::overloaded;
  if (code == QLatin1String("upstream_error")) kind = NoteKind::upstream;
  if (code == QLatin1String("service_unavailable")) kind = NoteKind::unavailable;
  return MessageNote(kind, message);
}

std::optional<QString> MessageFeedback::fromKey(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const QString key = fromStd(value.get_ref<const std::string&>());
  if (key == up || key == down) return key;
  return std::nullopt;
}

ChatMessage::ChatMessage() : d_(emptyData()) {}

ChatMessage::ChatMessage(Data data) {
  if (data.localKey.isEmpty()) data.localKey = data.id;
  d_ = std::make_shared<const Data>(std::move(data));
}

ChatMessage ChatMessage::fromJson(const Json& value, const std::optional<QString>& localKey) {
  Data d;
  d.id = asString(field(value, "id"));
  d.role = asString(field(value, "role"), QStringLiteral("assistant"));
  d.content = asString(field(value, "content"));
  d.tier = asStringOrNull(field(value, "tier"));
  d.model = asStringOrNull(field(value, "model"));
  d.status = asString(field(value, "status"), QStringLiteral("complete"));
  d.createdAt = asDate(field(value, "created_at"));
  d.feedback = MessageFeedback::fromKey(field(value, "feedback"));
  d.sources = sourcesFrom(field(value, "sources"));
  d.attachments = attachmentsFrom(field(value, "attachments"));
  d.workspaceTools = workspaceActivitiesFrom(field(value, "workspace"));
  d.workspaceChanges = workspaceProposalsFrom(field(value, "workspace_changes"));
  d.thinkingMs = asIntOrNull(field(value, "thinking_ms"));
  d.durationMs = asIntOrNull(field(value, "duration_ms"));
  d.thinking = asStringOrNull(field(value, "thinking"));
  d.files = generatedFilesFrom(field(value, "files"));
  d.research = strictFlag(field(value, "research"));
  d.automationId = asStringOrNull(field(value, "automation_id"));
  d.automations = automationCardsFrom(field(value, "automations"));
  d.codeRuns = codeRunsFrom(field(value, "code_runs"));
  d.agents = agentsFrom(field(value, "agents"));
  d.connectorActions = connectorActionCardsFrom(field(value, "connector_actions"));
  d.localKey = localKey.value_or(d.id);
  return ChatMessage(std::move(d));
}

ChatMessage ChatMessage::copyWith(const Changes& c) const {
  Data d = *d_;
  take(d.agents, c.agents);
  take(d.attachments, c.attachments);
  take(d.automations, c.automations);
  take(d.codeRuns, c.codeRuns);
  take(d.connectorActions, c.connectorActions);
  take(d.content, c.content);
  take(d.deviceActions, c.deviceActions);
  take(d.durationMs, c.durationMs);
  take(d.feedback, c.feedback);
  if (c.clearFeedback) d.feedback.reset();
  take(d.files, c.files);
  take(d.id, c.id);
  take(d.mediaJobs, c.mediaJobs);
  take(d.memoryUpdates, c.memoryUpdates);
  take(d.note, c.note);
  take(d.research, c.research);
  take(d.searches, c.searches);
  take(d.sources, c.sources);
  take(d.startedAt, c.startedAt);
  take(d.status, c.status);
  take(d.thinking, c.thinking);
  take(d.thinkingMs, c.thinkingMs);
  take(d.tools, c.tools);
  take(d.workspaceChanges, c.workspaceChanges);
  take(d.workspaceTools, c.workspaceTools);
  return ChatMessage(std::move(d));
}

ChatMessage ChatMessage::adoptServer(const ChatMessage& server) const {
  const Data& local = *d_;
  Data d = *server.d_;
  // Only the stream delivers these.
  d.searches = local.searches;
  d.memoryUpdates = local.memoryUpdates;
  d.tools = local.tools;
  d.mediaJobs = local.mediaJobs;
  if (local.startedAt) d.startedAt = local.startedAt;
  // Activities this computer ran: the local list when it has any.
  if (!local.workspaceTools.isEmpty()) d.workspaceTools = local.workspaceTools;
  if (!local.deviceActions.isEmpty()) d.deviceActions = local.deviceActions;
  // The server's lists when it sent any.
  if (d.sources.isEmpty()) d.sources = local.sources;
  if (d.attachments.isEmpty()) d.attachments = local.attachments;
  if (d.files.isEmpty()) d.files = local.files;
  if (d.automations.isEmpty()) d.automations = local.automations;
  if (d.codeRuns.isEmpty()) d.codeRuns = local.codeRuns;
  if (d.connectorActions.isEmpty()) d.connectorActions = local.connectorActions;
  d.workspaceChanges = mergeWorkspaceProposals(local.workspaceChanges, d.workspaceChanges);
  d.agents = d.agents.isEmpty() ? local.agents : withFinalAgents(local.agents, d.agents);
  if (!d.thinkingMs) d.thinkingMs = local.thinkingMs;
  if (!d.durationMs) d.durationMs = local.durationMs;
  if (!d.thinking) d.thinking = local.thinking;
  d.research = d.research || local.research;
  return ChatMessage(std::move(d));
}

bool ChatMessage::isLive() const {
  return d_->status == QLatin1String("pending") || d_->status == QLatin1String("streaming");
}

bool ChatMessage::hasServerId() const { return !d_->id.isEmpty() && !d_->id.startsWith(QLatin1String("local-")); }

bool ChatMessage::toolRunning() const {
  return std::any_of(d_->tools.begin(), d_->tools.end(),
                     [](const ToolActivity& t) { return t.status() == ToolStatus::running; });
}

std::optional<qint64> ChatMessage::elapsedMs(const QDateTime& instant) const {
  if (!d_->startedAt) return std::nullopt;
  return std::max<qint64>(0, d_->startedAt->msecsTo(instant));
}

}  // namespace tavro
