#pragma once
// The reply being streamed, as the reply session and its event fold share it:
// the conversation it is written into, the keys of its two messages and where
// its stream stands.

#include <QString>
#include <optional>

namespace tavro {

struct ReplyStream {
  std::optional<QString> conversationKey;  ///< the draft key before the conversation exists
  std::optional<QString> userKey;
  std::optional<QString> assistantKey;
  bool fence = false;  ///< the streamed reply holds a run of three backticks
  bool ended = false;  ///< a "done" or an "error" came
  bool stopRequested = false;
};

}  // namespace tavro
