/*
 * Speaks one text at a time, chunk by chunk, through an engine made on first need. A run starts
 * the first chunk, and each end of an utterance starts the next until the list runs out. An empty
 * key means silence. A generation number rises with a new run, a stop or an engine failure, so a
 * coroutine that wakes late can tell that its run is over and leave the state alone.
 */
#include "speech/tts_read_aloud.h"

#include <exception>

#include "speech/speakable_text.h"
#include "speech/speech_logging.h"

namespace tavro {

namespace {
QPointer<TtsReadAloud> gReadAloud;
}  // namespace

TtsReadAloud::TtsReadAloud(TtsEngineFactory factory, QObject* parent)
    : ReadAloud(parent), factory_(std::move(factory)) {
  gReadAloud = this;
}

TtsReadAloud::~TtsReadAloud() {
  // A service made later may have taken the pointer over; it then stays.
  if (gReadAloud == this) gReadAloud = nullptr;
  ++generation_;
  speakingKey_.clear();
  if (engine_) {
    // Disconnected before the stop, so that signals it causes do not reach an object being
    // destroyed.
    disconnect(engine_.get(), nullptr, this, nullptr);
    QCoro::Task<> stopping = engine_->stop();  // not awaited: the engine goes with us
    (void)stopping;
  }
}

TtsReadAloud* TtsReadAloud::instance() { return gReadAloud; }

TtsEngine& TtsReadAloud::engine() {
  if (!engine_) {
    engine_ = factory_();
    connect(engine_.get(), &TtsEngine::utteranceDone, this, &TtsReadAloud::onChunkDone);
    connect(engine_.get(), &TtsEngine::interrupted, this, &TtsReadAloud::onInterrupted);
    connect(engine_.get(), &TtsEngine::speechFailed, this, &TtsReadAloud::onEngineFailed);
  }
  return *engine_;
}

QCoro::Task<> TtsReadAloud::speak(QString key, QString text, QString language) {
  QPointer<TtsReadAloud> self(this);
  if (!speakingKey_.isEmpty()) {
    QCoro::Task<> stopping = stop();
    co_await std::move(stopping);
    if (!self) co_return;
  }
  QStringList chunks = speechChunks(speakableText(text));
  // Text with nothing to say, such as a lone code block, still stops the previous speech but
  // reports no failure.
  if (chunks.isEmpty()) co_return;
  const quint64 g = ++generation_;
  speakingKey_ = key;
  chunks_ = std::move(chunks);
  index_ = 0;
  emit changed();
  try {
    QCoro::Task<> preparing = prepare(language);
    co_await std::move(preparing);
    // A stop or another `speak` during the wait has raised `generation_`; going on would speak the
    // old text over the new state.
    if (!self || generation_ != g) co_return;
    QCoro::Task<> starting = engine().speak(chunks_.value(0));
    co_await std::move(starting);
  } catch (const std::exception& error) {
    qCDebug(lcSpeech) << "Lecture à voix haute impossible : " << error.what();
    if (self && generation_ == g) {
      reset();
      setUnavailable();
      emit failed(key);
    }
  } catch (...) {
    qCDebug(lcSpeech) << "Lecture à voix haute impossible : ";
    if (self && generation_ == g) {
      reset();
      setUnavailable();
      emit failed(key);
    }
  }
}

QCoro::Task<> TtsReadAloud::prepare(QString language) {
  if (language_ == language) co_return;
  // Noted before the first wait, so a newer call can be recognised in the loop. If every candidate
  // is refused, speaking still goes ahead with the language the engine has.
  language_ = language;
  QPointer<TtsReadAloud> self(this);
  for (const QString& candidate : ttsLanguageCandidates(language)) {
    // A newer choice of language took over: its candidates rule the engine.
    if (!self || language_ != language) co_return;
    try {
      QCoro::Task<bool> setting = engine().setLanguage(candidate);
      if (co_await std::move(setting)) co_return;
    } catch (...) {
      // a refusal by exception: the next candidate
    }
  }
}

void TtsReadAloud::onChunkDone() {
  if (speakingKey_.isEmpty()) return;
  const quint64 g = generation_;
  // With three chunks the index goes 1, 2, 3, and 3 ends the run.
  ++index_;
  if (index_ >= chunks_.size()) {
    reset();
    return;
  }
  QPointer<TtsReadAloud> self(this);
  // The values are parameters, not captures: parameters are copied into the coroutine's frame,
  // while captures would vanish with the temporary lambda at the first suspension.
  [](QPointer<TtsReadAloud> self, QString chunk, quint64 g) -> QCoro::Task<> {
    try {
      QCoro::Task<> starting = self->engine().speak(chunk);
      co_await std::move(starting);
    } catch (...) {
      // A later chunk that cannot start only ends this run; read-aloud stays on offer.
      if (self && self->generation_ == g) self->reset();
    }
  }(self, chunks_.at(index_), g);
}

void TtsReadAloud::onInterrupted() {
  if (!speakingKey_.isEmpty()) reset();
}

void TtsReadAloud::onEngineFailed() {
  if (speakingKey_.isEmpty()) return;
  const QString key = speakingKey_;
  // Raised so that a `speak` still waiting does not report the same failure again. The key was
  // copied first because `reset` clears it.
  ++generation_;
  reset();
  setUnavailable();
  emit failed(key);
}

QCoro::Task<> TtsReadAloud::probe() {
  QPointer<TtsReadAloud> self(this);
  QCoro::Task<bool> asking = engine().canSpeak();
  const bool speaks = co_await std::move(asking);
  if (self && !speaks) {
    qCDebug(lcSpeech) << "Aucun moteur de synthèse vocale utilisable : lecture à voix haute non proposée";
    setUnavailable();
  }
}

void TtsReadAloud::setUnavailable() {
  if (!available_) return;
  available_ = false;
  emit changed();
}

QCoro::Task<> TtsReadAloud::stop() {
  if (speakingKey_.isEmpty()) co_return;
  ++generation_;
  // Silence is announced before the engine answers; an utterance end arriving meanwhile finds no
  // key and is ignored.
  reset();
  if (!engine_) co_return;
  try {
    QCoro::Task<> stopping = engine_->stop();
    co_await std::move(stopping);
  } catch (...) {
    // stopped or not, we are silent now
  }
}

void TtsReadAloud::reset() {
  const bool hadKey = !speakingKey_.isEmpty();
  speakingKey_.clear();
  chunks_.clear();
  index_ = 0;
  // Emitted last, when all fields are clear, so a slot may start a new text at once.
  if (hadKey) emit changed();
}

}  // namespace tavro

#include "moc_tts_read_aloud.cpp"
