#pragma once
// The text-to-speech engine as read-aloud uses it: a small interface so that
// tests drive a fake and the program the platform's engine.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace tavro {

class TtsEngine : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  /// Whether the engine took the language (a BCP 47 tag such as "de-DE").
  virtual QCoro::Task<bool> setLanguage(QString tag) = 0;
  /// Completes once speaking has started; throws when it cannot start.
  virtual QCoro::Task<> speak(QString text) = 0;
  /// Completes once the engine was told to stop.
  virtual QCoro::Task<> stop() = 0;
  /// Whether it can speak on this machine at all: an engine may load with no
  /// voice or no way to play. True unless it is known not to.
  virtual QCoro::Task<bool> canSpeak();

 signals:
  /// The text handed to `speak` was spoken to its end.
  void utteranceDone();
  /// Speech was cut off by someone else than us.
  void interrupted();
  /// The engine could not speak (no audio output, no voice).
  void speechFailed();
};

using TtsEngineFactory = std::function<std::unique_ptr<TtsEngine>()>;

/// The platform's engine (QTextToSpeech; the flite voice when the default
/// engine reports an error).
std::unique_ptr<TtsEngine> makePlatformTtsEngine();

}  // namespace tavro
