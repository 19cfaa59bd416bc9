/*
 * Feeds the accounts screen from the shared store-build state and runs its per-row operations.
 * When that state signals a change, both lists are refilled from it; nothing here edits them
 * directly. An operation marks its row busy, awaits the shared controller, which updates its
 * accounts and signals, and then clears the mark and tells the outcome. A controller must be set
 * first: without one the lists are empty and operations return at once.
 */
#include "store_builds/store_accounts_controller.h"

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "store_builds/build_views.h"
#include "store_builds/store_build_texts.h"

namespace tavro {

using namespace storebuild;

namespace {
const AppLocalizations& accountsCatalog() { return *L10n::instance()->l10n(); }

NoticeController::Wording refusalWording() {
  return [](const ApiException& refused) { return buildApiErrorText(accountsCatalog(), refused); };
}
}  // namespace

StoreAccountsController::StoreAccountsController(QObject* parent)
    : QObject(parent), apple_(new StoreAccountListModel(this)), google_(new StoreAccountListModel(this)) {}

void StoreAccountsController::setController(StoreBuildController* controller) {
  if (controller_ == controller) return;
  // The old subscription goes first, or a replaced controller would keep refreshing these lists;
  // before the first controller the handle is empty and this does nothing.
  disconnect(changes_);
  controller_ = controller;
  if (controller) changes_ = connect(controller, &StoreBuildController::changed, this, &StoreAccountsController::refresh);
  refresh();
  emit controllerChanged();
}

void StoreAccountsController::refresh() {
  apple_->assign(controller_ ? controller_->accountsOf(StoreKind::apple) : QList<StoreAccount>());
  google_->assign(controller_ ? controller_->accountsOf(StoreKind::google) : QList<StoreAccount>());
}

QString StoreAccountsController::statusText(const QString& statusKey) const {
  // The temporary std::string lasts to the end of this expression, as long as the view needs it. A
  // key that gives no status counts as unchecked.
  const std::optional<AccountStatus> status = fromKey<AccountStatus>(std::string_view(statusKey.toStdString()));
  return accountStatusText(accountsCatalog(), status.value_or(AccountStatus::unchecked));
}

QString StoreAccountsController::statusTone(const QString& statusKey) const {
  const std::optional<AccountStatus> status = fromKey<AccountStatus>(std::string_view(statusKey.toStdString()));
  switch (status.value_or(AccountStatus::unchecked)) {
    case AccountStatus::ok: return QStringLiteral("ok");
    case AccountStatus::invalid: return QStringLiteral("danger");
    case AccountStatus::unchecked: return QStringLiteral("muted");
  }
  return QStringLiteral("muted");
}

QString StoreAccountsController::checkedText(const QDateTime& checkedAt) const {
  if (!checkedAt.isValid()) return {};
  return accountsCatalog().storeBuildAccountChecked(buildDate(accountsCatalog(), checkedAt));
}

QString StoreAccountsController::rowTitle(const QString& label, const QString& kind) const {
  if (!label.isEmpty()) return label;
  return kind == QLatin1String("apple") ? accountsCatalog().storeBuildAppleSection() : accountsCatalog().storeBuildGoogleSection();
}

QString StoreAccountsController::deleteBody(const QString& label) const {
  return accountsCatalog().storeBuildAccountDeleteBody(label);
}

void StoreAccountsController::setBusy(const QString& id, bool busy) {
  // Stops when the set already agrees, so busyChanged goes out only on a real change.
  if (busy == busy_.contains(id)) return;
  if (busy) busy_.insert(id);
  else busy_.remove(id);
  emit busyChanged();
}

void StoreAccountsController::check(const QString& accountId) { checkTask(accountId); }
void StoreAccountsController::remove(const QString& accountId) { removeTask(accountId); }

// The id is taken by value because the coroutine outlives the call that started it. A second
// operation on a busy row is dropped, whichever of the two kinds is running.
QCoro::Task<> StoreAccountsController::checkTask(QString accountId) {
  if (!controller_ || busy_.contains(accountId)) co_return;
  QPointer<StoreAccountsController> self(this);
  setBusy(accountId, true);
  // Carried out of the catch block so that success and refusal pass the same check of `self` and
  // the same busy reset.
  std::optional<ApiException> failure;
  try {
    QCoro::Task<StoreAccount> checking = controller_->checkAccount(accountId);
    co_await std::move(checking);
  } catch (const ApiException& error) {
    failure = error;
  }
  if (!self) co_return;
  setBusy(accountId, false);
  if (failure) NoticeController::instance()->reportRefusal(*failure, refusalWording());
}

QCoro::Task<> StoreAccountsController::removeTask(QString accountId) {
  if (!controller_ || busy_.contains(accountId)) co_return;
  QPointer<StoreAccountsController> self(this);
  setBusy(accountId, true);
  std::optional<ApiException> failure;
  try {
    QCoro::Task<> removing = controller_->deleteAccount(accountId);
    co_await std::move(removing);
  } catch (const ApiException& error) {
    failure = error;
  }
  // The screen may have closed during the await; no member is touched then.
  if (!self) co_return;
  setBusy(accountId, false);
  if (!failure) NoticeController::instance()->inform(accountsCatalog().storeBuildAccountDeleted());
  else NoticeController::instance()->reportRefusal(*failure, refusalWording());
}

}  // namespace tavro

#include "moc_store_accounts_controller.cpp"
