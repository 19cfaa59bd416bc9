#pragma once
// What voice mode knows of a conversation: the phases and errors it shares
// with its screen, and the interface through which it sends utterances and
// follows replies.

#include <QObject>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace tavro {

namespace voice {
Q_NAMESPACE
/// Where voice mode stands.
enum class VoicePhase { starting, listening, sending, thinking, speaking, muted, paused, ended };
Q_ENUM_NS(VoicePhase)
/// Why voice mode ended (none when the person ended it).
enum class VoiceError { micDenied, speechUnavailable, speechFailed, network, limit, tooLong, failed };
Q_ENUM_NS(VoiceError)
}  // namespace voice

using voice::VoiceError;
using voice::VoicePhase;

/// The answer of a send: the key of the reply's message, or why nothing went.
struct VoiceSendOutcome {
  std::optional<QString> replyKey;
  std::optional<VoiceError> error;
  static VoiceSendOutcome failure(VoiceError error) { return {std::nullopt, error}; }
};

/// The followed reply as it stands.
struct VoiceReply {
  QString text;
  bool done = false;
  std::optional<VoiceError> error;
};

class VoiceConversation : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  /// Sends an utterance as a typed message would be; never throws.
  virtual QCoro::Task<VoiceSendOutcome> send(QString text) = 0;
  /// The reply under a message key; none when the message is gone.
  virtual std::optional<VoiceReply> reply(const QString& key) const = 0;
  /// Stops the reply being written.
  virtual void stopReply() = 0;
  /// Nothing is sent after this.
  virtual void close() = 0;

 signals:
  /// The conversation changed (a reply grew, a send finished, ...).
  void changed();
};

}  // namespace tavro
