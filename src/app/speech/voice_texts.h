#pragma once
// The words of voice mode: why it ended, and the notes said in place of what
// is only shown in the conversation.

#include <QString>

#include "speech/voice_conversation.h"
#include "speech/voice_speech_queue.h"

namespace tavro {

class AppLocalizations;

/// The message shown when voice mode ended with `error`.
QString voiceErrorText(const AppLocalizations& l10n, VoiceError error);
/// The three notes in the interface language.
VoiceNotes voiceNotes(const AppLocalizations& l10n);

}  // namespace tavro
