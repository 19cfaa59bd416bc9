#pragma once
// The short message at the bottom of the window (QML singleton "SnackHost",
// drawn by SnackBar.qml). A new message replaces the one shown; with no
// SnackBar on screen a message is dropped, as there is nowhere to show it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class QQuickItem;

namespace tavro {

class SnackHost : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  /// The message shown, empty when none.
  Q_PROPERTY(QString message READ message NOTIFY messageChanged)
  /// Whether a SnackBar is on screen to show messages.
  Q_PROPERTY(bool present READ present NOTIFY presentChanged)

 public:
  // No default argument: the engine must take the instance from create().
  explicit SnackHost(QObject* parent);
  static SnackHost* instance();
  static SnackHost* create(QQmlEngine*, QJSEngine*);

  QString message() const { return message_; }
  bool present() const { return !bar_.isNull(); }

  /// Hides the message shown and shows this one; false when no bar is on screen.
  Q_INVOKABLE bool show(const QString& message);
  Q_INVOKABLE void hide();
  /// The bar that shows the messages (SnackBar.qml registers itself).
  Q_INVOKABLE void setBar(QQuickItem* bar);

 signals:
  void messageChanged();
  void presentChanged();
  /// Every show, also of a text equal to the one shown (restarts its time).
  void shown(const QString& message);

 private:
  QString message_;
  QPointer<QQuickItem> bar_;
};

}  // namespace tavro
