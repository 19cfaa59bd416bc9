/*
 * Maps voice mode's errors and spoken notes to localized strings, holding no state.
 */
#include "speech/voice_texts.h"

#include "l10n/app_localizations.h"

namespace tavro {

QString voiceErrorText(const AppLocalizations& l10n, VoiceError error) {
  switch (error) {
    case VoiceError::micDenied: return l10n.voiceErrorMicDenied();
    case VoiceError::speechUnavailable: return l10n.voiceErrorUnavailable();
    case VoiceError::speechFailed: return l10n.voiceErrorSpeech();
    case VoiceError::network: return l10n.voiceErrorNetwork();
    case VoiceError::limit: return l10n.voiceErrorLimit();
    case VoiceError::tooLong: return l10n.voiceErrorTooLong();
    // Leaves the switch for the general text below, which also serves any value outside the
    // enumerators.
    case VoiceError::failed: break;
  }
  return l10n.voiceErrorFailed();
}

VoiceNotes voiceNotes(const AppLocalizations& l10n) {
  // Filled by position: code, table, more.
  return {l10n.voiceSpokenCode(), l10n.voiceSpokenTable(), l10n.voiceSpokenMore()};
}

}  // namespace tavro
