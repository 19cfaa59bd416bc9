/*
 * Holds the store-build state the screens share: the overview, apps, accounts, checklists and
 * build histories. Requests go through StoreBuildApi; once an answer arrives it is merged into
 * this state, and notify() fills the two list models and emits the signals. Each coroutine keeps a
 * QPointer to the controller and tests it after the await, because the controller can be destroyed
 * meanwhile; a result still reaches the awaiting caller. Changes made on the service are applied
 * here only after it confirms them. load() replaces apps and accounts; the other paths update
 * single entries.
 */
#include "store_builds/store_build_controller.h"

#include "api/api_client.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/session_controller.h"
#include "store_builds/store_build_texts.h"

namespace tavro {

using namespace storebuild;

namespace {

bool isRefusalCode(const std::optional<QString>& code) {
  return code == QLatin1String("account_required") || code == QLatin1String("build_disabled");
}

}  // namespace

// shownGate_ is set through gate(), so the members gate() reads must be declared before it in the
// class. It records the starting gate, so that notify() signals only later changes.
StoreBuildController::StoreBuildController(ApiClient& api, bool guest, QObject* parent)
    : QObject(parent),
      api_(api),
      guest_(guest),
      appsModel_(new BuildAppListModel(this)),
      accountsModel_(new StoreAccountListModel(this)),
      shownGate_(gate()) {
  // The load error's text is worded in the interface language.
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, &StoreBuildController::loadErrorChanged);
}

bool StoreBuildController::needsAccount(const SessionController& session) {
  return session.status() != SessionController::Status::signedIn || session.isGuest();
}

// The order decides. A refusal outranks an overview loaded earlier, and an error shows only while
// there is no overview: a reload that fails with an ordinary error keeps the gate the old overview
// gives. A person not allowed for a reason other than account_required still gets the open gate.
StoreBuildController::BuildGate StoreBuildController::gate() const {
  if (guest_) return BuildGate::guest;
  if (refusal_ == QLatin1String("account_required")) return BuildGate::guest;
  if (refusal_ == QLatin1String("build_disabled")) return BuildGate::disabled;
  if (!overview_) return loadError_ ? BuildGate::error : BuildGate::loading;
  if (!overview_->enabled()) return BuildGate::disabled;
  if (!overview_->allowed() && overview_->reason() == QLatin1String("account_required")) return BuildGate::guest;
  return BuildGate::open;
}

QString StoreBuildController::loadErrorText() const {
  if (!loadError_) return {};
  return buildApiErrorText(AppLocalizations::of(), *loadError_);
}

// No value means none has been stored yet, which callers can tell from an empty checklist.
std::optional<QList<ChecklistItem>> StoreBuildController::checklist(const QString& appId) const {
  const auto it = checklists_.find(appId);
  if (it == checklists_.end()) return std::nullopt;
  return it->second;
}

QList<StoreAccount> StoreBuildController::accountsOf(StoreKind kind) const {
  QList<StoreAccount> out;
  for (const StoreAccount& account : accounts_)
    if (account.kind() == kind) out.append(account);
  return out;
}

qsizetype StoreBuildController::appIndex(const QString& appId) const {
  for (qsizetype i = 0; i < apps_.size(); ++i)
    if (apps_.at(i).id() == appId) return i;
  return -1;
}

std::optional<BuildApp> StoreBuildController::app(const QString& appId) const {
  const qsizetype at = appIndex(appId);
  if (at < 0) return std::nullopt;
  return apps_.at(at);
}

std::optional<BuildApp> StoreBuildController::appForConversation(const std::optional<QString>& conversationId) const {
  // An absent id finds nothing, even when some app has no conversation either.
  if (!conversationId) return std::nullopt;
  for (const BuildApp& app : apps_)
    if (app.conversationId() == conversationId) return app;
  return std::nullopt;
}

std::optional<ApiException> StoreBuildController::checkError(const QString& appId) const {
  const auto it = checkErrors_.find(appId);
  if (it == checkErrors_.end()) return std::nullopt;
  return it->second;
}

