/*
 * Checks the three password fields locally, sends them through the session and sorts a refusal
 * into per-field or general text. The submitting flag is raised before the request and makes
 * submit() ignore further calls until it is lowered. The controller may be destroyed while the
 * request runs, so the code after the wait first checks that it still exists.
 */
#include "settings/change_password_controller.h"

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"

namespace tavro {

namespace {

// Counts code points, not UTF-16 units: an emoji stored as a surrogate pair has size 2 in a
// QString but counts as 1 here.
int passwordLength(const QString& text) { return int(text.toUcs4().size()); }

}  // namespace

ChangePasswordController::ChangePasswordController(QObject* parent) : QObject(parent) {}

void ChangePasswordController::setSession(SessionController* session) {
  if (session_ == session) return;
  session_ = session;
  emit sessionChanged();
}

void ChangePasswordController::setCurrent(const QString& v) {
  if (current_ == v) return;
  current_ = v;
  emit fieldsChanged();
}

void ChangePasswordController::setPassword(const QString& v) {
  if (password_ == v) return;
  password_ = v;
  emit fieldsChanged();
}

void ChangePasswordController::setConfirmation(const QString& v) {
  if (confirmation_ == v) return;
  confirmation_ = v;
  emit fieldsChanged();
}

void ChangePasswordController::submit() {
  if (submitting_) return;
  (void)submitTask();
}

QCoro::Task<> ChangePasswordController::submitTask() {
  const AppLocalizations& l10n = AppLocalizations::of();
  // The three checks all run before any exit, so one attempt shows every local error, and texts
  // from the previous attempt are replaced.
  currentError_ = current_.isEmpty() ? l10n.validationPasswordRequired() : QString();
  passwordError_ = passwordLength(password_) < kMinLength ? l10n.validationPasswordShort() : QString();
  // Compared as typed: a trailing space is a difference.
  confirmationError_ = confirmation_ != password_ ? l10n.passwordsMismatch() : QString();
  generalError_.clear();
  emit errorsChanged();
  // Without a session the attempt ends here, with the old errors cleared and nothing sent.
  if (!currentError_.isEmpty() || !passwordError_.isEmpty() || !confirmationError_.isEmpty() || !session_) co_return;
  QPointer<ChangePasswordController> self(this);
  submitting_ = true;
  emit submittingChanged();
  QCoro::Task<> call = session_->changePassword(current_, password_, confirmation_);
  try {
    co_await std::move(call);
    // No member may be touched before this check, since the dialog can go away during the wait.
    if (!self) co_return;
    submitting_ = false;
    emit submittingChanged();
    NoticeController::instance()->inform(AppLocalizations::of().passwordChanged());
    emit changed();
    co_return;
  } catch (const ApiException& error) {
    if (!self) co_return;
    // Every status is shown here, 401 and 419 included.
    currentError_ = error.fieldError(QStringLiteral("current_password")).value_or(QString());
    passwordError_ = error.fieldError(QStringLiteral("password")).value_or(QString());
    confirmationError_ = error.fieldError(QStringLiteral("password_confirmation")).value_or(QString());
    // The general text is a fallback: it appears only when the refusal named none of the three
    // fields.
    if (currentError_.isEmpty() && passwordError_.isEmpty() && confirmationError_.isEmpty())
      generalError_ = error.message();
    emit errorsChanged();
  }
  submitting_ = false;
  emit submittingChanged();
}

}  // namespace tavro

#include "moc_change_password_controller.cpp"
