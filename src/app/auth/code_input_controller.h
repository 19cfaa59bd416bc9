#pragma once
// The six-digit code field: the text of its hidden input, kept to digits and
// cut to six, and the report of a complete code, once: the same code is not
// reported twice in a row unless the text became shorter in between. The
// screen that owns it clears it, fills it and follows `completed`.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QSizeF>
#include <QString>

namespace tavro {

class CodeInputController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by the screen that shows the code field")
  /// The digits typed, pasted or written so far (at most `length`).
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  /// The number of cells.
  Q_PROPERTY(int length READ length CONSTANT)
  /// Typing is accepted and a complete code reported.
  Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
  /// The cell where the next digit goes (the last one once full).
  Q_PROPERTY(int activeIndex READ activeIndex NOTIFY textChanged)

 public:
  static constexpr int kLength = 6;

  explicit CodeInputController(QObject* parent = nullptr);

  QString text() const { return text_; }
  /// Keeps the digits of `text` (ASCII), the first six; emits `textChanged`
  /// whenever the input differed from what is kept, so the field shows it.
  void setText(const QString& text);
  int length() const { return kLength; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  int activeIndex() const;

  Q_INVOKABLE void clear() { setText(QString()); }
  /// The size of one cell for the available width: (width − 48) / 6 held
  /// between 36 and 58, and 1.18 times that held between 48 and 64.
  Q_INVOKABLE static QSizeF cellSize(qreal availableWidth);

 signals:
  void textChanged();
  void enabledChanged();
  /// A complete code, reported once.
  void completed(const QString& code);

 private:
  QString text_;
  QString lastReported_;
  bool enabled_ = true;
};

}  // namespace tavro
