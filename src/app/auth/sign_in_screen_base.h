#pragma once
// What the two sign-in screens (the e-mail code and the password) share: the
// session that signs in, the human-check prompt, whether the screen opened
// over a running session, the notice of why the last session ended and the
// service address the human check runs against.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include "auth/turnstile_prompt.h"
#include "services/session_controller.h"

namespace tavro {

class SignInScreenBase : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  /// The session that signs in.
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The human-check dialog's state for the sign-in requests.
  Q_PROPERTY(tavro::TurnstilePrompt* turnstile READ turnstile WRITE setTurnstile NOTIFY turnstileChanged)
  /// Opened over a running session (the account screen): no notice is shown.
  Q_PROPERTY(bool fromGuest READ fromGuest WRITE setFromGuest NOTIFY fromGuestChanged)
  /// Why the last session ended; empty when none or `fromGuest`.
  Q_PROPERTY(QString noticeText READ noticeText NOTIFY noticeTextChanged)

 public:
  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  TurnstilePrompt* turnstile() const { return turnstile_; }
  void setTurnstile(TurnstilePrompt* prompt);
  bool fromGuest() const { return fromGuest_; }
  void setFromGuest(bool fromGuest);
  QString noticeText() const;
  /// The service's base address in use.
  QString baseUrl() const;

 signals:
  void sessionChanged();
  void turnstileChanged();
  void fromGuestChanged();
  void noticeTextChanged();

 protected:
  explicit SignInScreenBase(QObject* parent) : QObject(parent) {}
  /// A new session was set (the last one no longer reaches this screen):
  /// what the screen follows of it.
  virtual void followSession(SessionController* session) { (void)session; }
  /// Solves the human check in the prompt; once the screen is gone, against
  /// the address of the session it had.
  TurnstileSolver solver();

  QPointer<SessionController> session_;
  QPointer<TurnstilePrompt> turnstile_;
  bool fromGuest_ = false;
};

}  // namespace tavro
