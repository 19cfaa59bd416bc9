#pragma once
// The assistant of the fake service: a short scripted reply in the language
// the request accepts (English by default), streamed as the events the
// client folds ("start", "delta" pieces, then "done"). A message that starts with "#script <name>" gets another stream:
//   every-event  every event a reply can carry but "error", then "done" with
//                the thinking time and the usage;
//   thinking     reasoning before the text, "done" without timings;
//   cut          one piece of text, then the stream closes without "done";
//   error        one piece of text, then "error" (code "overloaded") with a
//                partial copy of the message that lost its text.

#include <string>

#include "content_store.h"

namespace tavro::fake {

/// The language of the replies to a request with this Accept-Language: the
/// first range's language when the demo speaks it, else English.
std::string demoReplyLanguage(const std::string& acceptLanguage);

/// The reply's text for a message: a small page for a request to build one,
/// otherwise a short answer that quotes the message; in `language`.
std::string scriptedReply(const std::string& userContent, const std::string& language);

/// Stores the reply to `user` in the conversation and gives its stream;
/// `request` is the body of the send, edit or retry (its "tier" is kept);
/// the scripted texts are in `language` (demoReplyLanguage).
Response replyStream(AccountContent& account, const std::string& conversationId, const Json& user, const Json& request,
                     const std::string& language, int delayMs);

}  // namespace tavro::fake
