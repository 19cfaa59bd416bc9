#pragma once
// Opens the settings window over the main window (QML singleton
// "SettingsLauncher"): a dialog when the main window is large enough, else a
// page over the whole window. One at a time; it closes itself. It carries
// out what the features ask through SettingsRoute, with the session's chat
// state and session that the session scope gives it.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include "chat/chat_controller.h"
#include "services/session_controller.h"

class QQmlEngine;
class QJSEngine;

namespace tavro {

class SettingsDrafts;

class SettingsLauncher : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_MOC_INCLUDE(<QQuickItem>)
  Q_MOC_INCLUDE("chat/chat_controller.h")
  Q_MOC_INCLUDE("services/session_controller.h")

  /// The settings window shown, or null.
  Q_PROPERTY(QQuickItem* current READ current NOTIFY currentChanged)
  /// The session's chat state, for a window opened through SettingsRoute.
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The session, for a window opened through SettingsRoute.
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)

 public:
  explicit SettingsLauncher(QObject* parent);
  static SettingsLauncher* instance();
  static SettingsLauncher* create(QQmlEngine*, QJSEngine*);

  QQuickItem* current() const { return current_; }
  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  /// What the pages keep of typed text between openings of the window.
  SettingsDrafts* drafts() const { return drafts_; }

  /// Opens the window over the window of `over`, on `section` ("" for none);
  /// the one already open when there is one.
  Q_INVOKABLE QQuickItem* pushSettings(QQuickItem* over, tavro::ChatController* chat,
                                       tavro::SessionController* session, const QString& section = {});
  /// Closes the window shown (and every dialog above it).
  Q_INVOKABLE void close();
  /// A guest asked to sign in: the window closes and the screen it was
  /// opened over shows the sign-in screen.
  Q_INVOKABLE void openAccountScreen();

 signals:
  void currentChanged();
  void chatChanged();
  void sessionChanged();

 private:
  QPointer<QQuickItem> current_;
  QPointer<QQuickItem> over_;
  QPointer<ChatController> chat_;
  QPointer<SessionController> session_;
  /// Typed and not yet saved, kept from one opening of the window to the next.
  SettingsDrafts* drafts_;
};

}  // namespace tavro
