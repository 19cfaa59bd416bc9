#include "settings/delete_account_controller.h"

#include <optional>

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"

namespace tavro {

DeleteAccountController::DeleteAccountController(QObject* parent) : QObject(parent) {}

void DeleteAccountController::setSession(SessionController* session) {
  if (session_ == session) return;
  session_ = session;
  if (session_ && !withPasswordSet_) {
    // Fixed while the dialog is open, whatever happens to the account.
    withPasswordSet_ = true;
    withPassword_ = !session_->user() || session_->user()->hasPassword();
  }
  emit sessionChanged();
}

void DeleteAccountController::setPassword(const QString& v) {
  if (password_ == v) return;
  password_ = v;
  emit passwordChanged();
}

void DeleteAccountController::submit() {
  if (busy_) return;
  (void)submitTask();
}

QCoro::Task<> DeleteAccountController::submitTask() {
  error_.clear();
  emit errorChanged();
  if (withPassword_ && password_.isEmpty()) {
    error_ = AppLocalizations::of().validationPasswordRequired();
    emit errorChanged();
    co_return;
  }
  if (!session_) co_return;
  QPointer<DeleteAccountController> self(this);
  busy_ = true;
  emit busyChanged();
  const std::optional<QString> sending = withPassword_ ? std::optional<QString>(password_) : std::nullopt;
  QCoro::Task<> call = session_->deleteAccount(sending);
  try {
    co_await std::move(call);
    // Stays busy: the end of the session closes the window and this dialog,
    // maybe before this line, so the message goes by the app-wide route.
    NoticeController::instance()->inform(AppLocalizations::of().accountDeleted());
  } catch (const ApiException& error) {
    if (!self) co_return;
    error_ = error.fieldError(QStringLiteral("password")).value_or(error.message());
    busy_ = false;
    emit errorChanged();
    emit busyChanged();
  }
}

}  // namespace tavro

#include "moc_delete_account_controller.cpp"
