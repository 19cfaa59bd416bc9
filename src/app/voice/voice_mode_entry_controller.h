#pragma once
// The composer's entry to voice mode: whether it is offered, and the way in,
// which first silences the composer's dictation and read-aloud.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace tavro {

class VoiceModeEntryController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// Voice mode may be offered (dictation available, the speech services in place).
  Q_PROPERTY(bool available READ available NOTIFY availableChanged)

 public:
  explicit VoiceModeEntryController(QObject* parent = nullptr);
  bool available() const;
  /// Silences the composer's dictation and read-aloud, then asks to open.
  Q_INVOKABLE void open();
  /// Shows why voice mode ended (nothing when it simply ended).
  Q_INVOKABLE void ended(const QString& errorText);

 signals:
  void availableChanged();
  void openRequested();

 private:
  QCoro::Task<> openTask();
};

}  // namespace tavro
