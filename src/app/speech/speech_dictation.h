#pragma once
// The app-wide dictation service over a speech recogniser of our own
// interface. This desktop has no recogniser: the default one refuses to
// initialise and `available` stays false, so neither the microphone nor
// voice mode is offered. Tests drive a scripted recogniser.

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "speech/composer_dictation.h"
#include "speech/speech_recognizer.h"

namespace tavro {

class Preferences;

/// The recogniser locale to listen with for an interface language.
QString pickSpeechLocale(const QString& language, const QStringList& recognizerLocales,
                         const QList<QLocale>& systemLocales);

/// Where a refused or failed initialisation is recorded.
inline constexpr char kDictationBlockedKey[] = "tavro.dictation.blocked";

class SpeechDictation final : public ComposerDictation {
  Q_OBJECT
 public:
  SpeechDictation(Preferences& preferences, std::unique_ptr<SpeechRecognizer> recognizer, QObject* parent = nullptr);
  ~SpeechDictation() override;
  /// The one made at start-up, or null.
  static SpeechDictation* instance();

  bool available() const override { return available_; }
  bool listening() const override { return listening_; }
  /// Does nothing: no platform check can switch dictation on here.
  void probe() {}
  QCoro::Task<DictationOutcome> start(QString language, Words words) override;
  QCoro::Task<> stop() override;
  void cancel() override;

  /// The system's preferred locales (by default the system's languages).
  void setSystemLocales(QList<QLocale> locales) { systemLocales_ = std::move(locales); }
  /// Tests only: offers dictation as a platform with a recogniser would.
  void setAvailableForTest(bool available) { setAvailable(available); }
  /// The app went to the background (a run is cancelled) or came back.
  void appPaused();
  void appResumed();

 private:
  QCoro::Task<> block();
  QCoro::Task<QString> localeFor(QString language);
  void onResult(const QString& words, bool final);
  void onStatus(const QString& status);
  void onError(const QString& message, bool permanent);
  void setAvailable(bool available);
  void setListening(bool listening);

  Preferences& preferences_;
  std::unique_ptr<SpeechRecognizer> recognizer_;
  bool available_ = false;
  bool listening_ = false;
  bool initialised_ = false;
  Words words_;
  std::optional<QStringList> recognizerLocales_;
  QList<QLocale> systemLocales_;
};

}  // namespace tavro
