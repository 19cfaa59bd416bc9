/*
 * Supplies the account section with the signed-in user's details and signs out the other sessions.
 * The getters read the session afresh on each call, and accountChanged announces that their
 * answers may differ: after a new session, a changed user or a changed interface language.
 * Revoking runs as a task guarded by revoking_, so one runs at a time.
 */
#include "settings/account_section_controller.h"

#include <QLocale>

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"
#include "util/format.h"

namespace tavro {

AccountSectionController::AccountSectionController(QObject* parent) : QObject(parent) {
  // The creation date is written in the interface language.
  if (L10n* host = L10n::instance())
    connect(host, &L10n::languageChanged, this, &AccountSectionController::accountChanged);
}

void AccountSectionController::setSession(SessionController* session) {
  if (session_ == session) return;
  // The old session must stop reporting here before the new one is linked; on the first call link_
  // is empty and this does nothing.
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
  // With no session or no user the answer is true; only a known account without a password gives
  // false.
  return !session_ || !session_->user() || session_->user()->hasPassword();
}

void AccountSectionController::revokeSessions() { (void)revokeSessionsTask(); }

QCoro::Task<bool> AccountSectionController::revokeSessionsTask() {
  if (!session_ || revoking_) co_return false;
  // The controller may be destroyed during the wait, so members are touched afterwards only while
  // this pointer is set.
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
    // revoking_ is still true here, so a directly connected slot that asks for another revocation
    // gets false.
    emit sessionsRevoked();
  }
  // Tested again because a slot of the signal above may have deleted the controller. The reset
  // also runs after a failure, so that the action can be tried again.
  if (self) {
    revoking_ = false;
    emit revokingChanged();
  }
  co_return done;
}

}  // namespace tavro

#include "moc_account_section_controller.cpp"
