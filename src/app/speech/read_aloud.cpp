/*
 * Makes one control serve as both start and stop: a key being spoken is stopped, while another
 * key, or silence, leads to speaking.
 */
#include "speech/read_aloud.h"

#include "speech/speech_logging.h"

namespace tavro {

Q_LOGGING_CATEGORY(lcSpeech, "tavro.speech")

QCoro::Task<> ReadAloud::toggle(QString key, QString text, QString language) {
  if (isSpeaking(key)) {
    QCoro::Task<> stopping = stop();
    co_await std::move(stopping);
    co_return;
  }
  QCoro::Task<> speaking = speak(std::move(key), std::move(text), std::move(language));
  co_await std::move(speaking);
}

}  // namespace tavro

#include "moc_read_aloud.cpp"