std::optional<QList<StoreBuild>> StoreBuildController::history(const QString& appId) const {
  const auto it = histories_.find(appId);
  if (it == histories_.end()) return std::nullopt;
  return it->second;
}

// The models are filled before any signal, so a listener that reads them finds the new rows. The
// gate and the load error signal only when they changed; `changed` goes out every time until
// dispose().
void StoreBuildController::notify() {
  if (disposed_) return;
  appsModel_->assign(apps_);
  accountsModel_->assign(accounts_);
  const BuildGate now = gate();
  if (now != shownGate_) {
    shownGate_ = now;
    emit gateChanged();
  }
  if (loadErrorDirty_) {
    loadErrorDirty_ = false;
    emit loadErrorChanged();
  }
  emit changed();
}

QCoro::Task<> StoreBuildController::load() {
  notify();
  if (guest_) co_return;
  QPointer<StoreBuildController> self(this);
  QCoro::Task<BuildOverview> call = StoreBuildApi(api_).buildOverview();
  try {
    BuildOverview overview = co_await std::move(call);
    if (!self) co_return;
    // Both lists are copied out before the overview is moved from below.
    accounts_ = overview.accounts();
    apps_ = overview.apps();
    overview_ = std::move(overview);
    refusal_.reset();
    loadErrorDirty_ = loadErrorDirty_ || loadError_.has_value();
    loadError_.reset();
  } catch (const ApiException& error) {
    if (!self) co_return;
    loadError_ = error;
    loadErrorDirty_ = true;
    // Only the two refusal codes are remembered for gate(); another failure leaves an earlier
    // refusal standing until a load succeeds.
    if (isRefusalCode(error.code())) refusal_ = error.code();
  } catch (...) {
    if (self) notify();
    throw;
  }
  notify();
}

void StoreBuildController::reload() { load(); }

// A failure here changes nothing on screen. Apps are merged one by one, so an app missing from the
// answer stays, and the account list is left as it is.
QCoro::Task<> StoreBuildController::refreshQuietly() {
  QPointer<StoreBuildController> self(this);
  QCoro::Task<BuildOverview> call = StoreBuildApi(api_).buildOverview();
  std::optional<BuildOverview> overview;
  try {
    overview = co_await std::move(call);
  } catch (...) {
    co_return;
  }
  if (!self || disposed_) co_return;
  overview_ = *overview;
  for (const BuildApp& app : overview->apps()) upsertApp(app);
}

QCoro::Task<> StoreBuildController::loadHistory(QString appId) {
  // One load per app at a time; a second call returns at once without waiting for the first.
  if (historyLoads_.contains(appId)) co_return;
  historyLoads_.insert(appId);
  notify();
  QPointer<StoreBuildController> self(this);
  QCoro::Task<QList<StoreBuild>> call = StoreBuildApi(api_).buildsOf(appId);
  try {
    QList<StoreBuild> builds = co_await std::move(call);
    if (!self) co_return;
    histories_[appId] = std::move(builds);
  } catch (const ApiException&) {
    if (!self) co_return;
    // Adds an empty history only if there is none, so a failed reload keeps the builds already
    // listed.
    histories_.try_emplace(appId);
  } catch (...) {
    if (self) {
      historyLoads_.remove(appId);
      notify();
    }
    throw;
  }
  historyLoads_.remove(appId);
  notify();
}

// Shared by both checklist requests, which differ only in `call`. The earlier error is dropped at
// the start, but the earlier checklist stays until a new one arrives. A failure is rethrown even
// when the controller is gone, so the caller learns of it.
QCoro::Task<QList<ChecklistItem>> StoreBuildController::runCheck(QString appId, CheckCall call) {
  checksInFlight_.insert(appId);
  checkErrors_.erase(appId);
  notify();
  QPointer<StoreBuildController> self(this);
  QCoro::Task<QList<ChecklistItem>> task = call(StoreBuildApi(api_));
  QList<ChecklistItem> checklist;
  try {
    checklist = co_await std::move(task);
  } catch (const ApiException& error) {
    if (self) {
      checkErrors_.insert_or_assign(appId, error);
      checksInFlight_.remove(appId);
      notify();
    }
    throw;
  } catch (...) {
    if (self) {
      checksInFlight_.remove(appId);
      notify();
    }
    throw;
  }
  if (!self) co_return checklist;
  checklists_[appId] = checklist;
  checksInFlight_.remove(appId);
  notify();
  co_return checklist;
}

