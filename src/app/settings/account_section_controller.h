#pragma once
// The account page: the e-mail and creation date and ending the account's
// other sessions. Its two dialogs have their own controllers
// (change_password_controller.h, delete_account_controller.h).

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

}  // namespace tavro
