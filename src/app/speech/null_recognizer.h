#pragma once
// The recogniser of a desktop that has none.

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "speech/speech_recognizer.h"

namespace tavro {

/// No recogniser on this platform: initialising is refused.
class NullRecognizer final : public SpeechRecognizer {
  Q_OBJECT
 public:
  using SpeechRecognizer::SpeechRecognizer;
  QCoro::Task<bool> initialize() override { co_return false; }
  QCoro::Task<QStringList> locales() override { co_return QStringList(); }
  QCoro::Task<> listen(QString) override { co_return; }
  QCoro::Task<> stop() override { co_return; }
  QCoro::Task<> cancel() override { co_return; }
};

}  // namespace tavro
