#include "widgets/return_clicks_button.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace tavro {

namespace {

bool isReturnKey(const QKeyEvent* key) {
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isPushButton(const QQuickItem* item) {
  return item->inherits("QQuickAbstractButton") && item->isEnabled() && !item->property("checkable").toBool();
}

void sendSpace(QQuickItem* button) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QCoreApplication::sendEvent(button, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QCoreApplication::sendEvent(button, &release);
}

}  // namespace

ReturnClicksButton::ReturnClicksButton(QObject* parent) : QObject(parent) {}

bool ReturnClicksButton::eventFilter(QObject* watched, QEvent* event) {
  // A key press reaches the window first, then its focused item: answering the
  // window's delivery makes each press count once.
  if (event->type() != QEvent::KeyPress) return false;
  auto* window = qobject_cast<QQuickWindow*>(watched);
  if (!window) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!isReturnKey(key)) return false;
  QQuickItem* focused = window->activeFocusItem();
  if (!focused || !isPushButton(focused)) return false;
  if (key->isAutoRepeat()) return true;
  // The button's own handler first (an attached Keys handler): it decides
  // what Return means there.
  QKeyEvent own(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
  own.setAccepted(true);
  QCoreApplication::sendEvent(focused, &own);
  if (!own.isAccepted()) sendSpace(focused);
  return true;
}

void installReturnClicksButton(QCoreApplication* app) {
  app->installEventFilter(new ReturnClicksButton(app));
}

}  // namespace tavro

#include "moc_return_clicks_button.cpp"
