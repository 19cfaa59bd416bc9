#pragma once
// A text-to-speech engine that records what it is asked and finishes an
// utterance only when the test says so; language choice can be held open.

#include <QSet>
#include <QStringList>
#include <optional>
#include <stdexcept>

#include "speech/tts_engine.h"
#include "util/async.h"

namespace tavro::test {

struct TtsScript {
  QSet<QString> accepted;  ///< tags the engine takes
  QStringList languagesTried;
  QStringList spoken;
  int stops = 0;
  int made = 0;
  bool holdLanguage = false;
  bool failSpeak = false;
  bool cannotSpeak = false;  ///< the engine says it cannot speak on this machine
  std::optional<SharedOutcome<bool>> gate;  ///< the held language choice
};

class FakeTtsEngine final : public TtsEngine {
 public:
  explicit FakeTtsEngine(TtsScript& script) : script_(script) { ++script_.made; }
  QCoro::Task<bool> setLanguage(QString tag) override {
    script_.languagesTried.append(tag);
    if (script_.holdLanguage && !script_.gate) {
      script_.gate.emplace();
      SharedOutcome<bool> gate = *script_.gate;
      co_await gate;
    }
    co_return script_.accepted.contains(tag);
  }
  QCoro::Task<> speak(QString text) override {
    if (script_.failSpeak) throw std::runtime_error("no audio");
    script_.spoken.append(text);
    co_return;
  }
  QCoro::Task<> stop() override {
    ++script_.stops;
    co_return;
  }
  QCoro::Task<bool> canSpeak() override { co_return !script_.cannotSpeak; }
  void finishUtterance() { emit utteranceDone(); }
  void interrupt() { emit interrupted(); }
  void breakDown() { emit speechFailed(); }

 private:
  TtsScript& script_;
};

}  // namespace tavro::test
