#pragma once
// The account page's change-password dialog. Passwords stay in this object
// and the request: never in a diagnostic line or a message.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>
#include "services/session_controller.h"

namespace tavro {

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

}  // namespace tavro
