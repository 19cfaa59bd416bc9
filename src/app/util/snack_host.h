#pragma once
// The short message at the bottom of the window (QML singleton "SnackHost",
// drawn by SnackBar.qml). A new message replaces the one shown; with no
// SnackBar on screen a message is dropped, as there is nowhere to show it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;
class QQuickItem;

namespace tavro {

class SnackHost : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The meta-object code needs the item whole; this header only names it.
  Q_MOC_INCLUDE(<QQuickItem>)

  /// The message shown, empty when none.
  Q_PROPERTY(QString message READ message NOTIFY messageChanged)
  /// The label of the message's action, empty when it has none; a message
  /// with an action stays until it is dismissed or replaced.
  Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY messageChanged)
  /// Whether a SnackBar is on screen to show messages.
  Q_PROPERTY(bool present READ present NOTIFY presentChanged)

 public:
  // No default argument: the engine must take the instance from create().
  explicit SnackHost(QObject* parent);
  static SnackHost* instance();
  static SnackHost* create(QQmlEngine*, QJSEngine*);

  QString message() const { return message_; }
  bool present() const { return !bar_.isNull(); }
  QString actionLabel() const { return actionLabel_; }

  /// Hides the message shown and shows this one; false when no bar is on screen.
  Q_INVOKABLE bool show(const QString& message);
  Q_INVOKABLE void hide();
  /// A message with an action, which runs once when the person taps it.
  bool showWithAction(const QString& message, const QString& actionLabel, std::function<void()> action);
  /// The person tapped the action: it runs and the message goes.
  Q_INVOKABLE void triggerAction();
  /// The bar that shows the messages (SnackBar.qml registers itself).
  Q_INVOKABLE void setBar(QQuickItem* bar);

 signals:
  void messageChanged();
  void presentChanged();
  /// Every show, also of a text equal to the one shown (restarts its time).
  void shown(const QString& message);

 private:
  QString message_;
  QString actionLabel_;
  std::function<void()> action_;
  QPointer<QQuickItem> bar_;
};

}  // namespace tavro
