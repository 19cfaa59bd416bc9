#include "models/answer.h"

#include <QHash>
#include <algorithm>
#include <optional>

#include "models/answer_reader.h"
#include "models/chat_message.h"
#include "models/message_memo.h"

namespace tavro {

namespace {

/// The views of messages, one slot per local key, like `MessageMemo`; a
/// message that streams also keeps its reader, so that its next object is
/// read on from where this one ended rather than from its start.
class AnswerReadings {
 public:
  std::shared_ptr<const AnswerView> viewOf(const ChatMessage& message) {
    auto it = slots_.find(message.localKey());
    if (it != slots_.end() && sameMessageObject(it->message, message)) return it->view;
    const QStringView text = message.contentView();
    const bool live = message.isLive();
    AnswerReader reader(live);
    if (it != slots_.end() && it->reader && continues(it->message.contentView(), text)) reader = std::move(*it->reader);
    reader.read(text);
    // A finished message's text is read whole once (a reference to its own
    // QString), so that prose which begins it costs no copy.
    auto view = std::make_shared<const AnswerView>(live ? reader.view(text, true)
                                                        : reader.view(text, false, &message.content()));
    if (it == slots_.end()) {
      if (slots_.size() >= kBound) slots_.clear();
      it = slots_.insert(message.localKey(), Slot());
    }
    it->message = message;
    it->view = view;
    // A finished message is read whole if its text changes again.
    if (live) {
      it->reader = std::move(reader);
    } else {
      it->reader.reset();
    }
    return view;
  }

 private:
  static constexpr qsizetype kBound = 20000;
  struct Slot {
    ChatMessage message;
    std::optional<AnswerReader> reader;
    std::shared_ptr<const AnswerView> view;
  };
  // The text read before is unchanged in the new one: at once when both are
  // versions of one streamed buffer (its read part is never written again).
  static bool continues(QStringView before, QStringView now) {
    return before.size() <= now.size() && (before.data() == now.data() || now.startsWith(before));
  }
  QHash<QString, Slot> slots_;
};

}  // namespace


bool AnswerBuild::closed() const {
  return std::all_of(d_.blocks.begin(), d_.blocks.end(), [](const FileBlock& b) { return b.closed(); });
}

AnswerView parseAnswer(QStringView text, bool live) {
  AnswerReader reader(false);
  reader.read(text);
  return reader.view(text, live);
}

std::shared_ptr<const AnswerView> answerOf(const ChatMessage& message) {
  thread_local AnswerReadings readings;
  return readings.viewOf(message);
}

}  // namespace tavro
