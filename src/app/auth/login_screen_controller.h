#pragma once
// The state of the password step: the e-mail and password fields, their
// messages (shown only when the form is validated: at each submission and
// after a refusal), the error box and the single sign-in in flight.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QMap>
#include <QString>

#include "auth/sign_in_screen_base.h"

namespace tavro {

// `session`, `turnstile` (for the sign-in request), `fromGuest` (also: the
// subtitle changes) and `noticeText` come from SignInScreenBase.
class LoginScreenController : public SignInScreenBase {
  Q_OBJECT
  QML_ELEMENT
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

 public:
  explicit LoginScreenController(QObject* parent = nullptr);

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

  /// Validates and signs in; nothing while one is in flight.
  Q_INVOKABLE void submit();
  Q_INVOKABLE void toggleObscure();

 signals:
  void emailChanged();
  void passwordChanged();
  void obscureChanged();
  void fieldErrorsShown();
  void errorChanged();
  void busyChanged();
  /// The sign-in succeeded (also after the screen went away).
  void signedIn();
  /// The keyboard focus leaves the fields.
  void unfocusRequested();

 private:
  void followSession(SessionController* session) override;
  QCoro::Task<> submitTask(QString email, QString password);
  /// Shows the messages of the form's rules; true when both fields pass.
  bool validate();
  void setError(const QString& text);
  void setBusy(bool busy);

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
