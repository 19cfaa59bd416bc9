#pragma once
// The reply's server-sent events folded into the message being streamed and
// into the chat state: start, text, reasoning, activity, done, error and the
// client tools the assistant calls. Part of the reply session.

#include <QSet>
#include <QString>

#include "models/chat_message.h"
#include "models/json.h"

namespace tavro {

class ComposerState;
class ConversationListController;
class MessageCache;
class RefusalNotices;
class ReplySessionController;
struct OpenConversation;
struct ReplyStream;
struct SseEvent;

class ReplyEvents {
 public:
  /// The siblings the events change besides the reply's messages.
  struct Parts {
    const MessageCache& cache;
    ConversationListController& conversations;
    ComposerState& composer;
    RefusalNotices& notices;
    const OpenConversation& open;
  };
  ReplyEvents(ReplySessionController& session, ReplyStream& reply, Parts parts)
      : session_(session), reply_(reply), in_(parts) {}

  void onEvent(const SseEvent& event);

 private:
  void onStart(const Json& data);
  void onDelta(const Json& data);
  void onDone(const Json& data);
  void onError(const Json& data);
  void onClientTool(const Json& data);
  /// Fixes the thinking time at the first event that shows something.
  static ChatMessage thought(const ChatMessage& message);
  void maybeAnnounceCreation();

  ReplySessionController& session_;
  ReplyStream& reply_;
  Parts in_;
  QSet<QString> announcedCreations_;
};

}  // namespace tavro
