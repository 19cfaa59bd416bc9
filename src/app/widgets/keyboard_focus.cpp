#include "widgets/keyboard_focus.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace tavro {

namespace {

KeyboardFocus* g_keyboardFocus = nullptr;

bool isTextArea(const QQuickItem* item) {
  return item->inherits("QQuickTextEdit") && !item->property("readOnly").toBool();
}

bool isTextField(const QQuickItem* item) {
  return item->inherits("QQuickTextInput") && !item->property("readOnly").toBool();
}

}  // namespace

KeyboardFocus::KeyboardFocus(QObject* parent) : QObject(parent) {}

KeyboardFocus* KeyboardFocus::instance() {
  if (!g_keyboardFocus) g_keyboardFocus = new KeyboardFocus(QCoreApplication::instance());
  return g_keyboardFocus;
}

KeyboardFocus* KeyboardFocus::create(QQmlEngine*, QJSEngine*) {
  KeyboardFocus* focus = instance();
  QJSEngine::setObjectOwnership(focus, QJSEngine::CppOwnership);
  return focus;
}

QQuickItem* KeyboardFocus::fenceOf(QQuickItem* item) {
  for (QQuickItem* at = item; at; at = at->parentItem())
    if (at->property("tabFence").toBool()) return at;
  return nullptr;
}

bool KeyboardFocus::within(QQuickItem* item, QQuickItem* ancestor) {
  return item && ancestor && (item == ancestor || ancestor->isAncestorOf(item));
}

QQuickItem* KeyboardFocus::next(QQuickItem* from, bool forward) {
  QQuickItem* fence = fenceOf(from);
  QQuickItem* next = from->nextItemInFocusChain(forward);
  if (!fence) return next;
  // Every item of the chain is visited at most once.
  for (QQuickItem* start = next; next && !within(next, fence);) {
    next = next->nextItemInFocusChain(forward);
    if (next == start) next = nullptr;
  }
  return next;
}

bool KeyboardFocus::handOn(QQuickItem* from) {
  if (!from || !from->hasActiveFocus()) return false;
  // The ring shows on the neighbour only when the keys brought the focus here.
  const QVariant held = from->property("focusReason");
  const auto reason = held.isValid() ? Qt::FocusReason(held.toInt()) : Qt::OtherFocusReason;
  for (const bool forward : {true, false}) {
    QQuickItem* to = next(from, forward);
    if (to && to != from && !within(to, from)) {
      to->forceActiveFocus(reason);
      return true;
    }
  }
  // Nothing else takes the keyboard: the fence (or the window) keeps it.
  QQuickItem* keeper = fenceOf(from);
  if (!keeper && from->window()) keeper = from->window()->contentItem();
  if (keeper && keeper != from) keeper->forceActiveFocus(reason);
  return true;
}

bool KeyboardFocus::isField(QQuickItem* item) { return item && (isTextArea(item) || isTextField(item)); }

bool KeyboardFocus::holdsTypedText(QQuickItem* item) {
  return isField(item) && !item->property("text").toString().isEmpty();
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event) {
  // A key press reaches the window first, then its focused item: answering
  // the window's delivery makes each press count once.
  if (event->type() != QEvent::KeyPress) return false;
  auto* window = qobject_cast<QQuickWindow*>(watched);
  if (!window) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
  QQuickItem* from = window->activeFocusItem();
  if (!from) return false;
  const bool typing = isTextArea(from);
  const Qt::KeyboardModifiers held = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  // Ctrl+Tab is ours only where it would type a tab; Alt+Tab never is.
  if (held != Qt::NoModifier && !(typing && held == Qt::ControlModifier)) return false;
  if (!typing && !fenceOf(from)) return false;
  const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
  if (QQuickItem* to = next(from, forward)) to->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void installKeyboardFocus(QCoreApplication* app) { app->installEventFilter(KeyboardFocus::instance()); }

}  // namespace tavro

#include "moc_keyboard_focus.cpp"
