/*
 * Carries out application commands and opens links that arrive from outside the chat. Commands are
 * handled at once, or dropped while the chat is not ready. Links wait in their slots: a new link,
 * or a change of chat or session, calls scheduleOpening(), which queues openPending() once the
 * chat is ready. Both paths go through returnToFirstScreen() before they show something new.
 */
#include "desktop/app_command_receiver_controller.h"

#include <QQuickWindow>

#include "chat/chat_controller.h"
#include "chat/composer_state.h"
#include "chat/conversation_opener.h"
#include "desktop/conversation_links.h"
#include "desktop/prompt_links.h"
#include "desktop/desktop_shortcuts.h"
#include "services/session_controller.h"
#include "settings/settings_launcher.h"

namespace tavro {

AppCommandReceiverController::AppCommandReceiverController(QObject* parent) : QObject(parent) {
  connect(AppCommands::instance(), &AppCommands::command, this, &AppCommandReceiverController::handle);
  connect(PromptLinks::instance(), &PendingLinkSlot::pendingChanged, this,
          &AppCommandReceiverController::scheduleOpening);
  connect(ConversationLinks::instance(), &PendingLinkSlot::pendingChanged, this,
          &AppCommandReceiverController::scheduleOpening);
  connect(SettingsLauncher::instance(), &SettingsLauncher::currentChanged, this, [this] {
    // However the window closed.
    if (settingsOpen_ && SettingsLauncher::instance()->current() != settings_) {
      settingsOpen_ = false;
      settings_ = nullptr;
    }
  });
}

// The connections end with this object; pending links stay in their slots.
AppCommandReceiverController::~AppCommandReceiverController() = default;

void AppCommandReceiverController::setChat(ChatController* chat) {
  if (chat == chat_) return;
  chat_ = chat;
  emit chatChanged();
  scheduleOpening();
}

void AppCommandReceiverController::setSession(SessionController* session) {
  if (session == session_) return;
  // The old session's signals would otherwise keep scheduling openings after it was replaced.
  if (session_) disconnect(session_, nullptr, this, nullptr);
  session_ = session;
  if (session_) {
    connect(session_, &SessionController::statusChanged, this, &AppCommandReceiverController::scheduleOpening);
    connect(session_, &SessionController::needsOnboardingChanged, this,
            &AppCommandReceiverController::scheduleOpening);
  }
  emit sessionChanged();
  scheduleOpening();
}

void AppCommandReceiverController::setView(QQuickItem* view) {
  if (view == view_) return;
  view_ = view;
  emit viewChanged();
}

bool AppCommandReceiverController::chatIsReady() const { return chat_ && chatReady(session_); }

void AppCommandReceiverController::scheduleOpening() {
  // One queued call serves both slots, so further requests are ignored until it runs. Returning
  // while the chat is not ready loses nothing: the link stays pending, and setChat(), setSession()
  // and the session's signals try again.
  if (openingScheduled_ || !chatIsReady()) return;
  if (!PromptLinks::instance()->pending() && !ConversationLinks::instance()->pending()) return;
  openingScheduled_ = true;
  // After the current event, once the screens that changed with it are made.
  QMetaObject::invokeMethod(this, &AppCommandReceiverController::openPending, Qt::QueuedConnection);
}

void AppCommandReceiverController::openPending() {
  // Cleared before the links are opened, so one that arrives during the opening can queue another
  // run.
  openingScheduled_ = false;
  // A prompt first: the linked conversation is what stays on screen.
  openPendingPrompt();
  openPendingConversation();
}

void AppCommandReceiverController::openPendingPrompt() {
  // Readiness is checked again because the call was queued and the session or chat may have
  // changed since. If it has, the link is not taken and keeps waiting.
  if (!chatIsReady() || !PromptLinks::instance()->pending()) return;
  // An empty prompt still starts a new conversation and focuses the composer, but leaves the
  // composer's text alone.
  const QString prompt = PromptLinks::instance()->take().value_or(QString());
  returnToFirstScreen();
  chat_->opener()->newConversation();
  // Never sent: the person reads it and sends it themselves. A draft they
  // had typed stays one undo away.
  if (!prompt.isEmpty()) chat_->composer()->replaceText(prompt);
  chat_->requestComposerFocus();
}

void AppCommandReceiverController::openPendingConversation() {
  if (!chatIsReady() || !ConversationLinks::instance()->pending()) return;
  const QString id = ConversationLinks::instance()->take().value_or(QString());
  returnToFirstScreen();
  chat_->opener()->open(id);
}

void AppCommandReceiverController::handle(AppCommand command) {
  // Unlike a link, a command is not kept for later.
  if (!chatIsReady()) return;
  switch (command) {
    case AppCommand::newConversation:
      returnToFirstScreen();
      chat_->opener()->newConversation();
      chat_->requestComposerFocus();
      break;
    case AppCommand::openSettings: {
      // Has to precede returnToFirstScreen(), which would close the settings already on screen.
      if (settingsOpen_) return;
      returnToFirstScreen();
      QQuickItem* opened = SettingsLauncher::instance()->pushSettings(view_, chat_, session_, QString());
      settings_ = opened;
      // When pushSettings() returns null the flag stays false, so the next command tries again.
      settingsOpen_ = opened != nullptr;
      break;
    }
  }
}

// Clears the way in order: settings first, then open popups, and last the signal that asks for the
// first screen. Without a view or a window the popup step is skipped, but the signal is still
// sent.
void AppCommandReceiverController::returnToFirstScreen() {
  SettingsLauncher::instance()->close();
  // Dialogs, sheets and menus of the window close with the screens.
  if (QQuickWindow* window = view_ ? view_->window() : nullptr) {
    // The search covers all descendants of the content item. QQuickPopup is a private Qt class, so
    // popups are recognised by class name and closed through the meta-object instead of a cast.
    const QList<QObject*> objects = window->contentItem()->findChildren<QObject*>();
    for (QObject* object : objects)
      if (object->inherits("QQuickPopup") && object->property("visible").toBool())
        QMetaObject::invokeMethod(object, "close");
  }
  emit firstScreenRequested();
}

}  // namespace tavro

#include "moc_app_command_receiver_controller.cpp"