QCoro::Task<QList<ChecklistItem>> StoreBuildController::check(QString appId) {
  return runCheck(appId, [appId](StoreBuildApi api) { return api.checkBuildApp(appId); });
}

QCoro::Task<QList<ChecklistItem>> StoreBuildController::registerBundleId(QString appId) {
  return runCheck(appId, [appId](StoreBuildApi api) { return api.registerAppleBundleId(appId); });
}

void StoreBuildController::setChecklist(const QString& appId, QList<ChecklistItem> checklist) {
  checklists_[appId] = std::move(checklist);
  notify();
}

QCoro::Task<StoreBuild> StoreBuildController::startBuild(QString appId, std::optional<QString> messageId,
                                                         bool publishApple, bool publishGoogle,
                                                         QList<BuildTarget> targets) {
  QPointer<StoreBuildController> self(this);
  QCoro::Task<StoreBuild> call =
      StoreBuildApi(api_).startBuild(appId, std::move(messageId), publishApple, publishGoogle, std::move(targets));
  StoreBuild build = co_await std::move(call);
  if (!self) co_return build;
  // The answer is entered at once so the new build shows without delay; the refresh then runs
  // unawaited and brings the service's view.
  noteBuild(build, appId);
  refreshQuietly();
  co_return build;
}

// The build's own app id wins over the argument. An unloaded history is not created, since a list
// holding just this build would pass for the full one. In a loaded list [b3, b2], a new b3
// replaces the old in place and b4 goes to the front: [b4, b3, b2].
void StoreBuildController::noteBuild(const StoreBuild& build, const QString& appId) {
  const QString owner = build.appId().value_or(appId);
  if (auto it = histories_.find(owner); it != histories_.end()) {
    QList<StoreBuild>& list = it->second;
    qsizetype at = -1;
    for (qsizetype i = 0; i < list.size(); ++i)
      if (list.at(i).id() == build.id()) {
        at = i;
        break;
      }
    if (at >= 0)
      list[at] = build;
    else
      list.prepend(build);
  }
  if (const qsizetype at = appIndex(owner); at >= 0) {
    const BuildApp& app = apps_.at(at);
    // An older finished build must not displace the latest: with b5 as last build, a finished b3
    // changes only the history, while b5 itself or an active build is taken over. upsertApp
    // notifies, hence the return.
    if (!app.lastBuild() || app.lastBuild()->id() == build.id() || build.active()) {
      upsertApp(app.copyWith({.lastBuild = build}));
      return;
    }
  }
  notify();
}

QCoro::Task<BuildApp> StoreBuildController::saveApp(BuildAppDraft draft, std::optional<QString> appId) {
  QPointer<StoreBuildController> self(this);
  QCoro::Task<BuildApp> call = appId ? StoreBuildApi(api_).updateBuildApp(*appId, draft.toJson())
                                     : StoreBuildApi(api_).createBuildApp(std::move(draft));
  BuildApp app = co_await std::move(call);
  if (self) upsertApp(app);
  co_return app;
}

QCoro::Task<BuildApp> StoreBuildController::uploadIcon(QString appId, BuildUpload icon) {
  QPointer<StoreBuildController> self(this);
  QCoro::Task<BuildApp> call = StoreBuildApi(api_).uploadBuildIcon(appId, std::move(icon));
  BuildApp app = co_await std::move(call);
  if (self) upsertApp(app);
  co_return app;
}

QCoro::Task<BuildKeystore> StoreBuildController::generateKeystore(QString appId, bool replace) {
  QPointer<StoreBuildController> self(this);
  QCoro::Task<BuildKeystore> call = StoreBuildApi(api_).generateBuildKeystore(appId, replace);
  BuildKeystore keystore = co_await std::move(call);
  if (self) setKeystore(appId, keystore);
  co_return keystore;
}

