#pragma once
// Carries out app commands and pending links inside the signed-in part of the
// interface (`AppCommandReceiver.qml`, one per sign-in generation): a new
// conversation with the composer focused, the settings window once at a
// time, a linked prompt put in the composer unsent, a linked conversation
// opened. Nothing happens until the chat is ready (signed in, onboarding
// done); commands arriving before are dropped, links wait in their slots.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include "desktop/app_commands.h"
#include "chat/chat_controller.h"
#include "services/session_controller.h"

namespace tavro {


class AppCommandReceiverController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_MOC_INCLUDE("chat/chat_controller.h")
  Q_MOC_INCLUDE("services/session_controller.h")
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The item the settings window opens over.
  Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

 public:
  explicit AppCommandReceiverController(QObject* parent = nullptr);
  ~AppCommandReceiverController() override;

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  QQuickItem* view() const { return view_; }
  void setView(QQuickItem* view);

  bool chatIsReady() const;

 signals:
  void chatChanged();
  void sessionChanged();
  void viewChanged();
  /// Screens above the first one close (the account screen of the scope).
  void firstScreenRequested();

 private:
  void handle(AppCommand command);
  void scheduleOpening();
  void openPending();
  void openPendingPrompt();
  void openPendingConversation();
  void returnToFirstScreen();

  QPointer<ChatController> chat_;
  QPointer<SessionController> session_;
  QPointer<QQuickItem> view_;
  QPointer<QQuickItem> settings_;
  bool settingsOpen_ = false;
  bool openingScheduled_ = false;
};

}  // namespace tavro
