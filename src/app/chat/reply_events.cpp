// The reply's server-sent events folded into the message being streamed and
// into the chat state. The one place where the event vocabulary is read.
#include <QTimer>

#include "api/sse.h"
#include "device/device_capabilities.h"
#include "models/build_history.h"
#include "chat/composer_state.h"
#include "chat/conversation_list_controller.h"
#include "chat/message_cache.h"
#include "chat/open_conversation.h"
#include "chat/refusal_notices.h"
#include "chat/reply_events.h"
#include "chat/reply_session_controller.h"
#include "chat/reply_stream.h"
#include "util/clock.h"

namespace tavro {

namespace {

bool holdsFence(QStringView text) { return text.contains(QLatin1String("```")); }

}  // namespace

// Fixes the thinking time at the first event that is not thinking. If a search arrives 3200 ms in,
// thinkingMs becomes 3200; later events find it set and leave it. A message that already has text
// is left as it is too, since its thinking ended earlier.
ChatMessage ReplyEvents::thought(const ChatMessage& message) {
  if (message.thinkingMs() || !message.contentView().isEmpty()) return message;
  const std::optional<qint64> elapsed = message.elapsedMs(tavroNow());
  if (!elapsed) return message;
  return message.copyWith({.thinkingMs = *elapsed});
}

void ReplyEvents::onEvent(const SseEvent& event) {
  // Once a stop is requested nothing more is folded in, not even "done" or "error", so neither of
  // them calls finish() after that.
  if (reply_.stopRequested) return;
  const QString& name = event.event;
  // Text events come first: they are nearly all of a reply.
  if (name == QLatin1String("delta")) return onDelta(event.json());
  const Json data = event.json();
  if (name == QLatin1String("thinking")) {
    const QString text = asString(field(data, "text"));
    if (text.isEmpty()) return;
    // Pieces are appended to the thinking so far. thought() is not applied, as it would end the
    // thinking time while thinking still goes on.
    session_.updateStreaming(
        [&](const ChatMessage& m) { return m.copyWith({.thinking = m.thinking().value_or(QString()) + text}); });
    // Thinking and text arrive in many small pieces, so they go through the session's scheduled
    // row change and skip the changed() at the end.
    return session_.scheduleRowChange();
  }
  if (name == QLatin1String("start")) return onStart(data);
  if (name == QLatin1String("done")) return onDone(data);
  if (name == QLatin1String("error")) return onError(data);
  if (name == QLatin1String("client_tool")) return onClientTool(data);

  if (name == QLatin1String("search")) {
    const QString query = asString(field(data, "query")).trimmed();
    if (query.isEmpty()) return;
    session_.updateStreaming([&](const ChatMessage& m) {
      // Each kind of activity starts from thought(m) and builds on its result, t, so that the
      // thinking time is kept in the same update as the new item.
      const ChatMessage t = thought(m);
      return t.copyWith({.searches = t.searches() + QStringList{query}});
    });
  } else if (name == QLatin1String("sources")) {
    const QList<WebSource> sources = sourcesFrom(field(data, "sources"));
    if (sources.isEmpty()) return;
    session_.updateStreaming([&](const ChatMessage& m) { return thought(m).copyWith({.sources = sources}); });
  } else if (name == QLatin1String("memory")) {
    const MemoryUpdate update = MemoryUpdate::fromJson(data);
    session_.updateStreaming([&](const ChatMessage& m) {
      const ChatMessage t = thought(m);
      return t.copyWith({.memoryUpdates = t.memoryUpdates() + QList<MemoryUpdate>{update}});
    });
    emit session_.memoryChanged();
  } else if (name == QLatin1String("changes")) {
    const WorkspaceProposal proposal = WorkspaceProposal::fromJson(data);
    if (proposal.changes().isEmpty()) return;
    session_.updateStreaming([&](const ChatMessage& m) {
      const ChatMessage t = thought(m);
      QList<WorkspaceProposal> proposals = t.workspaceChanges();
      // A proposal sent again replaces the one with its id and moves to the end: with a and b
      // present, a new a gives b, a.
      proposals.removeIf([&](const WorkspaceProposal& p) { return p.id() == proposal.id(); });
      proposals.append(proposal);
      return t.copyWith({.workspaceChanges = proposals});
    });
  } else if (name == QLatin1String("tool")) {
    const ToolActivity activity = ToolActivity::fromJson(data);
    if (activity.name().isEmpty()) return;
    session_.updateStreaming([&](const ChatMessage& m) {
      const ChatMessage t = thought(m);
      return t.withToolEvent(activity);
    });
  } else if (name == QLatin1String("file")) {
    const GeneratedFile file = GeneratedFile::fromJson(data);
    if (file.id().isEmpty()) return;
    session_.updateStreaming([&](const ChatMessage& m) {
      const ChatMessage t = thought(m);
      return t.copyWith({.files = withGeneratedFile(t.files(), file)});
    });
  } else if (name == QLatin1String("code")) {
    const CodeRun run = CodeRun::fromJson(data);
    if (run.id().isEmpty()) return;
    session_.updateStreaming([&](const ChatMessage& m) {
      const ChatMessage t = thought(m);
      return t.copyWith({.codeRuns = withCodeRun(t.codeRuns(), run)});
    });
  } else if (name == QLatin1String("automation")) {
    const AutomationCard card = AutomationCard::fromJson(data);
    if (card.id().isEmpty()) return;
    session_.updateStreaming([&](const ChatMessage& m) {
      const ChatMessage t = thought(m);
      return t.copyWith({.automations = withAutomationCard(t.automations(), card)});
    });
    emit session_.automationsChanged();
  } else if (name == QLatin1String("agent")) {
    const AgentActivity agent = AgentActivity::fromJson(data);
    if (agent.name().isEmpty()) return;
    const QDateTime now = tavroNow();
    session_.updateStreaming([&](const ChatMessage& m) {
      const ChatMessage t = thought(m);
      return t.withAgentEvent(agent, now);
    });
  } else if (name == QLatin1String("agents")) {
    const QList<AgentActivity> agents = agentsFrom(field(data, "agents"));
    if (agents.isEmpty()) return;
    session_.updateStreaming([&](const ChatMessage& m) {
      const ChatMessage t = thought(m);
      return t.copyWith({.agents = withFinalAgents(t.agents(), agents)});
    });
    // The next notification shows it.
    return;
  } else if (name == QLatin1String("connector_action")) {
    const ConnectorActionCard card = ConnectorActionCard::fromJson(data);
    if (card.id().isEmpty()) return;
    session_.updateStreaming([&](const ChatMessage& m) {
      const ChatMessage t = thought(m);
      return t.copyWith({.connectorActions = withConnectorActionCard(t.connectorActions(), card)});
    });
    // The new card is in the message before the ones it replaces are superseded.
    const QStringList replaced = card.replaces();
    session_.tools().supersedeConnectorActions(QSet<QString>(replaced.cbegin(), replaced.cend()));
  } else if (name == QLatin1String("media_job")) {
    const MediaJob job = MediaJob::fromJson(data);
    if (job.id().isEmpty()) return;
    session_.updateStreaming([&](const ChatMessage& m) {
      const ChatMessage t = thought(m);
      return t.copyWith({.mediaJobs = withMediaJob(t.mediaJobs(), job)});
    });
  } else {
    // Returns rather than falls through, so an unknown event does not emit changed() for a message
    // that stayed the same.
    return;  // an event this client does not know
  }
  emit session_.changed();
}

// Gives the streamed pair their server identities. The order matters: the assistant's id is set
// before the held tool results are posted, since a tool called earlier had no server id to go
// with.
void ReplyEvents::onStart(const Json& data) {
  const QString assistantId = asString(field(data, "assistant_message_id"));
  if (!assistantId.isEmpty())
    session_.updateStreaming([&](const ChatMessage& m) { return m.copyWith({.id = assistantId}); });
  const Json& user = field(data, "user_message");
  if (user.is_object()) {
    // Parsed with the local key the message already has, so that updateByKey() and later lookups
    // by that key still find it.
    const ChatMessage server = ChatMessage::fromJson(user, reply_.userKey);
    session_.updateByKey(reply_.userKey, [&](const ChatMessage& m) { return m.adoptServer(server); });
    if (const std::optional<QString>& key = reply_.conversationKey; key && *key != OpenConversation::draftKey)
      in_.conversations.applyLocalTitle(*key, in_.cache.messagesOf(*key));
  }
  session_.tools().postHeldToolResults(reply_.assistantKey);
  emit session_.changed();
}

// To find a fence split between pieces, the last two characters of the old text are joined to the
// new piece: "``" followed by "`cpp" is seen as a fence. Two are enough, because a fence that is
// new must have at least one of its three marks in the new piece. Once found, the flag stays set
// and the search stops.
void ReplyEvents::onDelta(const Json& data) {
  const QString text = asString(field(data, "text"));
  if (text.isEmpty()) return;
  session_.updateStreaming([&](const ChatMessage& m) {
    const ChatMessage t = thought(m);
    // A fence may straddle the previous piece and this one.
    if (!reply_.fence) reply_.fence = holdsFence(t.contentView().right(2).toString() + text);
    const ChatMessage grown = t.withContentDelta(text);
    // The status is written only when it differs, which spares a further copy of the message for
    // nearly every piece.
    return grown.status() == QLatin1String("streaming") ? grown
                                                        : grown.copyWith({.status = QStringLiteral("streaming")});
  });
  maybeAnnounceCreation();
  session_.scheduleRowChange();
}

void ReplyEvents::onDone(const Json& data) {
  // Marks that the stream closed with an event of its own; onError() does the same.
  reply_.ended = true;
  const std::optional<qint64> thinkingMs = asWholeNumber(field(data, "thinking_ms"));
  const std::optional<qint64> durationMs = asWholeNumber(field(data, "duration_ms"));
  const Json& server = field(data, "message");
  const QDateTime now = tavroNow();
  session_.updateStreaming([&](const ChatMessage& m) {
    // The duration is the service's when given, else the one the message already has, else the
    // time elapsed until now. The thinking time is replaced only when the service sends one.
    ChatMessage::Changes timing;
    if (thinkingMs) timing.thinkingMs = *thinkingMs;
    if (durationMs)
      timing.durationMs = *durationMs;
    else if (m.durationMs())
      timing.durationMs = *m.durationMs();
    else
      timing.durationMs = m.elapsedMs(now);
    const ChatMessage timed = m.copyWith(timing);
    // With a message from the service the streamed one adopts it under the same local key; without
    // one the streamed text stands and only the status turns to complete.
    const ChatMessage finished = server.is_object()
                                     ? timed.adoptServer(ChatMessage::fromJson(server, reply_.assistantKey))
                                     : timed.copyWith({.status = QStringLiteral("complete")});
    // The streamed text keeps room to grow (up to as much again): the
    // finished one is a copy of its own size, and the room goes with the
    // stream's versions.
    if (finished.contentView().data() != m.contentView().data()) return finished;
    // Reached when the text still lies in the very buffer it was streamed into, as the equal data
    // pointers show. toString() allocates a new string, which lets go of that buffer.
    return finished.copyWith({.content = finished.contentView().toString()});
  });
  const Json& usage = field(data, "usage");
  if (usage.is_object() && usage.contains("window")) {
    // The usage is stored before the two calls that follow, because maybeGuestFull() reads it back
    // from the list and does nothing while there is none.
    in_.conversations.setUsage(Usage::fromJson(usage));
    in_.composer.ensureTierAllowed();
    in_.notices.maybeGuestFull();
  }
  // The finished text is searched again, since the service's version may hold a fence that the
  // streamed pieces did not.
  if (const std::optional<ChatMessage> reply = session_.find(reply_.assistantKey))
    reply_.fence = reply_.fence || holdsFence(reply->content());
  // Announced before finish(), while the reply's keys, which the search for the creation relies
  // on, are still those of this reply.
  maybeAnnounceCreation();
  session_.finish();
}

// Ends the reply with a note. What was written is kept: the service's partial message is adopted
// when there is one, otherwise the streamed message stays and only gains the note and the error
// status.
void ReplyEvents::onError(const Json& data) {
  reply_.ended = true;
  const MessageNote note =
      MessageNote::fromStreamError(asString(field(data, "code")), asStringOrNull(field(data, "message")));
  const Json& partial = field(data, "partial");
  session_.updateStreaming([&](const ChatMessage& m) {
    if (!partial.is_object()) return m.copyWith({.note = note, .status = QStringLiteral("error")});
    ChatMessage adopted = m.adoptServer(ChatMessage::fromJson(partial, reply_.assistantKey));
    std::optional<QString> content;
    // A partial message without text must not wipe out text already streamed, so in that case the
    // streamed content is put back.
    if (adopted.content().isEmpty() && !m.content().isEmpty()) content = m.content();
    // A failed reply must not read as finished, so "complete" becomes "error"; any other status of
    // the partial message is kept.
    const QString status = adopted.status() == QLatin1String("complete") ? QStringLiteral("error") : adopted.status();
    return adopted.copyWith({.content = content, .note = note, .status = status});
  });
  session_.finish();
}

// Records the call in the message and signals it, and only then starts the tool, so the activity
// is already there when the tool begins. A call without an id or a name is ignored.
void ReplyEvents::onClientTool(const Json& data) {
  const QString callId = asString(field(data, "id"));
  const QString name = asString(field(data, "name"));
  if (callId.isEmpty() || name.isEmpty()) return;
  const Json& given = field(data, "input");
  // A tool is handed an object in every case: a missing input, or one that is a list or a string,
  // becomes an empty object.
  const Json input = given.is_object() ? given : Json::object();
  const bool deviceTool = DeviceToolName::isDeviceTool(name);
  session_.updateStreaming([&](const ChatMessage& m) {
    const ChatMessage t = thought(m);
    if (deviceTool) {
      const DeviceActivity started =
          DeviceActivity::started(callId, name, input, session_.tools().deviceStartStatus(name));
      return t.copyWith({.deviceActions = t.deviceActions() + QList<DeviceActivity>{started}});
    }
    const WorkspaceActivity started = WorkspaceActivity::started(callId, name, input);
    return t.copyWith({.workspaceTools = t.workspaceTools() + QList<WorkspaceActivity>{started}});
  });
  emit session_.changed();
  // The server id comes with "start"; a call before it goes on with none.
  const std::optional<ChatMessage> reply = session_.find(reply_.assistantKey);
  // Empty when the call came before "start"; onStart() posts the results held for this reply once
  // the id is known.
  const QString serverId = reply && reply->hasServerId() ? reply->id() : QString();
  const QString assistantKey = reply_.assistantKey.value_or(QString());
  // Not awaited: the fold goes on while the tool runs.
  if (deviceTool)
    session_.tools().runDeviceTool(assistantKey, serverId, callId, name, input);
  else
    session_.tools().runClientTool(reply_.conversationKey.value_or(QString()), assistantKey, serverId, callId,
                                  name, input);
}

// Runs after every piece of text, so the cheap tests come first: a reply without a fence never
// causes the history of the whole conversation to be built. At most one creation is announced for
// each assistant key.
void ReplyEvents::maybeAnnounceCreation() {
  if (!reply_.assistantKey || !reply_.conversationKey ||
      announcedCreations_.contains(*reply_.assistantKey))
    return;
  if (!reply_.fence || !in_.cache.contains(*reply_.conversationKey)) return;
  const std::optional<ChatMessage> reply = session_.find(reply_.assistantKey);
  if (!reply) return;
  const BuildHistory history = buildHistory(in_.cache.messagesOf(*reply_.conversationKey));
  const Creation* creation = history.creationOf(*reply);
  // A creation that is still live is left for a later call. The key is not marked yet, so the next
  // piece of text or the end of the reply tries again.
  if (!creation || creation->live()) return;
  announcedCreations_.insert(*reply_.assistantKey);
  // Finished while another conversation is open: announced all the same, never shown later.
  if (in_.open.openKey() != *reply_.conversationKey) return;
  // Put off to the event loop so that the slots run after the current event is folded, and after
  // finish() when "done" led here. The creation is copied because the history it points into ends
  // with this method, and with the session as context the call is dropped if the session is
  // destroyed first.
  QTimer::singleShot(0, &session_, [session = &session_, ready = *creation] {
    if (!session->isDisposed()) emit session->creationReady(ready);
  });
}

}  // namespace tavro
