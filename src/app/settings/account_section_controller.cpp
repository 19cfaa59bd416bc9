#include "settings/account_section_controller.h"

#include <QLocale>

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"
#include "util/format.h"

namespace tavro {

namespace {

int passwordLength(const QString& text) { return int(text.toUcs4().size()); }

}  // namespace

AccountSectionController::AccountSectionController(QObject* parent) : QObject(parent) {
  // The creation date is written in the interface language.
  if (L10n* host = L10n::instance())
    connect(host, &L10n::languageChanged, this, &AccountSectionController::accountChanged);
}

void AccountSectionController::setSession(SessionController* session) {
  if (session_ == session) return;
  disconnect(link_);
  session_ = session;
  if (session_) link_ = connect(session_, &SessionController::userChanged, this, &AccountSectionController::accountChanged);
  emit sessionChanged();
  emit accountChanged();
}

QString AccountSectionController::email() const {
  return session_ && session_->user() ? session_->user()->email() : QString();
}

QString AccountSectionController::memberSince() const {
  if (!session_ || !session_->user() || !session_->user()->createdAt()) return {};
  const QString language = L10n::instance() ? L10n::instance()->language() : QStringLiteral("en");
  const QString date = formatDateSkeleton(session_->user()->createdAt()->toLocalTime(), language, QStringLiteral("yMMMMd"));
  return AppLocalizations::of().accountMemberSince(date);
}

bool AccountSectionController::hasPassword() const {
  return !session_ || !session_->user() || session_->user()->hasPassword();
}

void AccountSectionController::revokeSessions() { (void)revokeSessionsTask(); }

QCoro::Task<bool> AccountSectionController::revokeSessionsTask() {
  if (!session_ || revoking_) co_return false;
  QPointer<AccountSectionController> self(this);
  revoking_ = true;
  emit revokingChanged();
  QCoro::Task<> call = session_->revokeOtherSessions();
  QCoro::Task<bool> reporting = NoticeController::instance()->reportFailure(
      std::move(call), self.data(),
      [](const ApiException& refused) { return AppLocalizations::of().actionFailed(refused.message()); });
  const bool done = co_await std::move(reporting);
  if (done && self) {
    NoticeController::instance()->inform(AppLocalizations::of().sessionsRevoked());
    emit sessionsRevoked();
  }
  if (self) {
    revoking_ = false;
    emit revokingChanged();
  }
  co_return done;
}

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
  currentError_ = current_.isEmpty() ? l10n.validationPasswordRequired() : QString();
  passwordError_ = passwordLength(password_) < kMinLength ? l10n.validationPasswordShort() : QString();
  // Compared as typed: a trailing space is a difference.
  confirmationError_ = confirmation_ != password_ ? l10n.passwordsMismatch() : QString();
  generalError_.clear();
  emit errorsChanged();
  if (!currentError_.isEmpty() || !passwordError_.isEmpty() || !confirmationError_.isEmpty() || !session_) co_return;
  QPointer<ChangePasswordController> self(this);
  submitting_ = true;
  emit submittingChanged();
  QCoro::Task<> call = session_->changePassword(current_, password_, confirmation_);
  try {
    co_await std::move(call);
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
    if (currentError_.isEmpty() && passwordError_.isEmpty() && confirmationError_.isEmpty())
      generalError_ = error.message();
    emit errorsChanged();
  }
  submitting_ = false;
  emit submittingChanged();
}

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
