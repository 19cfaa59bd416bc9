#pragma once
// Voice mode's state machine: listens, closes an utterance after a silence,
// sends it into the open conversation, reads the reply aloud as it is
// written, then listens again. Speaking and listening never overlap.

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "speech/voice_conversation.h"
#include "speech/voice_speech_queue.h"
#include "util/async.h"
#include "util/clock.h"

namespace tavro {

class ComposerDictation;
class ReadAloud;

/// The durations of voice mode.
struct VoiceTimings {
  std::chrono::milliseconds silence{1600};  ///< unchanged words this long close the utterance
  std::chrono::milliseconds settle{350};    ///< after stopping dictation, for its last result
  std::chrono::milliseconds relisten{300};  ///< after a spoken reply
  std::chrono::milliseconds retryStep{400};  ///< unit of the delay before a new run
  std::chrono::milliseconds quickRun{1000};  ///< a run ending this soon counts as quick
  std::chrono::milliseconds idle{45000};     ///< nothing heard this long pauses
  std::chrono::milliseconds gap{1200};       ///< nothing to say this long while speaking: thinking
};

/// The key prefix of what voice mode reads aloud.
inline constexpr char kVoiceSpeechKeyPrefix[] = "voice-mode-";

class VoiceModeController : public QObject {
  Q_OBJECT
  /// Where voice mode stands.
  Q_PROPERTY(tavro::voice::VoicePhase phase READ phase NOTIFY voiceChanged)
  /// The person's words of the current utterance.
  Q_PROPERTY(QString heard READ heard NOTIFY voiceChanged)
  /// The reply so far, speakable.
  Q_PROPERTY(QString replyText READ replyText NOTIFY voiceChanged)
  /// The microphone is switched off by the person.
  Q_PROPERTY(bool muted READ muted NOTIFY voiceChanged)
  /// The last pause came from a long silence.
  Q_PROPERTY(bool pausedForSilence READ pausedForSilence NOTIFY voiceChanged)
  /// Words were heard and may be sent at once.
  Q_PROPERTY(bool canSendNow READ canSendNow NOTIFY voiceChanged)
  /// The microphone is listening.
  Q_PROPERTY(bool micLive READ micLive NOTIFY voiceChanged)
  /// Why voice mode ended: a VoiceError, or -1.
  Q_PROPERTY(int error READ errorCode NOTIFY voiceChanged)

 public:
  VoiceModeController(VoiceConversation* conversation, ComposerDictation* dictation, QString language,
                      VoiceNotes notes, ReadAloud* readAloud, QObject* parent = nullptr);
  ~VoiceModeController() override;

  VoicePhase phase() const { return phase_; }
  QString heard() const { return heard_; }
  QString replyText() const { return replyText_; }
  bool muted() const { return muted_; }
  bool pausedForSilence() const { return pausedForSilence_; }
  std::optional<VoiceError> error() const { return error_; }
  int errorCode() const { return error_ ? int(*error_) : -1; }
  bool canSendNow() const { return phase_ == VoicePhase::listening && !heard_.isEmpty(); }
  bool micLive() const;

  Q_INVOKABLE void start();
  Q_INVOKABLE void end() { shutdown(std::nullopt); }
  Q_INVOKABLE void pause() { pauseFor(false); }
  Q_INVOKABLE void resume();
  Q_INVOKABLE void toggleMic();
  Q_INVOKABLE void sendNow();
  Q_INVOKABLE void interrupt();
  /// Ends voice mode without error; nothing is notified afterwards.
  void dispose();

  static VoiceTimings timings() { return {}; }

 signals:
  /// The state machine moved (one group: phase, words, reply, flags).
  void voiceChanged();

 private:
  QCoro::Task<> startTask();
  QCoro::Task<> listen();
  void onWords(quint64 g, const QString& words);
  QCoro::Task<> finishUtterance(quint64 g);
  void onDictation();
  void sessionEnded(quint64 g, bool quick);
  void schedule(std::chrono::milliseconds delay, quint64 g);
  void onIdle();
  void pauseFor(bool silence);
  QCoro::Task<> send(QString text);
  void onConversation();
  void speakNext();
  QCoro::Task<> speak(QString piece);
  void onReadAloud();
  void replyFinished();
  void dropReply();
  void stopListening();
  void cancelTimers(bool keepIdle = false);
  void cancelWait();
  void shutdown(std::optional<VoiceError> error);
  void setPhase(VoicePhase phase);
  void notify();

  QPointer<VoiceConversation> conversation_;
  QPointer<ComposerDictation> dictation_;
  QString language_;
  VoiceNotes notes_;
  QPointer<ReadAloud> readAloud_;
  VoiceTimings timings_ = timings();

  VoicePhase phase_ = VoicePhase::starting;
  QString heard_;
  QString replyText_;
  bool muted_ = false;
  bool pausedForSilence_ = false;
  std::optional<VoiceError> error_;
  quint64 generation_ = 0;
  bool runOpen_ = false;
  bool justStarted_ = false;
  int quickEndings_ = 0;
  std::optional<QString> replyKey_;
  bool replyDone_ = false;
  qsizetype lastReplyLength_ = -1;
  std::unique_ptr<VoiceSpeechQueue> speech_;
  std::optional<QString> utteranceKey_;
  int utteranceCount_ = 0;
  bool disposed_ = false;

  std::unique_ptr<Timer> silenceTimer_;
  std::unique_ptr<Timer> idleTimer_;
  std::unique_ptr<Timer> justStartedTimer_;
  std::unique_ptr<Timer> scheduleTimer_;
  std::unique_ptr<Timer> gapTimer_;
  std::unique_ptr<Timer> settleTimer_;
  std::optional<SharedOutcome<bool>> settleWait_;
};

/// Voice mode may be offered: dictation and read-aloud are the speech
/// services and dictation is available.
bool voiceModeAvailable(const ComposerDictation* dictation, const ReadAloud* readAloud);

}  // namespace tavro
