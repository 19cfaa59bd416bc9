#include "speech/tts_engine.h"

#include <QLocale>
#include <QPointer>
#include <QTextToSpeech>
#include <chrono>
#include <optional>
#include <stdexcept>

#include "util/async.h"
#include "util/clock.h"

namespace tavro {

namespace {

// Tags compare without regard to case or to "_" against "-".
QString normalTag(QString tag) { return tag.replace(QLatin1Char('_'), QLatin1Char('-')).toLower(); }

class QtTtsEngine final : public TtsEngine {
 public:
  QtTtsEngine() {
    speech_ = new QTextToSpeech(this);
    // The speech daemon's engine fails without its daemon; flite speaks on its own.
    if (speech_->state() == QTextToSpeech::Error && QTextToSpeech::availableEngines().contains(QStringLiteral("flite"))) {
      delete speech_;
      speech_ = new QTextToSpeech(QStringLiteral("flite"), this);
    }
    connect(speech_, &QTextToSpeech::stateChanged, this, &QtTtsEngine::onState);
  }

  QCoro::Task<bool> setLanguage(QString tag) override {
    // Only a language the engine lists: QTextToSpeech takes any locale silently.
    const QString wanted = normalTag(tag);
    const bool bare = !wanted.contains(QLatin1Char('-'));
    for (const QLocale& locale : speech_->availableLocales()) {
      const QString name = normalTag(locale.bcp47Name());
      const QString full = normalTag(locale.name());
      if (name == wanted || full == wanted || (bare && full.section(QLatin1Char('-'), 0, 0) == wanted)) {
        speech_->setLocale(locale);
        co_return true;
      }
    }
    co_return false;
  }

  QCoro::Task<> speak(QString text) override {
    if (speech_->state() == QTextToSpeech::Error) throw std::runtime_error("text-to-speech engine unusable");
    stopping_ = false;
    speech_->say(text);
    // Without an audio output the engine refuses at once.
    if (speech_->state() == QTextToSpeech::Error) throw std::runtime_error("text-to-speech engine cannot speak");
    co_return;
  }

  QCoro::Task<> stop() override {
    stopping_ = true;
    speech_->stop();
    co_return;
  }

  // An engine without a voice fails as it loads; one without an audio
  // output only once it speaks, a moment later: an inaudible utterance tells.
  QCoro::Task<bool> canSpeak() override {
    if (speech_->state() == QTextToSpeech::Error) co_return false;
    if (speech_->state() != QTextToSpeech::Ready) co_return true;
    QPointer<QtTtsEngine> self(this);
    std::optional<bool> verdict;
    bool spoke = false;
    Wakeup done;
    QObject watch;
    connect(speech_, &QTextToSpeech::stateChanged, &watch, [&](QTextToSpeech::State state) {
      if (state == QTextToSpeech::Speaking) spoke = true;
      if (state == QTextToSpeech::Error) verdict = false;
      else if (state == QTextToSpeech::Ready && spoke) verdict = true;
      if (verdict) done.fire();
    });
    connect(speech_, &QObject::destroyed, &watch, [&] { done.fire(); });
    // No answer in time: it is not known not to speak.
    const std::unique_ptr<Timer> deadline = makeTimer();
    deadline->start(std::chrono::seconds(3), false, [&] { done.fire(); });
    const double volume = speech_->volume();
    speech_->setVolume(0.0);
    speech_->say(QStringLiteral("."));
    co_await done;
    if (!self) co_return false;
    speech_->setVolume(volume);
    co_return verdict.value_or(true);
  }

 private:
  void onState(QTextToSpeech::State state) {
    if (state == QTextToSpeech::Speaking) {
      wasSpeaking_ = true;
      return;
    }
    if (state == QTextToSpeech::Error) {
      wasSpeaking_ = false;
      emit speechFailed();
      return;
    }
    if (state == QTextToSpeech::Ready && wasSpeaking_) {
      wasSpeaking_ = false;
      // A stop of ours reads as Speaking -> Ready too; it is not an end of speech.
      if (std::exchange(stopping_, false)) return;
      emit utteranceDone();
    }
  }

  QTextToSpeech* speech_ = nullptr;
  bool wasSpeaking_ = false;
  bool stopping_ = false;
};

}  // namespace

QCoro::Task<bool> TtsEngine::canSpeak() { co_return true; }

std::unique_ptr<TtsEngine> makePlatformTtsEngine() { return std::make_unique<QtTtsEngine>(); }

}  // namespace tavro

#include "moc_tts_engine.cpp"
