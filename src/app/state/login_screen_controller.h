#pragma once
// The state of the password step: the e-mail and password fields, their
// messages (shown only when the form is validated: at each submission and
// after a refusal), the error box and the single sign-in in flight.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include "auth/turnstile_browser.h"
#include "state/session_controller.h"

namespace tavro {

class LoginScreenController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The session that signs in.
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The human-check dialog's state for the sign-in request.
  Q_PROPERTY(tavro::TurnstilePrompt* turnstile READ turnstile WRITE setTurnstile NOTIFY turnstileChanged)
  /// Opened over a running session: the subtitle changes and no notice is shown.
  Q_PROPERTY(bool fromGuest READ fromGuest WRITE setFromGuest NOTIFY fromGuestChanged)
  Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
  /// The password is hidden.
  Q_PROPERTY(bool obscure READ obscure NOTIFY obscureChanged)
  /// The messages under the fields, empty when none.
  Q_PROPERTY(QString emailError READ emailError NOTIFY fieldErrorsShown)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY fieldErrorsShown)
  /// The error box's text, empty when none.
  Q_PROPERTY(QString error READ error NOTIFY errorChanged)
  /// A sign-in is in flight.
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  /// The subtitle under the title.
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY fromGuestChanged)
  /// Why the last session ended; empty when none or `fromGuest`.
  Q_PROPERTY(QString noticeText READ noticeText NOTIFY noticeTextChanged)

 public:
  explicit LoginScreenController(QObject* parent = nullptr);

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  TurnstilePrompt* turnstile() const { return turnstile_; }
  void setTurnstile(TurnstilePrompt* prompt);
  bool fromGuest() const { return fromGuest_; }
  void setFromGuest(bool fromGuest);
  QString email() const { return email_; }
  /// Typing drops the field's message from the service, so the local rules apply again.
  void setEmail(const QString& email);
  QString password() const { return password_; }
  void setPassword(const QString& password);
  bool obscure() const { return obscure_; }
  QString emailError() const { return shownEmailError_; }
  QString passwordError() const { return shownPasswordError_; }
  QString error() const { return error_; }
  bool busy() const { return busy_; }
  QString subtitle() const;
  QString noticeText() const;

  /// Validates and signs in; nothing while one is in flight.
  Q_INVOKABLE void submit();
  Q_INVOKABLE void toggleObscure();

 signals:
  void sessionChanged();
  void turnstileChanged();
  void fromGuestChanged();
  void emailChanged();
  void passwordChanged();
  void obscureChanged();
  void fieldErrorsShown();
  void errorChanged();
  void busyChanged();
  void noticeTextChanged();
  /// The sign-in succeeded (also after the screen went away).
  void signedIn();
  /// The keyboard focus leaves the fields.
  void unfocusRequested();

 private:
  QCoro::Task<> submitTask(QString email, QString password);
  /// Shows the messages of the form's rules; true when both fields pass.
  bool validate();
  void setError(const QString& text);
  void setBusy(bool busy);

  QPointer<SessionController> session_;
  QPointer<TurnstilePrompt> turnstile_;
  bool fromGuest_ = false;
  QString email_;
  QString password_;
  bool obscure_ = true;
  QString error_;
  bool busy_ = false;
  /// The service's messages by field ("email", "password").
  QMap<QString, QString> fieldErrors_;
  QString shownEmailError_;
  QString shownPasswordError_;
};

}  // namespace tavro
