/*
 * Runs one voice session for its QML screen. begin() builds the chat bridge and the voice
 * controller, whose changes pass through onVoice() to viewChanged, so that the bindings read the
 * phase's texts and flags again. Session changes and end() lead to one closeRequested, guarded by
 * closing_. The chat must be set before begin(), because the bridge keeps the one it is given.
 */
#include "voice/voice_mode_screen_controller.h"

#include "chat/chat_controller.h"
#include "l10n/app_localizations.h"
#include "services/locale_controller.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"
#include "voice/chat_voice_conversation.h"
#include "speech/tts_read_aloud.h"
#include "speech/speech_dictation.h"
#include "speech/voice_texts.h"

namespace tavro {

namespace {
// A weak pointer, so screens made after the session is destroyed start without one.
QPointer<SessionController> gAppSession;
}  // namespace

void VoiceModeScreenController::setAppSession(SessionController* session) { gAppSession = session; }

VoiceModeScreenController::VoiceModeScreenController(QObject* parent) : QObject(parent) {
  if (gAppSession) setSession(gAppSession);
}

VoiceModeScreenController::~VoiceModeScreenController() {
  // The bridge and the voice controller are children of this object and are deleted later, in
  // ~QObject, so the bridge still exists while the controller is disposed.
  if (voice_) voice_->dispose();
}

void VoiceModeScreenController::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  chat_ = chat;
  emit chatChanged();
}

void VoiceModeScreenController::setSession(SessionController* session) {
  if (session_ == session) return;
  // Without this, the former session could still end voice mode.
  if (session_) disconnect(session_, nullptr, this, nullptr);
  session_ = session;
  if (session_) {
    // The sign-in this screen belongs to. With 3 stored here, a change to 4 makes onSession() end
    // voice mode even if the status is still signed in.
    generation_ = session_->generation();
    connect(session_, &SessionController::generationChanged, this, &VoiceModeScreenController::onSession);
    connect(session_, &SessionController::statusChanged, this, &VoiceModeScreenController::onSession);
  }
  emit sessionChanged();
}

void VoiceModeScreenController::begin() {
  // Works once per screen: voice_ and closing_ are not reset, so neither a second call nor one
  // after end() builds anything.
  if (voice_ || closing_) return;
  bridge_ = new ChatVoiceConversation(chat_, this);
  const QString language = LocaleController::instance() ? LocaleController::instance()->language()
                                                          : AppLocalizations::of().localeName();
  voice_ = new VoiceModeController(bridge_, SpeechDictation::instance(), language, voiceNotes(AppLocalizations::of()),
                                   TtsReadAloud::instance(), this);
  connect(voice_, &VoiceModeController::voiceChanged, this, &VoiceModeScreenController::onVoice);
  // Announced before start(), so that bindings hold the new controller when its first phase
  // changes arrive.
  emit viewChanged();
  voice_->start();
}

void VoiceModeScreenController::onSession() {
  // Another account, or none: voice mode ends without a word.
  if (!session_) return;
  if (session_->generation() != generation_ || session_->status() != SessionController::Status::signedIn) end();
}

void VoiceModeScreenController::onVoice() {
  emit viewChanged();
  if (voice_->phase() != VoicePhase::ended || closing_) return;
  // Set before the signal, so that a handler calling back in, or a further change in the ended
  // phase, cannot request closing again.
  closing_ = true;
  const std::optional<VoiceError> error = voice_->error();
  emit closeRequested(error ? voiceErrorText(AppLocalizations::of(), *error) : QString());
}

void VoiceModeScreenController::end() {
  if (voice_) {
    // closeRequested is not emitted here: it follows from onVoice() once the controller reports
    // the ended phase. Only a screen that never began closes directly below.
    voice_->end();
    return;
  }
  if (closing_) return;
  closing_ = true;
  emit closeRequested(QString());
}

void VoiceModeScreenController::hidden() {
  if (voice_) voice_->pause();
}

void VoiceModeScreenController::tap() {
  if (!voice_) return;
  // Starting, sending and ended have no tap action, so a tap in those phases is ignored.
  switch (voice_->phase()) {
    case VoicePhase::listening: voice_->sendNow(); break;
    case VoicePhase::thinking:
    case VoicePhase::speaking: voice_->interrupt(); break;
    case VoicePhase::muted: voice_->toggleMic(); break;
    case VoicePhase::paused: voice_->resume(); break;
    default: break;
  }
}

QString VoiceModeScreenController::title() const {
  const AppLocalizations& l = AppLocalizations::of();
  // Before begin() the screen is worded as starting, as in the other getters.
  switch (voice_ ? voice_->phase() : VoicePhase::starting) {
    case VoicePhase::starting: return l.voiceStarting();
    case VoicePhase::listening: return l.dictationListening();
    case VoicePhase::sending: return l.voiceSending();
    case VoicePhase::thinking: return l.voiceThinking();
    case VoicePhase::speaking: return l.voiceSpeaking();
    case VoicePhase::muted: return l.voiceMuted();
    case VoicePhase::paused: return voice_->pausedForSilence() ? l.voicePausedSilence() : l.voicePaused();
    case VoicePhase::ended: break;
  }
  return l.voiceMode();
}

QString VoiceModeScreenController::hint() const {
  const AppLocalizations& l = AppLocalizations::of();
  switch (voice_ ? voice_->phase() : VoicePhase::starting) {
    // Nothing can be sent until some speech was heard, so the hint stays empty until then.
    // actionLabel() follows the same rule, which keeps the two in step.
    case VoicePhase::listening: return voice_->heard().isEmpty() ? QString() : l.voiceTapToSend();
    case VoicePhase::thinking:
    case VoicePhase::speaking: return l.voiceTapToInterrupt();
    case VoicePhase::muted: return l.voiceTapToUnmute();
    case VoicePhase::paused: return l.voiceTapToResume();
    default: return {};
  }
}

QString VoiceModeScreenController::actionLabel() const {
  const AppLocalizations& l = AppLocalizations::of();
  switch (voice_ ? voice_->phase() : VoicePhase::starting) {
    case VoicePhase::listening: return voice_->heard().isEmpty() ? QString() : l.voiceSendNow();
    case VoicePhase::thinking:
    case VoicePhase::speaking: return l.voiceInterrupt();
    case VoicePhase::muted: return l.voiceUnmute();
    case VoicePhase::paused: return l.voiceResume();
    default: return {};
  }
}

bool VoiceModeScreenController::youFirst() const {
  const VoicePhase p = voice_ ? voice_->phase() : VoicePhase::starting;
  // True from the moment the utterance is sent until the reply has been spoken. replyMuted() is
  // the exact opposite, so it also holds while starting and after the end.
  return p == VoicePhase::sending || p == VoicePhase::thinking || p == VoicePhase::speaking;
}

bool VoiceModeScreenController::showPrivacy() const {
  const VoicePhase p = voice_ ? voice_->phase() : VoicePhase::starting;
  return p == VoicePhase::starting || p == VoicePhase::paused || p == VoicePhase::muted;
}

bool VoiceModeScreenController::replyMuted() const { return !youFirst(); }

bool VoiceModeScreenController::pulsing() const {
  const VoicePhase p = voice_ ? voice_->phase() : VoicePhase::starting;
  // Sending is left out, though youFirst() includes it; listening is the reverse case.
  return p == VoicePhase::listening || p == VoicePhase::thinking || p == VoicePhase::speaking;
}

}  // namespace tavro

#include "moc_voice_mode_screen_controller.cpp"
