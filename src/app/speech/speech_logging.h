#pragma once

#include <QLoggingCategory>

namespace tavro {
Q_DECLARE_LOGGING_CATEGORY(lcSpeech)  ///< "tavro.speech": read-aloud, dictation, voice mode
}
