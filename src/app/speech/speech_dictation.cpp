/*
 * Runs dictation sessions over a recogniser and hands its words to the caller's callback. Starting
 * initialises the recogniser if that has not yet succeeded, stores the callback, picks a locale
 * and listens; the recogniser's signals then deliver words and end the session. The listening flag
 * and the callback are cleared separately: a stop keeps the callback for the final result still to
 * come, a cancel drops it. The service may be destroyed during a wait, so coroutines check a
 * QPointer before touching members again.
 */
#include "speech/speech_dictation.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>

#include "speech/null_recognizer.h"
#include "util/preferences.h"

namespace tavro {

namespace {

// Becomes null by itself when the service is destroyed, so the destructor need not clear it.
QPointer<SpeechDictation> gDictation;

// Makes "fr_CA" and "fr-ca" compare equal.
QString normalLocaleId(QString id) { return id.replace(QLatin1Char('_'), QLatin1Char('-')).toLower(); }

// The order is the preference; a language not listed has no default country.
QStringList defaultCountries(const QString& language) {
  const auto list = [](std::initializer_list<const char*> codes) {
    QStringList out;
    for (const char* code : codes) out.append(QString::fromLatin1(code));
    return out;
  };
  if (language == QLatin1String("fr")) return list({"CA", "FR"});
  if (language == QLatin1String("en")) return list({"CA", "US", "GB"});
  if (language == QLatin1String("es")) return list({"MX", "US", "ES"});
  if (language == QLatin1String("pt")) return list({"BR", "PT"});
  if (language == QLatin1String("de")) return list({"DE", "AT", "CH"});
  if (language == QLatin1String("ar")) return list({"SA", "AE", "EG"});
  return {};
}

QList<QLocale> systemUiLocales() {
  QList<QLocale> out;
  for (const QString& name : QLocale::system().uiLanguages()) out.append(QLocale(name));
  return out;
}

}  // namespace

// Tries the language with the system's countries, then with the default ones, then the bare
// language, then the first recogniser locale of that language. For "en" with a system set to en-GB
// and a recogniser offering "en_US" and "en_GB", the countries are GB, CA, US, GB, and "en_GB" is
// returned. `language` is compared as given, so it must be a lower-case code.
QString pickSpeechLocale(const QString& language, const QStringList& recognizerLocales,
                         const QList<QLocale>& systemLocales) {
  // Maps to the recogniser's own spelling, because that is what must be handed back to it.
  QHash<QString, QString> byNormal;
  for (const QString& id : recognizerLocales) byNormal.insert(normalLocaleId(id), id);
  QStringList countries;
  for (const QLocale& locale : systemLocales) {
    // Only locales of the wanted language count: fr-CA on the system does not bring Canada forward
    // for English.
    if (QLocale::languageToCode(locale.language()) != language) continue;
    if (locale.territory() == QLocale::AnyTerritory) continue;
    const QString country = QLocale::territoryToCode(locale.territory()).toUpper();
    if (!country.isEmpty()) countries.append(country);
  }
  countries += defaultCountries(language);
  for (const QString& country : countries) {
    const auto found = byNormal.constFind(language + QLatin1Char('-') + country.toLower());
    if (found != byNormal.constEnd()) return *found;
  }
  if (const auto bare = byNormal.constFind(language); bare != byNormal.constEnd()) return *bare;
  const QString prefix = language + QLatin1Char('-');
  for (const QString& id : recognizerLocales)
    if (normalLocaleId(id).startsWith(prefix)) return id;
  // Nothing matched, as with an empty recogniser list: the best guess is built instead, "fr"
  // giving "fr-CA" when the system names no French country.
  return countries.isEmpty() ? language : prefix + countries.first();
}

// A null recogniser is replaced by one that refuses to initialise, so `recognizer_` can be used
// without a null check.
SpeechDictation::SpeechDictation(Preferences& preferences, std::unique_ptr<SpeechRecognizer> recognizer,
                                 QObject* parent)
    : ComposerDictation(parent),
      preferences_(preferences),
      recognizer_(recognizer ? std::move(recognizer) : std::make_unique<NullRecognizer>()),
      systemLocales_(systemUiLocales()) {
  gDictation = this;
  connect(recognizer_.get(), &SpeechRecognizer::result, this, &SpeechDictation::onResult);
  connect(recognizer_.get(), &SpeechRecognizer::status, this, &SpeechDictation::onStatus);
  connect(recognizer_.get(), &SpeechRecognizer::error, this, &SpeechDictation::onError);
  // Without a GUI application the cast gives null and no state changes are followed. Merely losing
  // focus (inactive) does not end a run; being hidden or suspended does.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) appResumed();
      else if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) appPaused();
    });
  }
}