QCoro::Task<BuildKeystore> StoreBuildController::importKeystore(QString appId, QString alias, QString keyPassword,
                                                                BuildUpload key, bool replace,
                                                                QString storePassword) {
  QPointer<StoreBuildController> self(this);
  QCoro::Task<BuildKeystore> call = StoreBuildApi(api_).importBuildKeystore(
      appId, std::move(alias), std::move(keyPassword), std::move(key), replace, std::move(storePassword));
  BuildKeystore keystore = co_await std::move(call);
  if (self) setKeystore(appId, keystore);
  co_return keystore;
}

QCoro::Task<QUrl> StoreBuildController::keystoreDownloadUrl(QString appId) {
  return StoreBuildApi(api_).buildKeystoreDownloadUrl(std::move(appId));
}

QCoro::Task<> StoreBuildController::deleteApp(QString appId) {
  QPointer<StoreBuildController> self(this);
  QCoro::Task<> call = StoreBuildApi(api_).deleteBuildApp(appId);
  // A failure throws out of here, so the app and its cached checklist and history go only after
  // the service deleted it.
  co_await std::move(call);
  if (!self) co_return;
  apps_.removeIf([&](const BuildApp& app) { return app.id() == appId; });
  checklists_.erase(appId);
  histories_.erase(appId);
  notify();
}

QCoro::Task<StoreAccount> StoreBuildController::addAppleAccount(QString issuerId, QString keyId, BuildUpload key) {
  QPointer<StoreBuildController> self(this);
  QCoro::Task<StoreAccount> call =
      StoreBuildApi(api_).addAppleBuildAccount(std::move(issuerId), std::move(keyId), std::move(key));
  StoreAccount account = co_await std::move(call);
  if (self) upsertAccount(account);
  co_return account;
}

QCoro::Task<StoreAccount> StoreBuildController::addGoogleAccount(BuildUpload key) {
  QPointer<StoreBuildController> self(this);
  QCoro::Task<StoreAccount> call = StoreBuildApi(api_).addGoogleBuildAccount(std::move(key));
  StoreAccount account = co_await std::move(call);
  if (self) upsertAccount(account);
  co_return account;
}

QCoro::Task<StoreAccount> StoreBuildController::checkAccount(QString accountId) {
  QPointer<StoreBuildController> self(this);
  QCoro::Task<StoreAccount> call = StoreBuildApi(api_).checkBuildAccount(std::move(accountId));
  StoreAccount account = co_await std::move(call);
  if (self) upsertAccount(account);
  co_return account;
}

QCoro::Task<> StoreBuildController::deleteAccount(QString accountId) {
  QPointer<StoreBuildController> self(this);
  QCoro::Task<> call = StoreBuildApi(api_).deleteBuildAccount(accountId);
  co_await std::move(call);
  if (!self) co_return;
  accounts_.removeIf([&](const StoreAccount& account) { return account.id() == accountId; });
  notify();
}

// Running requests may still finish and store their results, but notify() then touches neither
// models nor signals.
void StoreBuildController::dispose() { disposed_ = true; }

// A known app keeps its place; a new one goes to the front.
void StoreBuildController::upsertApp(const BuildApp& app) {
  if (const qsizetype at = appIndex(app.id()); at >= 0)
    apps_[at] = app;
  else
    apps_.prepend(app);
  notify();
}

// New accounts go to the end, unlike apps, and a known one keeps its position, so rows do not jump
// after a check.
void StoreBuildController::upsertAccount(const StoreAccount& account) {
  qsizetype at = -1;
  for (qsizetype i = 0; i < accounts_.size(); ++i)
    if (accounts_.at(i).id() == account.id()) {
      at = i;
      break;
    }
  if (at >= 0)
    accounts_[at] = account;
  else
    accounts_.append(account);
  notify();
}

void StoreBuildController::setKeystore(const QString& appId, const BuildKeystore& keystore) {
  const qsizetype at = appIndex(appId);
  // The app may have been deleted while the request ran; the keystore still goes back to the
  // caller, only nothing is stored.
  if (at < 0) return;
  upsertApp(apps_.at(at).copyWith({.keystore = keystore}));
}

}  // namespace tavro

#include "moc_store_build_controller.cpp"
