#pragma once
// The composer's way to the dictation service, and the splice that puts
// recognised words into the composer text. Dictation is not offered on this
// desktop build: the default service reports itself unavailable, so the
// microphone and voice mode stay hidden; the dictation subsystem replaces it.

#include <QObject>
#include <QString>
#include <functional>

#include <qcoro/qcorotask.h>

namespace tavro {

/// How a start of dictation ended.
enum class DictationOutcome { listening, denied, unavailable, failed };

/// The app-wide speech-to-text service as the composer uses it.
class ComposerDictation : public QObject {
  Q_OBJECT

 public:
  /// Receives the whole recognised text of the session so far.
  using Words = std::function<void(const QString&)>;

  using QObject::QObject;
  virtual bool available() const = 0;
  virtual bool listening() const = 0;
  /// Starts in `language`; `words` is dropped after the final result.
  virtual QCoro::Task<DictationOutcome> start(QString language, Words words) = 0;
  virtual QCoro::Task<> stop() = 0;
  /// Drops the words callback; ends listening when it listens.
  virtual void cancel() = 0;

  /// The service the composer uses: one that reports itself unavailable
  /// until a recognizer exists on this platform.
  static ComposerDictation* shared();

 signals:
  void listeningChanged();
  void availableChanged();
};

/// The composer text with dictated words between the text before and after
/// the selection taken when dictation started, and the caret after the words.
struct DictationSplice {
  QString text;
  int caret = 0;
};
DictationSplice spliceDictation(const QString& prefix, const QString& words, const QString& suffix);

}  // namespace tavro
