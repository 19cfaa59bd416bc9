/*
 * Keeps each message as a shared record that is replaced rather than edited: a change copies the
 * record, swaps the affected parts and wraps the copy in a new message. Text, tools, sources and
 * agents sit behind their own pointers, so a copy shares those it does not touch. The with...
 * methods add what a stream delivers, copyWith sets chosen fields, and adoptServer merges a
 * server's record with the local one.
 */
#include "models/chat_message.h"

#include <algorithm>

namespace tavro {

namespace {

// An unset change leaves the field alone, so callers name only what they want to alter.
template <typename T>
void take(T& field, const std::optional<T>& change) {
  if (change) field = *change;
}

// For fields that are optional themselves. An unset change means "keep" here too, so this cannot
// clear a field; feedback has a separate flag for that.
template <typename T>
void take(std::optional<T>& field, const std::optional<T>& change) {
  if (change) field = change;
}

}  // namespace

// A code outside the four listed ones stays NoteKind::other. The message is passed on for each
// kind.
MessageNote MessageNote::fromStreamError(const QString& code, const std::optional<QString>& message) {
  NoteKind kind = NoteKind::other;
  if (code == QLatin1String("refused")) kind = NoteKind::refused;
  if (code == QLatin1String("overloaded")) kind = NoteKind::overloaded;
  if (code == QLatin1String("upstream_error")) kind = NoteKind::upstream;
  if (code == QLatin1String("service_unavailable")) kind = NoteKind::unavailable;
  return MessageNote(kind, message);
}

std::optional<QString> MessageFeedback::fromKey(const Json& value) {
  // Must come first, since get_ref throws when the value is not a string.
  if (!value.is_string()) return std::nullopt;
  const QString key = fromStd(value.get_ref<const std::string&>());
  if (key == up || key == down) return key;
  return std::nullopt;
}

// Moves the text and the three lists out of data into their own shared objects and leaves the
// originals empty. Read them through stored, not through data. An empty local key falls back to
// the id, whichever constructor path supplied it.
std::shared_ptr<const ChatMessage::Stored> ChatMessage::store(Data data) {
  if (data.localKey.isEmpty()) data.localKey = data.id;
  auto stored = std::make_shared<Stored>();
  stored->content = std::make_shared<const MessageText>(std::exchange(data.content, {}));
  stored->tools = std::make_shared<const ToolList>(std::exchange(data.tools, {}));
  stored->sources = std::make_shared<const SourceList>(std::exchange(data.sources, {}));
  stored->agents = std::make_shared<const AgentList>(std::exchange(data.agents, {}));
  stored->data = std::move(data);
  return stored;
}

// Default messages share one record, so creating one allocates nothing after the first and two of
// them compare equal at once.
ChatMessage::ChatMessage() {
  static const auto kEmpty = store(Data());
  d_ = kEmpty;
}

ChatMessage::ChatMessage(Data data) : d_(store(std::move(data))) {}

// Tools, searches, memory updates and media jobs are not read here, which is why adoptServer takes
// them from the local message.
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
  // Passing the key of a local message lets its server counterpart keep that key although the id
  // differs.
  d.localKey = localKey.value_or(d.id);
  return ChatMessage(std::move(d));
}

// The copied record still points to the old text and lists; a part is allocated anew only when its
// change is set.
ChatMessage ChatMessage::copyWith(const Changes& c) const {
  auto stored = std::make_shared<Stored>(*d_);
  Data& d = stored->data;
  if (c.agents) stored->agents = std::make_shared<const AgentList>(*c.agents);
  take(d.attachments, c.attachments);
  take(d.automations, c.automations);
  take(d.codeRuns, c.codeRuns);
  take(d.connectorActions, c.connectorActions);
  if (c.content) stored->content = std::make_shared<const MessageText>(*c.content);
  take(d.deviceActions, c.deviceActions);
  take(d.durationMs, c.durationMs);
  take(d.feedback, c.feedback);
  // Runs after the change is taken, so clearing wins when both are given.
  if (c.clearFeedback) d.feedback.reset();
  take(d.files, c.files);
  // A new id does not touch the local key. A message that began as "local-1" and receives a server
  // id can still be looked up by its first key.
  take(d.id, c.id);
  take(d.localKey, c.localKey);
  take(d.mediaJobs, c.mediaJobs);
  take(d.memoryUpdates, c.memoryUpdates);
  take(d.note, c.note);
  take(d.research, c.research);
  take(d.searches, c.searches);
  if (c.sources) stored->sources = std::make_shared<const SourceList>(*c.sources);
  take(d.startedAt, c.startedAt);
  take(d.status, c.status);
  take(d.thinking, c.thinking);
  take(d.thinkingMs, c.thinkingMs);
  if (c.tools) stored->tools = std::make_shared<const ToolList>(*c.tools);
  take(d.workspaceChanges, c.workspaceChanges);
  take(d.workspaceTools, c.workspaceTools);
  // Done streaming: the text is copied out of the stream's buffer once.
  const bool live = d.status == QLatin1String("pending") || d.status == QLatin1String("streaming");
  // Decided from the status after the changes, so the call that turns "streaming" into "complete"
  // also settles the text, including text set in that same call.
  if (!live) stored->content = MessageText::settled(stored->content);
  return ChatMessage(std::move(stored));
}

