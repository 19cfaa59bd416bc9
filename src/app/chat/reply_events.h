#pragma once
// The reply's server-sent events folded into the message being streamed and
// into the chat state: start, text, reasoning, activity, done, error and the
// client tools the assistant calls. Part of the reply session.

#include "models/chat_message.h"
#include "models/json.h"

namespace tavro {

class ChatController;
class ReplySessionController;
struct SseEvent;

class ReplyEvents {
 public:
  ReplyEvents(ChatController& chat, ReplySessionController& session) : chat_(chat), session_(session) {}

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

  ChatController& chat_;
  ReplySessionController& session_;
};

}  // namespace tavro
