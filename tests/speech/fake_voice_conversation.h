#pragma once
// A conversation for voice mode that the test scripts: what a send answers,
// the reply as it grows, and whether it was stopped or closed.

#include <QHash>
#include <QStringList>

#include "speech/voice_conversation.h"

namespace tavro::test {

class FakeVoiceConversation final : public VoiceConversation {
 public:
  VoiceSendOutcome answer{QStringLiteral("local-a1"), std::nullopt};
  QStringList sent;
  int stops = 0;
  bool closed = false;
  QHash<QString, VoiceReply> replies;

  QCoro::Task<VoiceSendOutcome> send(QString text) override {
    if (closed) co_return VoiceSendOutcome::failure(VoiceError::failed);
    sent.append(text);
    // The chat adds the pending reply before the send returns.
    if (answer.replyKey) replies.insert(*answer.replyKey, VoiceReply{});
    VoiceSendOutcome outcome = answer;  // a copy: co_return moves from what it is given
    co_return outcome;
  }
  std::optional<VoiceReply> reply(const QString& key) const override {
    const auto found = replies.constFind(key);
    if (found == replies.constEnd()) return std::nullopt;
    return *found;
  }
  void stopReply() override { ++stops; }
  void close() override { closed = true; }

  /// The reply under the answered key grows to `text`.
  void grow(const QString& text, bool done = false, std::optional<VoiceError> error = std::nullopt) {
    replies.insert(answer.replyKey.value_or(QString()), VoiceReply{text, done, error});
    emit changed();
  }
};

}  // namespace tavro::test
