#pragma once
// The link between C++ that asks for a choice and a QML dialog placed in the
// main window: the dialog sets `attached` while it listens, opens on the
// bridge's request signal and answers through the bridge. The window makes the
// dialog on the first request (`dialogWanted`): the dialogs module costs
// start-up time. Without that dialog (tests, tools) nothing is chosen.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QCoroSignal>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <functional>
#include <type_traits>

namespace tavro {

class QmlDialogBridge : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

  /// True while a dialog listens to the requests.
  Q_PROPERTY(bool attached READ attached WRITE setAttached NOTIFY attachedChanged)

 public:
  bool attached() const { return attached_; }
  void setAttached(bool attached);
  /// Has the window make the dialog when there is none yet; whether one listens now.
  bool ensureDialog();

 signals:
  void attachedChanged();
  /// No dialog listens: the window makes one now, if it has one to make.
  void dialogWanted();

 protected:
  explicit QmlDialogBridge(QObject* parent) : QObject(parent) {}

  /// Sends the request (a call emitting the bridge's request signal) and waits
  /// for the bridge's answer signal.
  template <typename Bridge, typename Answer>
  static QCoro::Task<std::decay_t<Answer>> askDialog(Bridge* bridge, std::function<void()> request,
                                                     void (Bridge::*answered)(Answer)) {
    // Queued, so the answer cannot come before this coroutine waits for it.
    QTimer::singleShot(0, bridge, std::move(request));
    auto answer = qCoro(bridge, answered);
    std::decay_t<Answer> chosen = co_await std::move(answer);
    co_return chosen;
  }

 private:
  bool attached_ = false;
};

/// The one instance of a bridge, for QML and C++ alike: the first one made,
/// else one made on first use; views never own it.
template <typename Bridge>
class QmlDialogSingleton {
 public:
  static Bridge* instance() {
    if (!slot()) slot() = new Bridge(qApp);
    return slot();
  }
  static Bridge* create(QQmlEngine*, QJSEngine*) {
    Bridge* bridge = instance();
    QQmlEngine::setObjectOwnership(bridge, QQmlEngine::CppOwnership);
    return bridge;
  }

 protected:
  static void adopt(Bridge* bridge) {
    if (!slot()) slot() = bridge;
  }

 private:
  static QPointer<Bridge>& slot() {
    static QPointer<Bridge> bridge;
    return bridge;
  }
};

}  // namespace tavro
