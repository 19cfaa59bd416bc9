#pragma once
// Read-aloud over a speech engine: the text split into chunks spoken one after
// the other, the engine made on first use and prepared per language.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "speech/read_aloud.h"
#include "speech/tts_engine.h"

namespace tavro {

class TtsReadAloud final : public ReadAloud {
  Q_OBJECT
 public:
  /// The engine is made by `factory` on first use.
  explicit TtsReadAloud(TtsEngineFactory factory = makePlatformTtsEngine, QObject* parent = nullptr);
  ~TtsReadAloud() override;
  /// The one made at start-up, or null.
  static TtsReadAloud* instance();

  /// Offered until its engine proved unable to speak here (`probe`, or a
  /// failure to speak).
  bool available() const override { return available_; }
  /// Asks the engine, once, whether it can speak on this machine.
  QCoro::Task<> probe();
  QString speakingKey() const override { return speakingKey_; }
  QCoro::Task<> speak(QString key, QString text, QString language) override;
  QCoro::Task<> stop() override;

 private:
  TtsEngine& engine();
  QCoro::Task<> prepare(QString language);
  void onChunkDone();
  void onInterrupted();
  void onEngineFailed();
  void reset();
  void setUnavailable();

  TtsEngineFactory factory_;
  std::unique_ptr<TtsEngine> engine_;
  QString speakingKey_;
  QStringList chunks_;
  int index_ = 0;
  quint64 generation_ = 0;
  std::optional<QString> language_;
  bool available_ = true;
};

}  // namespace tavro
