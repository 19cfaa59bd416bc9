#pragma once
// What the sign-in gate shows, from the session it follows: the splash while
// the status is unknown, the signed-out flow, or the per-session scope. The
// scope is keyed by the session's generation: a new generation makes a new
// chat state and disposes the old one; leaving signedIn disposes it too.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <functional>

#include "chat/chat_controller.h"
#include "services/session_controller.h"

namespace tavro {

class AuthGateController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The session followed.
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The page shown.
  Q_PROPERTY(tavro::AuthGateController::Page page READ page NOTIFY pageChanged)
  /// Identifies the page instance ("splash", "signedOut", "signedIn:<generation>"):
  /// changes when the page or, while signed in, the generation changes (the
  /// view is then replaced at once).
  Q_PROPERTY(QString scopeKey READ scopeKey NOTIFY pageChanged)
  /// Signed in as a guest.
  Q_PROPERTY(bool guest READ guest NOTIFY accountChanged)
  /// Onboarding (or its closing tips) is due.
  Q_PROPERTY(bool needsOnboarding READ needsOnboarding NOTIFY accountChanged)
  /// The chat state of the current session, or null.
  Q_PROPERTY(tavro::ChatController* chat READ chat NOTIFY chatChanged)

 public:
  enum class Page { splash, signedOut, signedIn };
  Q_ENUM(Page)

  /// Makes the chat state of a new session.
  using ChatFactory = std::function<ChatController*(bool guest)>;

  explicit AuthGateController(QObject* parent = nullptr);
  ~AuthGateController() override;

  /// The process-wide factory (start-up sets it); without one no chat state is made.
  static void setChatFactory(ChatFactory factory);

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  Page page() const { return page_; }
  QString scopeKey() const;
  bool guest() const { return guest_; }
  bool needsOnboarding() const { return needsOnboarding_; }
  ChatController* chat() const { return chat_; }

  /// A page other than the splash was loaded: the first time in the
  /// process, its first frame on screen is logged ("tavro.startup", debug).
  Q_INVOKABLE void notePageLoaded(QQuickItem* page);

 signals:
  void sessionChanged();
  void pageChanged();
  void accountChanged();
  void chatChanged();

 private:
  void refresh();
  void disposeChat();

  QPointer<SessionController> session_;
  Page page_ = Page::splash;
  qint64 generation_ = 0;
  bool guest_ = false;
  bool needsOnboarding_ = false;
  QPointer<ChatController> chat_;
  qint64 chatGeneration_ = -1;
};

}  // namespace tavro
