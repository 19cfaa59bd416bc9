#pragma once
// The assistant of the fake service: a short scripted reply, streamed as the
// events the client folds ("start", "delta" pieces, then "done"). A message
// that starts with "#script <name>" gets another stream:
//   every-event  every event a reply can carry but "error", then "done" with
//                the thinking time and the usage;
//   thinking     reasoning before the text, "done" without timings;
//   cut          one piece of text, then the stream closes without "done";
//   error        one piece of text, then "error" (code "overloaded") with a
//                partial copy of the message that lost its text.

#include <string>

#include "content_store.h"

namespace tavro::fake {

/// The reply's text for a message: a small page for a request to build one,
/// otherwise a short answer that quotes the message.
std::string scriptedReply(const std::string& userContent);

/// Stores the reply to `user` in the conversation and gives its stream;
/// `request` is the body of the send, edit or retry (its "tier" is kept).
Response replyStream(AccountContent& account, const std::string& conversationId, const Json& user, const Json& request,
                     int delayMs);

}  // namespace tavro::fake
