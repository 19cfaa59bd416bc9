#pragma once
// The reply's copy button's state (QML element): copies the text, then says
// "Copied" for 2 s after the last successful copy; a failed copy shows the
// snack message and changes nothing. The timer ends with the button.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <chrono>
#include <memory>

#include "util/clock.h"

namespace tavro {

class CopyConfirmation : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The confirmation shows.
  Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)

 public:
  static constexpr std::chrono::seconds kShownFor{2};

  explicit CopyConfirmation(QObject* parent = nullptr);
  ~CopyConfirmation() override;

  bool copied() const { return copied_; }
  /// Puts the text on the clipboard and (re)starts the 2 s confirmation.
  Q_INVOKABLE void copy(const QString& text);

 signals:
  void copiedChanged();

 private:
  void setCopied(bool copied);

  bool copied_ = false;
  std::unique_ptr<Timer> timer_;
};

}  // namespace tavro
