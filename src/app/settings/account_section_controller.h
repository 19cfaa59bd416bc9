#pragma once
// The account page and its two dialogs: the e-mail and creation date, ending
// the account's other sessions, changing the password and deleting the
// account. Passwords stay in these objects and the request: never in a
// diagnostic line or a message.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>
#include "services/session_controller.h"

namespace tavro {


class AccountSectionController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The account's e-mail address, empty when none.
  Q_PROPERTY(QString email READ email NOTIFY accountChanged)
  /// "Member since …" in the interface language; empty without a creation date.
  Q_PROPERTY(QString memberSince READ memberSince NOTIFY accountChanged)
  /// The account signs in with a password (an absent flag counts as yes).
  Q_PROPERTY(bool hasPassword READ hasPassword NOTIFY accountChanged)
  /// Ending the other sessions is under way.
  Q_PROPERTY(bool revoking READ revoking NOTIFY revokingChanged)

 public:
  explicit AccountSectionController(QObject* parent = nullptr);

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  QString email() const;
  QString memberSince() const;
  bool hasPassword() const;
  bool revoking() const { return revoking_; }

  /// After the person confirmed: ends the account's other sessions.
  Q_INVOKABLE void revokeSessions();
  QCoro::Task<bool> revokeSessionsTask();

 signals:
  void sessionChanged();
  void accountChanged();
  void revokingChanged();
  /// The other sessions ended (the devices list reloads).
  void sessionsRevoked();

 private:
  QPointer<SessionController> session_;
  QMetaObject::Connection link_;
  bool revoking_ = false;
};

/// The change-password dialog's form.
class ChangePasswordController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY fieldsChanged)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
  Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY fieldsChanged)
  /// The texts under the three fields and under the form; empty for none.
  Q_PROPERTY(QString currentError READ currentError NOTIFY errorsChanged)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
  Q_PROPERTY(QString confirmationError READ confirmationError NOTIFY errorsChanged)
  Q_PROPERTY(QString generalError READ generalError NOTIFY errorsChanged)
  Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)

 public:
  static constexpr int kMinLength = 8;
  explicit ChangePasswordController(QObject* parent = nullptr);

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  QString current() const { return current_; }
  void setCurrent(const QString& v);
  QString password() const { return password_; }
  void setPassword(const QString& v);
  QString confirmation() const { return confirmation_; }
  void setConfirmation(const QString& v);
  QString currentError() const { return currentError_; }
  QString passwordError() const { return passwordError_; }
  QString confirmationError() const { return confirmationError_; }
  QString generalError() const { return generalError_; }
  bool submitting() const { return submitting_; }

  Q_INVOKABLE void submit();

 signals:
  void sessionChanged();
  void fieldsChanged();
  void errorsChanged();
  void submittingChanged();
  /// The password was changed: the dialog closes.
  void changed();

 private:
  QCoro::Task<> submitTask();

  QPointer<SessionController> session_;
  QString current_, password_, confirmation_;
  QString currentError_, passwordError_, confirmationError_, generalError_;
  bool submitting_ = false;
};

/// The delete-account dialog's form.
class DeleteAccountController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// Setting it fixes `withPassword` for the dialog's life.
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The dialog asks for the password.
  Q_PROPERTY(bool withPassword READ withPassword NOTIFY sessionChanged)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
  Q_PROPERTY(QString error READ error NOTIFY errorChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

 public:
  explicit DeleteAccountController(QObject* parent = nullptr);

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  bool withPassword() const { return withPassword_; }
  QString password() const { return password_; }
  void setPassword(const QString& v);
  QString error() const { return error_; }
  bool busy() const { return busy_; }

  Q_INVOKABLE void submit();

 signals:
  void sessionChanged();
  void passwordChanged();
  void errorChanged();
  void busyChanged();

 private:
  QCoro::Task<> submitTask();

  QPointer<SessionController> session_;
  bool withPassword_ = true;
  bool withPasswordSet_ = false;
  QString password_;
  QString error_;
  bool busy_ = false;
};

}  // namespace tavro
