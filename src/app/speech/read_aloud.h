#pragma once
// The app-wide read-aloud service: speaks one text at a time under a key of
// the caller's choosing, chunk by chunk, and tells its listeners which key
// is being spoken.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "speech/tts_engine.h"

namespace tavro {

class ReadAloud : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  /// Whether read-aloud may be offered.
  virtual bool available() const = 0;
  /// The key being spoken, empty when silent.
  virtual QString speakingKey() const = 0;
  /// Speaks `text` (Markdown) under `key` in `language`; stops what was spoken.
  /// Completes once the first chunk started, was abandoned or failed.
  virtual QCoro::Task<> speak(QString key, QString text, QString language) = 0;
  /// Stops what is spoken; never throws.
  virtual QCoro::Task<> stop() = 0;

  bool isSpeaking(const QString& key) const { return !key.isEmpty() && speakingKey() == key; }
  /// Stops `key` when it is being spoken, else speaks it.
  QCoro::Task<> toggle(QString key, QString text, QString language);

 signals:
  /// Availability or the key being spoken changed.
  void changed();
  /// Speaking `key` could not start: the machine has no usable speech engine.
  void failed(const QString& key);
};

}  // namespace tavro
