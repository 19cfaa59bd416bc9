/*
 * Picks the dictation service the composer talks to and joins spoken words to the text around the
 * caret.
 */
#include "speech/composer_dictation.h"

#include <QCoreApplication>

#include "speech/speech_dictation.h"

namespace tavro {

namespace {

// Stands in when there is no speech service, so callers need no null check: starting ends at once
// as unavailable.
class UnavailableComposerDictation final : public ComposerDictation {
 public:
  using ComposerDictation::ComposerDictation;
  bool available() const override { return false; }
  bool listening() const override { return false; }
  QCoro::Task<DictationOutcome> start(QString, Words) override { co_return DictationOutcome::unavailable; }
  QCoro::Task<> stop() override { co_return; }
  void cancel() override {}
};

}  // namespace

ComposerDictation* ComposerDictation::shared() {
  if (SpeechDictation* speech = SpeechDictation::instance()) return speech;
  // Created on first need and owned by the application object. The real service is looked up first
  // at each call.
  static auto* service = new UnavailableComposerDictation(QCoreApplication::instance());
  return service;
}

// "Hello", " big " and "world" give "Hello big world" with the caret at 9, before the added space.
// Blank words add nothing, and the caret stays at the prefix's end.
DictationSplice spliceDictation(const QString& prefix, const QString& words, const QString& suffix) {
  const QString said = words.trimmed();
  const bool before = !said.isEmpty() && !prefix.isEmpty() && !prefix.back().isSpace();
  const bool after = !said.isEmpty() && !suffix.isEmpty() && !suffix.front().isSpace();
  QString head = prefix;
  if (before) head += QLatin1Char(' ');
  head += said;
  const int caret = int(head.size());
  if (after) head += QLatin1Char(' ');
  return {head + suffix, caret};
}

}  // namespace tavro

#include "moc_composer_dictation.cpp"
