/*
 * Turns Ctrl+N and Ctrl+comma into app commands by watching key presses through an event filter on
 * the application. A press that matches while the session is ready is dispatched and consumed;
 * other events pass on untouched.
 */
#include "desktop/desktop_shortcuts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include "services/session_controller.h"

namespace tavro {

std::optional<AppCommand> desktopShortcutFor(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  if (autoRepeat) return std::nullopt;
  // Other flags, such as the keypad one, are masked out and do not matter; Ctrl+Shift+N keeps two
  // flags and is refused.
  const Qt::KeyboardModifiers held =
      modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
  if (held != Qt::ControlModifier) return std::nullopt;
  if (key == Qt::Key_N) return AppCommand::newConversation;
  if (key == Qt::Key_Comma) return AppCommand::openSettings;
  return std::nullopt;
}

bool chatReady(const SessionController* session) {
  return session && session->status() == SessionStatus::signedIn && !session->needsOnboarding();
}

DesktopShortcuts::DesktopShortcuts(QObject* parent) : QObject(parent) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

DesktopShortcuts::~DesktopShortcuts() {
  // The application object may already be gone when this one is destroyed.
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void DesktopShortcuts::setSession(SessionController* session) {
  if (session == session_) return;
  session_ = session;
  emit sessionChanged();
}

bool DesktopShortcuts::eventFilter(QObject* watched, QEvent* event) {
  // A key press reaches the window first, then its focused item: the
  // window's delivery is the one answered, so each press counts once.
  if (event->type() != QEvent::KeyPress || !watched->isWindowType()) return false;
  // The cast relies on the KeyPress test above.
  const auto* key = static_cast<QKeyEvent*>(event);
  const std::optional<AppCommand> command = desktopShortcutFor(key->key(), key->modifiers(), key->isAutoRepeat());
  // session_ turns null when the session is destroyed, which chatReady() takes as not ready.
  if (!command || !chatReady(session_)) return false;
  AppCommands::dispatch(*command);
  return true;
}

}  // namespace tavro

#include "moc_desktop_shortcuts.cpp"
