/*
 * Turns the followed session's state into a page, account flags and a chat object that lives as
 * long as one signed-in generation. setSession subscribes to the session, and its changed and
 * destroyed signals both lead to refresh, which recomputes the state and emits only for what
 * differs. The chat comes from a factory shared by the whole process, which has to be set before a
 * session signs in, else that generation stays without a chat.
 */
#include "auth/auth_gate_controller.h"

#include <QJSEngine>
#include <QQuickWindow>

#include "util/logging.h"

namespace tavro {

namespace {

AuthGateController::ChatFactory& chatFactory() {
  static AuthGateController::ChatFactory factory;
  return factory;
}

ChatController* makeChat(bool guest) {
  const auto& factory = chatFactory();
  ChatController* chat = factory ? factory(guest) : nullptr;
  // The gate deletes it (later, once views of the old scope are gone), never QML.
  if (chat) QJSEngine::setObjectOwnership(chat, QJSEngine::CppOwnership);
  return chat;
}

AuthGateController::Page pageOf(const SessionController* session) {
  // No session counts as unknown, which gives the splash.
  switch (session ? session->status() : SessionStatus::unknown) {
    case SessionStatus::unknown: break;
    case SessionStatus::signedOut: return AuthGateController::Page::signedOut;
    case SessionStatus::signedIn: return AuthGateController::Page::signedIn;
  }
  return AuthGateController::Page::splash;
}

}  // namespace

AuthGateController::AuthGateController(QObject* parent) : QObject(parent) {}

AuthGateController::~AuthGateController() { disposeChat(); }

void AuthGateController::setChatFactory(ChatFactory factory) { chatFactory() = std::move(factory); }

void AuthGateController::notePageLoaded(QQuickItem* page) {
  static bool noted = false;
  if (noted || !page || !page->window() || !lcStartup().isDebugEnabled()) return;
  noted = true;
  // Taken now, because the scope may have changed by the time the frame is drawn.
  const QString key = scopeKey();
  // Queued: the frame may be signalled on the render thread.
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = connect(
      page->window(), &QQuickWindow::frameSwapped, this,
      [key, connection] {
        QObject::disconnect(*connection);
        qCDebug(lcStartup) << "first page drawn:" << key;
      },
      Qt::QueuedConnection);
}

void AuthGateController::setSession(SessionController* session) {
  if (session == session_) return;
  if (session_) disconnect(session_, nullptr, this, nullptr);
  session_ = session;
  if (session_) {
    connect(session_, &SessionController::changed, this, &AuthGateController::refresh);
    // Emitted once the session's own part is gone: it is not read again.
    connect(session_, &QObject::destroyed, this, [this] {
      session_ = nullptr;
      refresh();
    });
  }
  emit sessionChanged();
  refresh();
}

QString AuthGateController::scopeKey() const {
  switch (page_) {
    case Page::splash: break;
    case Page::signedOut: return QStringLiteral("signedOut");
    case Page::signedIn: return QStringLiteral("signedIn:") + QString::number(generation_);
  }
  return QStringLiteral("splash");
}

void AuthGateController::refresh() {
  const SessionController* session = session_;
  const Page page = pageOf(session);
  const bool signedIn = page == Page::signedIn;
  const qint64 generation = session ? session->generation() : 0;
  const bool guest = signedIn && session->isGuest();
  const bool onboarding = signedIn && !guest && session->needsOnboarding();

  const QString keyBefore = scopeKey();
  const bool accountBefore = guest_ == guest && needsOnboarding_ == onboarding;
  page_ = page;
  generation_ = generation;
  guest_ = guest;
  needsOnboarding_ = onboarding;

  bool chatReplaced = false;
  if (!signedIn) {
    chatReplaced = chat_ != nullptr;
    disposeChat();
    // Needed besides the reset in disposeChat, which returns early without a chat: a generation
    // whose factory made none would otherwise stay marked, and signing in again under the same
    // number would not ask the factory again.
    chatGeneration_ = -1;
  } else if (chatGeneration_ != generation) {
    // A new generation while signed in, say 3 to 4, replaces the chat; a change under the same
    // generation keeps it.
    disposeChat();
    chat_ = makeChat(guest);
    chatGeneration_ = generation;
    if (chat_) chat_->init();  // not awaited
    chatReplaced = chat_ != nullptr;
  }
  // Also runs when the chat was kept, so a changed guest flag reaches it.
  if (chat_) chat_->syncAccount(guest);

  // Emitted last, once page, flags and chat are in place, so that a handler reading several
  // properties sees one consistent state.
  if (keyBefore != scopeKey()) emit pageChanged();
  if (!accountBefore) emit accountChanged();
  if (chatReplaced) emit chatChanged();
}

void AuthGateController::disposeChat() {
  if (!chat_) return;
  ChatController* old = chat_;
  // Cleared before dispose, so that code reached from there already finds no chat here.
  chat_ = nullptr;
  chatGeneration_ = -1;
  old->dispose();
  // Views of the old scope may still read it while they are torn down.
  old->deleteLater();
}

}  // namespace tavro

#include "moc_auth_gate_controller.cpp"
