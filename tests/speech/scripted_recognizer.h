#pragma once
// A speech recogniser that answers as the test scripts it and delivers the
// results, statuses and errors the test sends. No microphone involved.

#include <QStringList>
#include <optional>
#include <stdexcept>

#include "speech/speech_dictation.h"

namespace tavro::test {

class ScriptedRecognizer final : public SpeechRecognizer {
 public:
  enum class Init { ready, refused, platformError };
  Init init = Init::ready;
  QStringList localeIds{QStringLiteral("en_US")};
  bool failListen = false;
  int initCalls = 0;
  QStringList listenedWith;
  int stops = 0;
  int cancels = 0;

  QCoro::Task<bool> initialize() override {
    ++initCalls;
    if (init == Init::platformError) throw SpeechPlatformError("recogniser error");
    co_return init == Init::ready;
  }
  QCoro::Task<QStringList> locales() override {
    QStringList ids = localeIds;  // a copy: co_return moves from what it is given
    co_return ids;
  }
  QCoro::Task<> listen(QString localeId) override {
    if (failListen) throw std::runtime_error("busy");
    listenedWith.append(localeId);
    co_return;
  }
  QCoro::Task<> stop() override {
    ++stops;
    co_return;
  }
  QCoro::Task<> cancel() override {
    ++cancels;
    co_return;
  }
  void say(const QString& words, bool final = false) { emit result(words, final); }
  void setStatus(const QString& text) { emit status(text); }
  void fail(bool permanent) { emit error(QStringLiteral("error"), permanent); }
};

}  // namespace tavro::test
