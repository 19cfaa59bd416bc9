#pragma once
// The assistant of the fake service: a short scripted reply in the language
// the request accepts (English by default), streamed as the events the
// client folds ("start", "delta" pieces, then "done"). A message that starts with "#script <name>" gets another stream:
//   every-event  every event a reply can carry but "error", then "done" with
//                the thinking time and the usage; its task card names the
//                reminder it sets in the account;
//   thinking     reasoning before the text, "done" without timings;
//   cut          one piece of text, then the stream closes without "done";
//   error        one piece of text, then "error" (code "overloaded") with a
//                partial copy of the message that lost its text.

#include <string>

#include "content_store.h"

namespace tavro::fake {

/// The reply's text for a message: a small page for a request to build one,
/// otherwise a short answer that quotes the message; in `language`.
std::string scriptedReply(const std::string& userContent, const std::string& language);

/// What shapes a reply besides the message.
struct ReplyContext {
  std::string language = "en";  ///< of the scripted texts (demoLanguage)
  int delayMs = 0;               ///< before each streamed piece
  std::string zone;              ///< the account's time zone ("": the default)
  Json usage;                    ///< the account's usage answer, which "done" of every-event carries
};

/// The name after "#script " at the start of a message, or "".
std::string demoScriptOf(const std::string& content);

/// The session meter of a reply to "#script every-event", laid over the
/// account's window.
Json demoScriptedWindow(const Json& window);

/// Stores the reply to `user` in the conversation and gives its stream;
/// `request` is the body of the send, edit or retry (its "tier" is kept).
Response replyStream(AccountContent& account, const std::string& conversationId, const Json& user, const Json& request,
                     const ReplyContext& context);

}  // namespace tavro::fake
