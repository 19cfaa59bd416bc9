#pragma once
// The account page's delete-account dialog. The password stays in this
// object and the request: never in a diagnostic line or a message.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>
#include "services/session_controller.h"

namespace tavro {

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
