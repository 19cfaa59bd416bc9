/*
 * Decides whether voice mode can be offered and prepares the way into it. open() starts a task
 * that cancels a listening dictation, waits for read-aloud to stop and only then emits
 * openRequested; ended() passes a closing error on as a notice.
 */
#include "voice/voice_mode_entry_controller.h"

#include <QPointer>

#include "services/notice_controller.h"
#include "speech/speech_dictation.h"
#include "speech/tts_read_aloud.h"
#include "speech/voice_mode_controller.h"

namespace tavro {

VoiceModeEntryController::VoiceModeEntryController(QObject* parent) : QObject(parent) {
  if (SpeechDictation* dictation = SpeechDictation::instance())
    connect(dictation, &ComposerDictation::availableChanged, this, &VoiceModeEntryController::availableChanged);
}

bool VoiceModeEntryController::available() const {
  return voiceModeAvailable(SpeechDictation::instance(), TtsReadAloud::instance());
}

void VoiceModeEntryController::open() { openTask(); }

QCoro::Task<> VoiceModeEntryController::openTask() {
  // The controller may be destroyed while read-aloud is stopping; the signal is then dropped.
  QPointer<VoiceModeEntryController> self(this);
  if (SpeechDictation* dictation = SpeechDictation::instance(); dictation && dictation->listening()) dictation->cancel();
  // An empty speaking key means nothing is being read, so the task goes on without suspending.
  if (TtsReadAloud* readAloud = TtsReadAloud::instance(); readAloud && !readAloud->speakingKey().isEmpty()) {
    QCoro::Task<> stopping = readAloud->stop();
    co_await std::move(stopping);
  }
  if (self) emit openRequested();
}

void VoiceModeEntryController::ended(const QString& errorText) {
  if (!errorText.isEmpty()) NoticeController::instance()->inform(errorText);
}

}  // namespace tavro

#include "moc_voice_mode_entry_controller.cpp"