SpeechDictation::~SpeechDictation() {
  words_ = nullptr;
  if (listening_) {
    // Set directly rather than through `setListening`, so that no signal leaves an object being
    // destroyed.
    listening_ = false;
    QCoro::Task<> cancelling = recognizer_->cancel();  // not awaited: the recogniser goes with us
    (void)cancelling;
  }
}

SpeechDictation* SpeechDictation::instance() { return gDictation; }

QCoro::Task<DictationOutcome> SpeechDictation::start(QString language, Words words) {
  // The running session keeps its own callback; the new one is dropped.
  if (listening_) co_return DictationOutcome::listening;
  QPointer<SpeechDictation> self(this);
  if (!initialised_) {
    bool ready = false;
    bool platformError = false;
    try {
      QCoro::Task<bool> initialising = recognizer_->initialize();
      ready = co_await std::move(initialising);
    } catch (const SpeechPlatformError&) {
      platformError = true;
    }
    if (!self) co_return DictationOutcome::failed;
    if (!ready) {
      QCoro::Task<> blocking = block();
      co_await std::move(blocking);
      // A platform exception reads as unavailable, a plain refusal as denied. Either way
      // `initialised_` stays false, so a later start asks again.
      co_return platformError ? DictationOutcome::unavailable : DictationOutcome::denied;
    }
    initialised_ = true;
  }
  // Stored before listening begins, since results may arrive while `listen` is still being
  // awaited.
  words_ = std::move(words);
  try {
    QCoro::Task<QString> finding = localeFor(language);
    const QString locale = co_await std::move(finding);
    if (!self) co_return DictationOutcome::failed;
    QCoro::Task<> listening = recognizer_->listen(locale);
    co_await std::move(listening);
  } catch (...) {
    if (self) words_ = nullptr;
    co_return DictationOutcome::failed;
  }
  if (!self) co_return DictationOutcome::failed;
  setListening(true);
  co_return DictationOutcome::listening;
}

QCoro::Task<> SpeechDictation::block() {
  preferences_.setString(QString::fromLatin1(kDictationBlockedKey), QStringLiteral("true"));
  setAvailable(false);
  co_return;
}

QCoro::Task<QString> SpeechDictation::localeFor(QString language) {
  // An unset optional means not asked yet; an empty list means asked without success, and is kept
  // so that the question is not repeated.
  if (!recognizerLocales_) {
    QPointer<SpeechDictation> self(this);
    QStringList ids;
    try {
      QCoro::Task<QStringList> fetching = recognizer_->locales();
      ids = co_await std::move(fetching);
    } catch (...) {
      ids.clear();  // not asked again: the choice falls back on the language
    }
    if (!self) co_return language;
    recognizerLocales_ = ids;
  }
  co_return pickSpeechLocale(language, *recognizerLocales_, systemLocales_);
}

void SpeechDictation::onResult(const QString& words, bool final) {
  if (words_) {
    // Clearing `words_` during the call would destroy the function being run; the copy keeps it
    // alive.
    const Words callback = words_;  // the callback may cancel us
    callback(words);
  }
  if (final) {
    words_ = nullptr;
    setListening(false);
  }
}

// Leaves `words_` in place, so a final result that comes after the status is still delivered.
void SpeechDictation::onStatus(const QString& status) {
  if (status == QLatin1String("notListening") || status == QLatin1String("done")) setListening(false);
}

void SpeechDictation::onError(const QString& message, bool permanent) {
  (void)message;
  // After a passing error the callback stays and can still receive a result.
  if (permanent) words_ = nullptr;
  setListening(false);
}

QCoro::Task<> SpeechDictation::stop() {
  if (!listening_) co_return;
  // Cleared before the wait, so a second stop returns at once. `words_` is kept until `onResult`
  // has passed on the final result.
  setListening(false);
  QPointer<SpeechDictation> self(this);
  try {
    QCoro::Task<> stopping = recognizer_->stop();
    co_await std::move(stopping);
  } catch (...) {
    if (self) words_ = nullptr;
  }
}

void SpeechDictation::cancel() {
  // Comes before the listening check, so that a cancel after a stop also drops the callback still
  // waiting for its final result.
  words_ = nullptr;
  if (!listening_) return;
  setListening(false);
  try {
    QCoro::Task<> cancelling = recognizer_->cancel();
    (void)cancelling;
  } catch (...) {
    // a failed cancel leaves nothing to undo
  }
}

void SpeechDictation::appPaused() {
  if (listening_) cancel();
}

void SpeechDictation::appResumed() {
  if (!available_ && !listening_) probe();
}

// Signals only a real change, and after the field is set, so slots read the new value.
void SpeechDictation::setAvailable(bool available) {
  if (available_ == available) return;
  available_ = available;
  emit availableChanged();
}

void SpeechDictation::setListening(bool listening) {
  if (listening_ == listening) return;
  listening_ = listening;
  emit listeningChanged();
}

}  // namespace tavro

#include "moc_speech_dictation.cpp"
