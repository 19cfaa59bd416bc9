#pragma once
// Voice mode's way into the open conversation: an utterance goes through the
// chat state exactly as a typed message, with the same guards and guest
// limits; the reply is read back from the chat's messages by its local key.

#include <QPointer>
#include <chrono>
#include <memory>
#include <optional>

#include "speech/voice_conversation.h"
#include "util/async.h"
#include "util/clock.h"

namespace tavro {

class ChatController;

class ChatVoiceConversation final : public VoiceConversation {
  Q_OBJECT
 public:
  /// A chat state that stays busy this long fails the send.
  static constexpr std::chrono::milliseconds kReadyTimeout{20000};

  explicit ChatVoiceConversation(ChatController* chat, QObject* parent = nullptr);
  ~ChatVoiceConversation() override;

  QCoro::Task<VoiceSendOutcome> send(QString text) override;
  std::optional<VoiceReply> reply(const QString& key) const override;
  void stopReply() override;
  void close() override;

 private:
  bool usable() const;
  bool ready() const;
  QCoro::Task<bool> whenReady();
  void answerWait(bool ready);
  VoiceError errorFromNotice() const;

  // Held weakly: nothing is sent through a chat state that is gone.
  QPointer<ChatController> chat_;
  bool closed_ = false;
  std::optional<SharedOutcome<bool>> wait_;
  std::unique_ptr<Timer> waitTimer_;
};

}  // namespace tavro
