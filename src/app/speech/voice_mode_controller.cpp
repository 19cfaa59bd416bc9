/*
 * Drives one turn after another: dictation words gather in heard_, finishUtterance or sessionEnded
 * hands them to send, and onConversation feeds the growing reply to speech_, whose pieces
 * speakNext reads out until replyFinished schedules the next listen. Signals from dictation,
 * read-aloud and conversation push the machine on, and phase_ decides which of them count. Steps
 * that supersede pending work raise generation_; a coroutine or timer that captured an older value
 * drops out when it wakes. The collaborators are held as QPointers and can vanish during a wait,
 * so they are tested again before use.
 */
#include "speech/voice_mode_controller.h"

#include "speech/composer_dictation.h"
#include "speech/tts_read_aloud.h"
#include "speech/speakable_text.h"
#include "speech/speech_dictation.h"

namespace tavro {

// qobject_cast yields null for a null pointer, so missing services give false, and the first cast
// also guards the available() call behind it.
bool voiceModeAvailable(const ComposerDictation* dictation, const ReadAloud* readAloud) {
  return qobject_cast<const SpeechDictation*>(dictation) && dictation->available() &&
         qobject_cast<const TtsReadAloud*>(readAloud);
}

VoiceModeController::VoiceModeController(VoiceConversation* conversation, ComposerDictation* dictation,
                                         QString language, VoiceNotes notes, ReadAloud* readAloud, QObject* parent)
    : QObject(parent),
      conversation_(conversation),
      dictation_(dictation),
      language_(std::move(language)),
      notes_(std::move(notes)),
      readAloud_(readAloud),
      silenceTimer_(makeTimer()),
      idleTimer_(makeTimer()),
      justStartedTimer_(makeTimer()),
      scheduleTimer_(makeTimer()),
      gapTimer_(makeTimer()),
      settleTimer_(makeTimer()) {
  if (dictation_) connect(dictation_, &ComposerDictation::listeningChanged, this, &VoiceModeController::onDictation);
  if (readAloud_) connect(readAloud_, &ReadAloud::changed, this, &VoiceModeController::onReadAloud);
  if (conversation_) connect(conversation_, &VoiceConversation::changed, this, &VoiceModeController::onConversation);
}

VoiceModeController::~VoiceModeController() {
  // Runs while the members still exist, so dictation and read-aloud are stopped and the wait is
  // released before they go.
  if (!disposed_) dispose();
}

bool VoiceModeController::micLive() const {
  return phase_ != VoicePhase::ended && dictation_ && dictation_->listening();
}

void VoiceModeController::dispose() {
  // Set before shutdown so that its setPhase emits nothing.
  disposed_ = true;
  shutdown(std::nullopt);
}

void VoiceModeController::start() {
  if (phase_ != VoicePhase::starting || disposed_) return;
  startTask();
}

QCoro::Task<> VoiceModeController::startTask() {
  QPointer<VoiceModeController> self(this);
  const quint64 g = generation_;
  if (readAloud_ && !readAloud_->speakingKey().isEmpty()) {
    // Whatever is being read aloud must be silent before the microphone opens. Muting, pausing or
    // ending during this wait raises generation_, and the start is then abandoned.
    QCoro::Task<> stopping = readAloud_->stop();
    co_await std::move(stopping);
    if (!self || generation_ != g) co_return;
  }
  listen();
}

// Opens one dictation run. Callers don't await it: a QCoro task runs at once up to its first
// suspension, so the new generation and the cleared timers are in place when the call returns.
QCoro::Task<> VoiceModeController::listen() {
  if (disposed_ || phase_ == VoicePhase::ended) co_return;
  const quint64 g = ++generation_;
  // The idle timer survives, so silence adds up over several short runs instead of starting afresh
  // with each.
  cancelTimers(true);
  if (muted_) {
    setPhase(VoicePhase::muted);
    co_return;
  }
  heard_.clear();
  runOpen_ = false;
  if (phase_ != VoicePhase::starting) setPhase(VoicePhase::listening);
  QPointer<VoiceModeController> self(this);
  DictationOutcome outcome = DictationOutcome::failed;
  if (dictation_) {
    try {
      QCoro::Task<DictationOutcome> starting =
          dictation_->start(language_, [self, g](const QString& words) {
            if (self) self->onWords(g, words);
          });
      outcome = co_await std::move(starting);
    } catch (...) {
      outcome = DictationOutcome::failed;
    }
  }
  if (!self) co_return;
  if (generation_ != g || phase_ == VoicePhase::ended) {
    // The state moved on while dictation was starting, so the run that has just opened belongs to
    // nobody and is closed.
    if (outcome == DictationOutcome::listening && dictation_) dictation_->cancel();
    co_return;
  }
  switch (outcome) {
    case DictationOutcome::listening:
      runOpen_ = true;
      justStarted_ = true;
      justStartedTimer_->start(timings_.quickRun, false, [this] { justStarted_ = false; });
      // Started only when not already running, for the same reason it is kept above; words stop it
      // in onWords.
      if (!idleTimer_->isActive()) idleTimer_->start(timings_.idle, false, [this] { onIdle(); });
      setPhase(VoicePhase::listening);
      // The run may have ended before runOpen_ was set, when onDictation ignored the signal.
      // Checking here keeps the machine from waiting on a dead run.
      if (!dictation_->listening()) onDictation();
      break;
    case DictationOutcome::denied:
      shutdown(VoiceError::micDenied);
      break;
    case DictationOutcome::unavailable:
      shutdown(VoiceError::speechUnavailable);
      break;
    case DictationOutcome::failed:
      setPhase(VoicePhase::listening);
      sessionEnded(g, true);
      break;
  }
}

void VoiceModeController::onWords(quint64 g, const QString& words) {
  if (g != generation_ || disposed_) return;
  // Sending is accepted as well because the last result may arrive while finishUtterance waits for
  // it. Once send has raised generation_, late words are dropped by the check above.
  if (phase_ != VoicePhase::listening && phase_ != VoicePhase::sending) return;
  const QString said = words.trimmed();
  if (said == heard_) return;
  heard_ = said;
  if (!said.isEmpty() && phase_ == VoicePhase::listening) {
    pausedForSilence_ = false;
    idleTimer_->stop();
    // Each change restarts the silence delay, while a repeat of the same words returned earlier
    // and lets it run on. Words changing at 0 and 1000 ms therefore close the utterance at 2600
    // ms.
    silenceTimer_->start(timings_.silence, false, [this, g] { finishUtterance(g); });
  }
  notify();
}

// Closes the utterance in two waits: dictation stops, then the settle delay lets a last result
// still replace heard_. generation_ stays the same throughout, since onWords would otherwise
// reject that result.
QCoro::Task<> VoiceModeController::finishUtterance(quint64 g) {
  if (g != generation_ || phase_ != VoicePhase::listening || heard_.isEmpty()) co_return;
  silenceTimer_->stop();
  runOpen_ = false;  // the end of this run is no separate event
  setPhase(VoicePhase::sending);
  QPointer<VoiceModeController> self(this);
  if (dictation_) {
    try {
      QCoro::Task<> stopping = dictation_->stop();
      co_await std::move(stopping);
    } catch (...) {
      // its last result may be lost; what was heard stays
    }
  }
  if (!self || generation_ != g) co_return;
  cancelWait();
  settleWait_.emplace();
  // A copy is awaited because the member is emptied before the value is set. Anything that runs on
  // that value then finds no wait to complete a second time.
  SharedOutcome<bool> wait = *settleWait_;
  settleTimer_->start(timings_.settle, false, [this, g] {
    if (settleWait_) std::exchange(settleWait_, std::nullopt)->setValue(generation_ == g);
  });
  const bool settled = co_await wait;
  if (!self || !settled) co_return;
  // Read again after the wait, as a late result may have changed the words or emptied them; with
  // nothing left, a new run opens.
  if (!heard_.isEmpty()) send(heard_);
  else listen();
}

void VoiceModeController::onDictation() {
  if (disposed_) return;
  // runOpen_ marks a run whose end is still unexpected. Code that ends a run itself clears it
  // first, so only an end from outside reaches sessionEnded.
  if (runOpen_ && dictation_ && !dictation_->listening()) {
    runOpen_ = false;
    sessionEnded(generation_, false);
  }
  notify();
}

void VoiceModeController::sessionEnded(quint64 g, bool quick) {
  if (g != generation_ || phase_ != VoicePhase::listening) return;
  silenceTimer_->stop();
  // Words already heard are sent at once, without the silence or settle delay, because the run has
  // ended and brings no more.
  if (!heard_.isEmpty()) {
    send(heard_);
    return;
  }
  if (quick || justStarted_) {
    // Quick endings in a row back off and then give up: the first waits 400 * 2 = 800 ms, the
    // second 1200 ms, the third ends voice mode. A longer run or a send resets the count.
    if (++quickEndings_ >= 3) {
      shutdown(VoiceError::speechFailed);
      return;
    }
    schedule(timings_.retryStep * (quickEndings_ + 1), g);
    return;
  }
  quickEndings_ = 0;
  schedule(timings_.retryStep, g);
}

void VoiceModeController::schedule(std::chrono::milliseconds delay, quint64 g) {
  scheduleTimer_->start(delay, false, [this, g] {
    if (generation_ == g) listen();
  });
}

void VoiceModeController::onIdle() {
  if (phase_ == VoicePhase::listening && heard_.isEmpty()) pauseFor(true);
}

// Drops the reply as far as speech goes, but doesn't ask the conversation to stop writing it.
// Resuming goes to listening, not back to the reply.
void VoiceModeController::pauseFor(bool silence) {
  if (phase_ == VoicePhase::paused || phase_ == VoicePhase::ended) return;
  ++generation_;
  cancelTimers();
  stopListening();
  dropReply();
  pausedForSilence_ = silence;
  setPhase(VoicePhase::paused);
}

void VoiceModeController::resume() {
  if (phase_ != VoicePhase::paused) return;
  pausedForSilence_ = false;
  quickEndings_ = 0;
  listen();
}

void VoiceModeController::toggleMic() {
  if (phase_ == VoicePhase::ended) return;
  muted_ = !muted_;
  // Muting while a message is sent or a reply is read only sets the flag; the turn goes on, and
  // replyFinished or listen then settles in the muted phase.
  if (muted_ && (phase_ == VoicePhase::listening || phase_ == VoicePhase::starting)) {
    ++generation_;
    cancelTimers();
    stopListening();
    heard_.clear();
    setPhase(VoicePhase::muted);
    return;
  }
  if (!muted_ && phase_ == VoicePhase::muted) {
    listen();
    return;
  }
  notify();
}

void VoiceModeController::sendNow() {
  if (canSendNow()) finishUtterance(generation_);
}

void VoiceModeController::interrupt() {
  if (phase_ != VoicePhase::thinking && phase_ != VoicePhase::speaking) return;
  // Read before dropReply clears the key. A reply that is already complete has no key, so only its
  // speech is stopped.
  const bool following = replyKey_.has_value();
  dropReply();
  if (following && conversation_) conversation_->stopReply();
  listen();
}

QCoro::Task<> VoiceModeController::send(QString text) {
  // From here on, words, timers and waits of the listening phase are stale.
  const quint64 g = ++generation_;
  cancelTimers();
  quickEndings_ = 0;
  stopListening();
  heard_ = text;
  replyText_.clear();
  // No text has this length, so even an empty reply counts as a change the first time.
  lastReplyLength_ = -1;
  replyKey_.reset();
  replyDone_ = false;
  // A fresh queue per reply resets the speech budget and the notes already given.
  speech_ = std::make_unique<VoiceSpeechQueue>(notes_);
  setPhase(VoicePhase::sending);
  QPointer<VoiceModeController> self(this);
  VoiceSendOutcome outcome = VoiceSendOutcome::failure(VoiceError::failed);
  if (conversation_) {
    try {
      QCoro::Task<VoiceSendOutcome> sending = conversation_->send(text);
      outcome = co_await std::move(sending);
    } catch (...) {
      outcome = VoiceSendOutcome::failure(VoiceError::failed);
    }
  }
  if (!self || generation_ != g || phase_ == VoicePhase::ended) co_return;
  if (outcome.error || !outcome.replyKey) {
    shutdown(outcome.error.value_or(VoiceError::failed));
    co_return;
  }
  replyKey_ = outcome.replyKey;
  setPhase(VoicePhase::thinking);
  // Changes signalled during the send were ignored for want of a key, so the reply is looked at
  // once by hand.
  onConversation();
}

void VoiceModeController::onConversation() {
  if (!replyKey_ || disposed_) return;
  if (phase_ != VoicePhase::thinking && phase_ != VoicePhase::speaking) return;
  const std::optional<VoiceReply> reply = conversation_ ? conversation_->reply(*replyKey_) : std::nullopt;
  if (!reply) {
    shutdown(VoiceError::failed);
    return;
  }
  if (reply->error) {
    shutdown(*reply->error);
    return;
  }
  // A finished reply passes even at the same length, since the queue holds back an incomplete tail
  // until it is told the reply is done.
  if (reply->text.size() != lastReplyLength_ || reply->done) {
    lastReplyLength_ = reply->text.size();
    replyText_ = speakableText(reply->text);
    if (speech_) speech_->update(reply->text, reply->done);
    notify();
  }
  if (reply->done) {
    replyKey_.reset();
    replyDone_ = true;
  }
  speakNext();
}

// Speaks one piece at a time. Text arriving meanwhile collects in the queue and is taken as one
// piece when utteranceKey_ is free again.
void VoiceModeController::speakNext() {
  if (disposed_ || utteranceKey_) return;
  if (phase_ != VoicePhase::thinking && phase_ != VoicePhase::speaking) return;
  if (std::optional<QString> piece = speech_ ? speech_->take() : std::nullopt) {
    speak(*piece);
    return;
  }
  if (replyDone_) {
    replyFinished();
    return;
  }
  if (phase_ == VoicePhase::speaking && !gapTimer_->isActive()) {
    gapTimer_->start(timings_.gap, false, [this] {
      if (phase_ == VoicePhase::speaking && !utteranceKey_) setPhase(VoicePhase::thinking);
    });
  }
}

QCoro::Task<> VoiceModeController::speak(QString piece) {
  const QString key = QString::fromLatin1(kVoiceSpeechKeyPrefix) + QString::number(utteranceCount_++);
  utteranceKey_ = key;
  gapTimer_->stop();
  setPhase(VoicePhase::speaking);
  QPointer<VoiceModeController> self(this);
  if (readAloud_) {
    try {
      QCoro::Task<> speaking = readAloud_->speak(key, piece, language_);
      co_await std::move(speaking);
    } catch (...) {
      // the next piece follows
    }
  }
  if (!self) co_return;
  // The end of a piece can show up here or in onReadAloud. Whichever comes first clears
  // utteranceKey_, and the numbered key keeps the other from advancing twice. A piece that failed
  // to start is passed over here.
  if (utteranceKey_ == key && !(readAloud_ && readAloud_->isSpeaking(key))) {
    utteranceKey_.reset();
    speakNext();
  }
}

void VoiceModeController::onReadAloud() {
  if (!utteranceKey_ || !readAloud_) return;
  if (readAloud_->speakingKey() == *utteranceKey_) return;
  utteranceKey_.reset();  // the piece is over
  speakNext();
}

void VoiceModeController::replyFinished() {
  replyDone_ = false;
  speech_.reset();
  gapTimer_->stop();
  // The phase stays as it is during the relisten delay; an interrupt, a pause or an end in that
  // time outdates g and with it the scheduled listen.
  const quint64 g = ++generation_;
  if (muted_) {
    setPhase(VoicePhase::muted);
    return;
  }
  schedule(timings_.relisten, g);
}

void VoiceModeController::dropReply() {
  replyKey_.reset();
  replyDone_ = false;
  speech_.reset();
  // Cleared before the stop, so that the change signal it causes isn't taken for the end of a
  // piece. The prefix test leaves alone anything read aloud for another purpose.
  utteranceKey_.reset();
  if (readAloud_ && readAloud_->speakingKey().startsWith(QLatin1String(kVoiceSpeechKeyPrefix))) {
    QCoro::Task<> stopping = readAloud_->stop();
    (void)stopping;
  }
}

void VoiceModeController::stopListening() {
  if (!dictation_) return;
  if (runOpen_ || dictation_->listening()) {
    // Cleared before the cancel, so that onDictation doesn't treat the resulting signal as a run
    // that ended by itself.
    runOpen_ = false;
    dictation_->cancel();
  }
}

void VoiceModeController::cancelTimers(bool keepIdle) {
  silenceTimer_->stop();
  justStartedTimer_->stop();
  scheduleTimer_->stop();
  gapTimer_->stop();
  justStarted_ = false;
  cancelWait();
  if (!keepIdle) idleTimer_->stop();
}

void VoiceModeController::cancelWait() {
  settleTimer_->stop();
  if (settleWait_) std::exchange(settleWait_, std::nullopt)->setValue(false);
}

void VoiceModeController::shutdown(std::optional<VoiceError> error) {
  // The first ending wins: a later call neither replaces error_ nor closes the conversation again.
  if (phase_ == VoicePhase::ended) return;
  ++generation_;
  cancelTimers();
  stopListening();
  dropReply();
  error_ = error;
  // Cut off before close(), so that nothing it signals comes back into a machine that is shutting
  // down.
  if (dictation_) disconnect(dictation_, nullptr, this, nullptr);
  if (readAloud_) disconnect(readAloud_, nullptr, this, nullptr);
  if (conversation_) {
    disconnect(conversation_, nullptr, this, nullptr);
    conversation_->close();
  }
  setPhase(VoicePhase::ended);
}

void VoiceModeController::setPhase(VoicePhase phase) {
  phase_ = phase;
  notify();
}

void VoiceModeController::notify() {
  if (!disposed_) emit voiceChanged();
}

}  // namespace tavro

#include "moc_voice_mode_controller.cpp"
