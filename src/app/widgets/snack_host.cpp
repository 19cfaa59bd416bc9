/*
 * Holds one message for the application and tracks the item that shows it. C++ and the QML engine
 * reach the same host through instance(), and show() takes a message only after setBar() has
 * registered a bar that is still alive.
 */
#include "widgets/snack_host.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QQuickItem>

namespace tavro {

namespace {
QPointer<SnackHost> gSnackHost;
}

SnackHost::SnackHost(QObject* parent) : QObject(parent) {
  if (!gSnackHost) gSnackHost = this;
}

SnackHost* SnackHost::instance() {
  if (!gSnackHost) gSnackHost = new SnackHost(qApp);
  return gSnackHost;
}

SnackHost* SnackHost::create(QQmlEngine*, QJSEngine*) {
  SnackHost* host = instance();
  QJSEngine::setObjectOwnership(host, QJSEngine::CppOwnership);
  return host;
}

bool SnackHost::show(const QString& message) {
  if (!present()) return false;
  message_ = message;
  emit messageChanged();
  emit shown(message);
  return true;
}

void SnackHost::hide() {
  if (message_.isEmpty()) return;
  message_.clear();
  emit messageChanged();
}

void SnackHost::setBar(QQuickItem* bar) {
  if (bar == bar_) return;
  if (bar_) disconnect(bar_, nullptr, this, nullptr);
  bar_ = bar;
  if (bar_) {
    // QPointers are cleared before destroyed is emitted, so present() is already false here.
    connect(bar_, &QObject::destroyed, this, [this] {
      hide();
      emit presentChanged();
    });
  }
  emit presentChanged();
}

}  // namespace tavro