// Starts from the server's record, so id, local key, role, status and content are the server's
// unless a line below says otherwise. To keep the local key, the server message must already carry
// it.
ChatMessage ChatMessage::adoptServer(const ChatMessage& server) const {
  const Stored& local = *d_;
  const Data& mine = local.data;
  auto stored = std::make_shared<Stored>(*server.d_);
  Data& d = stored->data;
  // Only the stream delivers these.
  d.searches = mine.searches;
  d.memoryUpdates = mine.memoryUpdates;
  stored->tools = local.tools;
  d.mediaJobs = mine.mediaJobs;
  // elapsedMs depends on this time, and a record made by fromJson has none.
  if (mine.startedAt) d.startedAt = mine.startedAt;
  // Activities this computer ran: the local list when it has any.
  if (!mine.workspaceTools.isEmpty()) d.workspaceTools = mine.workspaceTools;
  if (!mine.deviceActions.isEmpty()) d.deviceActions = mine.deviceActions;
  // The server's lists when it sent any.
  if (stored->sources->isEmpty()) stored->sources = local.sources;
  if (d.attachments.isEmpty()) d.attachments = mine.attachments;
  if (d.files.isEmpty()) d.files = mine.files;
  if (d.automations.isEmpty()) d.automations = mine.automations;
  if (d.codeRuns.isEmpty()) d.codeRuns = mine.codeRuns;
  if (d.connectorActions.isEmpty()) d.connectorActions = mine.connectorActions;
  // Unlike the lists above, both sides are combined here instead of one being chosen.
  d.workspaceChanges = mergeWorkspaceProposals(mine.workspaceChanges, d.workspaceChanges);
  // With no agents from the server the local list is shared as it is; otherwise the two are merged
  // into a new list.
  stored->agents = stored->agents->isEmpty()
                       ? local.agents
                       : std::make_shared<const AgentList>(withFinalAgents(agents(), server.agents()));
  // Tests for presence, not for zero: a server value of 0 stays even if the local one is 1200.
  if (!d.thinkingMs) d.thinkingMs = mine.thinkingMs;
  if (!d.durationMs) d.durationMs = mine.durationMs;
  if (!d.thinking) d.thinking = mine.thinking;
  d.research = d.research || mine.research;
  return ChatMessage(std::move(stored));
}

// Copying the record is cheap because Qt's lists and strings are reference counted, so a small
// delta does not duplicate attachments or files.
ChatMessage ChatMessage::withContentDelta(QStringView delta) const {
  auto stored = std::make_shared<Stored>(*d_);
  stored->content = MessageText::appended(d_->content, delta);
  return ChatMessage(std::move(stored));
}

ChatMessage ChatMessage::withToolEvent(const ToolActivity& activity) const {
  auto stored = std::make_shared<Stored>(*d_);
  stored->tools = ToolList::withEvent(d_->tools, activity);
  return ChatMessage(std::move(stored));
}

ChatMessage ChatMessage::withSources(const QList<WebSource>& added) const {
  auto stored = std::make_shared<Stored>(*d_);
  stored->sources = SourceList::withSources(d_->sources, added);
  return ChatMessage(std::move(stored));
}

// The caller supplies the time, so no clock is read here.
ChatMessage ChatMessage::withAgentEvent(const AgentActivity& agent, const QDateTime& now) const {
  auto stored = std::make_shared<Stored>(*d_);
  stored->agents = AgentList::withEvent(d_->agents, agent, now);
  return ChatMessage(std::move(stored));
}

// These accessors return references and views into shared parts. They stay valid only while some
// message holds that part, so don't keep one from a temporary message.
const QString& ChatMessage::content() const { return d_->content->text(); }
QStringView ChatMessage::contentView() const { return d_->content->view(); }
const QList<WebSource>& ChatMessage::sources() const { return d_->sources->list(); }
const QList<ToolActivity>& ChatMessage::tools() const { return d_->tools->list(); }
const QList<AgentActivity>& ChatMessage::agents() const { return d_->agents->list(); }

// The same record is equal without looking further. Otherwise the four separate parts need their
// own comparison, because store left their fields in data empty.
bool ChatMessage::operator==(const ChatMessage& other) const {
  if (d_ == other.d_) return true;
  const Stored& a = *d_;
  const Stored& b = *other.d_;
  return a.data == b.data && contentView() == other.contentView() && sources() == other.sources() &&
         tools() == other.tools() && agents() == other.agents();
}

// Any other status, including an unknown one, counts as finished.
bool ChatMessage::isLive() const {
  return d_->data.status == QLatin1String("pending") || d_->data.status == QLatin1String("streaming");
}

// "local-7" and an empty id give false, "m7" gives true. The prefix is case-sensitive.
bool ChatMessage::hasServerId() const { return !d_->data.id.isEmpty() && !d_->data.id.startsWith(QLatin1String("local-")); }

bool ChatMessage::toolRunning() const {
  return std::any_of(tools().begin(), tools().end(),
                     [](const ToolActivity& t) { return t.status() == ToolStatus::running; });
}

// Nothing without a start time. An instant before the start, say by 2 seconds, would give -2000
// and is raised to 0.
std::optional<qint64> ChatMessage::elapsedMs(const QDateTime& instant) const {
  if (!d_->data.startedAt) return std::nullopt;
  return std::max<qint64>(0, d_->data.startedAt->msecsTo(instant));
}

}  // namespace tavro
