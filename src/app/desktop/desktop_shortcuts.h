#pragma once
// Ctrl+N and Ctrl+, anywhere in the program: a filter on the application's
// key presses that announces an app command while the chat is ready, and
// lets every other key (and these two before the chat is ready) go on to the
// focused field. `DesktopShell.qml` places it at the root.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <optional>

#include "desktop/app_commands.h"
#include "services/session_controller.h"

namespace tavro {


/// The command of a key press: Control alone held (no Alt, Shift or Meta),
/// no auto-repeat, the logical key N or comma.
std::optional<AppCommand> desktopShortcutFor(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);

/// Signed in, onboarding done.
bool chatReady(const SessionController* session);

class DesktopShortcuts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_MOC_INCLUDE("services/session_controller.h")
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)

 public:
  explicit DesktopShortcuts(QObject* parent = nullptr);
  ~DesktopShortcuts() override;

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);

 signals:
  void sessionChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<SessionController> session_;
};

}  // namespace tavro
