/*
 * Keeps one message with its optional action for whichever bar is registered, and tells QML
 * through signals. The message, label and action change together before `messageChanged`, so a
 * handler reads a consistent state.
 */
#include "util/snack_host.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QQuickItem>

namespace tavro {

namespace {
// Becomes null when the host is destroyed, so `instance` then makes a new one instead of returning
// a dangling pointer.
QPointer<SnackHost> gSnackHost;
}

SnackHost::SnackHost(QObject* parent) : QObject(parent) {
  if (!gSnackHost) gSnackHost = this;
}

SnackHost* SnackHost::instance() {
  if (!gSnackHost) gSnackHost = new SnackHost(QCoreApplication::instance());
  return gSnackHost;
}

SnackHost* SnackHost::create(QQmlEngine*, QJSEngine*) {
  SnackHost* host = instance();
  // Keeps the QML engine from deleting an object that C++ callers share.
  QJSEngine::setObjectOwnership(host, QJSEngine::CppOwnership);
  return host;
}

bool SnackHost::show(const QString& message) {
  if (!present()) return false;
  message_ = message;
  actionLabel_.clear();
  action_ = nullptr;
  emit messageChanged();
  emit shown(message);
  return true;
}

void SnackHost::hide() {
  if (message_.isEmpty()) return;
  message_.clear();
  actionLabel_.clear();
  action_ = nullptr;
  emit messageChanged();
}

bool SnackHost::showWithAction(const QString& message, const QString& actionLabel, std::function<void()> action) {
  if (!present()) return false;
  message_ = message;
  actionLabel_ = actionLabel;
  action_ = std::move(action);
  emit messageChanged();
  emit shown(message);
  return true;
}

void SnackHost::triggerAction() {
  // Taken out first because `hide` clears `action_`. Running it last lets the action show a
  // message of its own, which `hide` would otherwise wipe.
  std::function<void()> action = std::move(action_);
  hide();
  if (action) action();
}

void SnackHost::setBar(QQuickItem* bar) {
  if (bar == bar_) return;
  // Otherwise the old bar's later destruction would hide a message shown on the new one.
  if (bar_) disconnect(bar_, nullptr, this, nullptr);
  bar_ = bar;
  if (bar_) {
    // QPointers are already cleared when `destroyed` is emitted, so `present` reads false in the
    // handlers.
    connect(bar_, &QObject::destroyed, this, [this] {
      hide();
      emit presentChanged();
    });
  }
  emit presentChanged();
}

}  // namespace tavro

#include "moc_snack_host.cpp"
