#pragma once
// The interface of a speech recogniser that dictation runs over.

#include <QObject>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace tavro {

/// The platform's own failure while a recogniser initialises.
class SpeechPlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A speech recogniser: one run at a time, in dictation mode with partial
/// results, ending by itself after 5 s of silence or 60 s in all.
class SpeechRecognizer : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  /// True when recognition is ready, false when refused; may throw
  /// `SpeechPlatformError`.
  virtual QCoro::Task<bool> initialize() = 0;
  /// Locale identifiers ("fr_FR", "en-GB").
  virtual QCoro::Task<QStringList> locales() = 0;
  virtual QCoro::Task<> listen(QString localeId) = 0;
  /// Ends the run keeping its final result.
  virtual QCoro::Task<> stop() = 0;
  /// Ends the run discarding its result.
  virtual QCoro::Task<> cancel() = 0;

 signals:
  /// The best alternative so far (empty when none).
  void result(const QString& words, bool final);
  /// "listening", "notListening" or "done".
  void status(const QString& status);
  void error(const QString& message, bool permanent);
};

}  // namespace tavro
