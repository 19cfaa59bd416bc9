/*
 * Keeps one picture of the update state and derives the views' flags and wording from it. Results
 * arrive from the version check in runCheck() or from a refused request through
 * onUpdateRequired(); both end in apply(), which stores them and announces the change. The getters
 * compute on demand from status_, lastCheck_ and phase_, so a change to these has to be followed
 * by notify(). Coroutines that touch members after a co_await hold a QPointer and test it first,
 * since the controller may be gone by then.
 */
#include "updates/update_controller.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QQuickWindow>
#include <QTimer>

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/app_update_signals.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "updates/updates_hub.h"
#include "util/preferences.h"
#include "util/clock.h"
#include "util/logging.h"
#include "util/shown_names.h"

namespace tavro {

namespace {

QPointer<UpdateController> gUpdController;

AppLocalizations* updCatalog() {
  L10n* l10n = L10n::instance();
  return l10n ? l10n->l10n() : nullptr;
}

}  // namespace

UpdateController::UpdateController(ClientIdentity identity, std::unique_ptr<PlatformUpdater> updater,
                                   AppUpdateSignals& updateSignals, Preferences& preferences, Fetch fetch, QObject* parent)
    : QObject(parent),
      identity_(std::move(identity)),
      updater_(std::move(updater)),
      signals_(&updateSignals),
      preferences_(preferences),
      fetch_(std::move(fetch)) {
  updateSignals.setIdentity(identity_);
  // Kept in connections_ so that dispose() can cut them while the object itself still lives.
  connections_ << connect(&updateSignals, &AppUpdateSignals::updateRequired, this, &UpdateController::onUpdateRequired);
  connections_ << connect(&updateSignals, &AppUpdateSignals::webBuild, this, &UpdateController::onWebBuild);
  if (DesktopUpdates* desktop = updater_->desktop())
    connect(desktop, &DesktopUpdates::progressChanged, this, &UpdateController::progressChanged);
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, &UpdateController::changed);
}

UpdateController::~UpdateController() { dispose(); }

std::unique_ptr<UpdateController> UpdateController::forApi(ApiClient& api, ClientIdentity identity,
                                                           Preferences& preferences,
                                                           std::shared_ptr<DesktopUpdates> desktop) {
  // Built before the return statement because identity is moved from there.
  auto updater = std::make_unique<PlatformUpdater>(identity.platform(), identity.distribution(), std::move(desktop));
  // The fetch function may outlive the client, so it holds a guarded pointer and tests it at each
  // call.
  QPointer<ApiClient> client = &api;
  // The capture lives in the function object, not in the coroutine's frame, so client is read only
  // before the first suspension. The query is taken by value and stays valid throughout.
  Fetch fetch = [client](QList<std::pair<QString, QString>> query) -> QCoro::Task<Json> {
    QStringList pairs;
    // Keys and values are encoded separately, so a reserved character cannot break the pairs
    // apart: a value 1.2.0+45 is sent as 1.2.0%2B45.
    for (const auto& [key, value] : query)
      pairs << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    const QString path = QStringLiteral("/api/app/version?") + pairs.join(u'&');
    if (!client) throw ApiException::network(QString());
    QCoro::Task<Json> calling = client->callJson("GET", path);
    co_return co_await std::move(calling);
  };
  return std::make_unique<UpdateController>(std::move(identity), std::move(updater), api.updateSignals(), preferences,
                                            std::move(fetch));
}

UpdateController* UpdateController::instance() { return gUpdController; }

// Does not take ownership. Setting the same controller again is silent; a real change, including
// to null, is announced through the hub so that views fetch the instance anew.
void UpdateController::setInstance(UpdateController* controller) {
  if (gUpdController == controller) return;
  gUpdController = controller;
  // Without this the QML engine could claim an object handed to it from C++ and delete it during
  // garbage collection.
  if (controller) QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
  emit UpdatesHub::instance()->controllerChanged();
}

void UpdateController::start() {
  if (started_ || disposed_) return;
  started_ = true;
  // The cast gives null when the application object is not a GUI one; then there is no foreground
  // listener.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connections_ << connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) onResume();
    });
  }
  // The first check waits for the first frame, so it never delays the window.
  QQuickWindow* window = nullptr;
  for (QWindow* top : QGuiApplication::topLevelWindows())
    if ((window = qobject_cast<QQuickWindow*>(top))) break;
  if (window) {
    // The lambda must disconnect a connection that exists only after connect() returns, so the
    // handle sits in shared storage that both can reach. The queued connection brings the call to
    // this object's thread, as frameSwapped can come from the render thread.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(window, &QQuickWindow::frameSwapped, this, [this, once] {
      disconnect(*once);
      QTimer::singleShot(0, this, [this] { (void)check(); });
    }, Qt::QueuedConnection);
  } else {
    // With no Quick window there is no frame to wait for; the check runs on the next turn of the
    // event loop.
    QTimer::singleShot(0, this, [this] { (void)check(); });
  }
}

QCoro::Task<std::optional<UpdateStatus>> UpdateController::check(bool interactive) {
  // Also set when joining a running check, so a silent check becomes interactive if the settings
  // ask before it ends. apply() reads the flag.
  if (interactive) interactive_ = true;
  // A copy of its own: a check that ends at once has already forgotten it.
  SharedOutcome<std::optional<UpdateStatus>> joined;
  if (inFlight_) {
    joined = *inFlight_;
  } else {
    // Stored before the check begins, so a caller arriving meanwhile joins it instead of sending a
    // second request, and checking() is already true when the views are notified.
    inFlight_ = joined;
    notify();
    // Runs on its own; every caller awaits the shared outcome.
    [](QPointer<UpdateController> self, SharedOutcome<std::optional<UpdateStatus>> outcome) -> QCoro::Task<> {
      QCoro::Task<std::optional<UpdateStatus>> checking = self->runCheck();
      std::optional<UpdateStatus> result = co_await std::move(checking);
      // State is cleared before the outcome is set, so a caller that resumes can start a new
      // check. The outcome is set even when the controller is gone; otherwise its waiters would
      // never resume.
      if (self) {
        self->inFlight_.reset();
        self->interactive_ = false;
        self->notify();
      }
      outcome.setValue(result);
    }(QPointer<UpdateController>(this), joined);
  }
  co_return co_await joined;
}

QCoro::Task<std::optional<UpdateStatus>> UpdateController::runCheck() {
  QPointer<UpdateController> self = this;
  std::optional<Json> reply;
  std::optional<Json> requiredBody;
  try {
    QCoro::Task<Json> fetching = fetch_(identity_.query());
    reply = co_await std::move(fetching);
  } catch (const ApiException& error) {
    // Status 426 is an answer, not a failure: the service refuses this version, and the body says
    // what is required. Other errors are logged and end in no result.
    if (error.statusCode() == 426) {
      requiredBody = error.body();
    } else {
      qCInfo(lcApi).noquote() << "Vérification des mises à jour impossible : " + QString::fromUtf8(error.what());
    }
  } catch (const std::exception& error) {
    qCInfo(lcApi).noquote() << "Vérification des mises à jour impossible : " + QString::fromUtf8(error.what());
  }
  // Nothing of the object may be touched before this test, as it can be destroyed while the
  // request runs.
  if (!self || disposed_) co_return std::nullopt;
  if (reply) {
    // Stamped only when the service answered. After a failed check the old time stays, so
    // onResume() tries again sooner.
    lastCheckTime_ = tavroNow();
    apply(AppVersionCheck::fromJson(*reply, identity_.version()), *reply, true);
    co_return status_;
  }
  if (requiredBody) {
    lastCheckTime_ = tavroNow();
    onUpdateRequired(*requiredBody);
    co_return status_;
  }
  co_return std::nullopt;
}

// Common end of both sources. `body` is the raw reply behind `check`, passed on to the signals
// when an update is required.
void UpdateController::apply(const AppVersionCheck& check, const Json& body, bool fromVersionCheck) {
  lastCheck_ = check;
  if (signals_) {
    if (check.status == UpdateStatus::required) {
      Json required = asMap(body);
      required["code"] = "update_required";
      signals_->setRequired(std::move(required));
    } else if (fromVersionCheck) {
      // Only a version check can lift the required state; a refused request never clears it.
      signals_->setRequired(std::nullopt);
    }
  }
  status_ = check.status;
  // An interactive check presents its offer in the dialog, so the same offer is marked as
  // dismissed for this run and showOffer() does not show it a second time.
  if (interactive_ && status_ == UpdateStatus::available) dismissedThisRun_ = offerKey();
  // A new result clears a finished attempt, but working and downloaded stay: a check during a
  // download must not hide it.
  if (phase_ == Phase::failed || phase_ == Phase::opened) phase_ = Phase::idle;
  (void)updater_->prepare(check.update);
  notify();
}

void UpdateController::onUpdateRequired(const Json& body) {
  if (disposed_) return;
  AppVersionCheck check = AppVersionCheck::updateRequired(body, identity_.version());
  // A refusal may carry less than the last check did, so the gaps are filled from there. If the
  // body has "minimum" but neither "latest" nor an update, the new minimum is kept while the
  // latest version and the update come from the last check, the update now marked required.
  if (!check.update && lastCheck_) {
    AppVersionCheck merged = check;
    merged.platform = lastCheck_->platform;
    merged.distribution = lastCheck_->distribution;
    merged.current = lastCheck_->current;
    if (!field(body, "latest").is_object()) merged.latest = lastCheck_->latest;
    if (!field(body, "minimum").is_object()) merged.minimum = lastCheck_->minimum;
    if (!merged.message) merged.message = lastCheck_->message;
    if (lastCheck_->update) merged.update = lastCheck_->update->copyWith(true);
    check = merged;
  }
  apply(check, body, false);
}

QCoro::Task<UpdateOutcome> UpdateController::update() {
  const std::optional<AppUpdateInfo> target = info();
  // A second call during a running update returns failed but leaves phase_ alone, so the first
  // one's display is undisturbed.
  if (!target || phase_ == Phase::working) co_return UpdateOutcome::failed;
  phase_ = Phase::working;
  notify();
  QPointer<UpdateController> self = this;
  UpdateOutcome outcome = UpdateOutcome::failed;
  try {
    QCoro::Task<UpdateOutcome> running = updater_->run(*target);
    outcome = co_await std::move(running);
  } catch (const std::exception& error) {
    qCInfo(lcDesktop).noquote() << "Mise à jour impossible : " + QString::fromUtf8(error.what());
    outcome = UpdateOutcome::failed;
  }
  if (!self || disposed_) co_return outcome;
  // Once the update is under way elsewhere, the offer has served its purpose and hides for this
  // run. Cancelled and failed leave it open for another try.
  if (outcome == UpdateOutcome::started || outcome == UpdateOutcome::opened) dismissedThisRun_ = offerKey();
  switch (outcome) {
    case UpdateOutcome::downloaded: phase_ = Phase::downloaded; break;
    case UpdateOutcome::opened: phase_ = Phase::opened; break;
    case UpdateOutcome::failed: phase_ = Phase::failed; break;
    case UpdateOutcome::started:
    case UpdateOutcome::cancelled: phase_ = Phase::idle; break;
  }
  notify();
  co_return outcome;
}

QCoro::Task<> UpdateController::dismiss() {
  const std::optional<QString> key = offerKey();
  if (!key) co_return;
  // Set before the preference is written, so the offer is already hidden when the views are
  // notified. The stored key keeps it hidden in later runs.
  dismissedThisRun_ = key;
  notify();
  preferences_.setString(QString::fromLatin1(kDismissedKey), *key);
}

QCoro::Task<> UpdateController::completeDownloaded() {
  QCoro::Task<> completing = updater_->completeDownloaded();
  co_await std::move(completing);
}

void UpdateController::onResume() {
  if (disposed_) return;
  // The interval is inclusive: with a last check at 08:00, a return at 13:59 is too early and one
  // at 14:00 checks again. Without any answered check, each return tries.
  if (!lastCheckTime_ || lastCheckTime_->secsTo(tavroNow()) >= std::chrono::seconds(kRecheckInterval).count())
    (void)check();
  if (status_ == UpdateStatus::ok) return;
  QPointer<UpdateController> self = this;
  // Runs detached with the pointer as a parameter, so it is kept in the coroutine's frame. Only a
  // downloaded outcome changes the phase; others are ignored.
  [](QPointer<UpdateController> self, bool required) -> QCoro::Task<> {
    QCoro::Task<std::optional<UpdateOutcome>> resuming = self->updater_->resume(required);
    const std::optional<UpdateOutcome> outcome = co_await std::move(resuming);
    if (self && !self->disposed_ && outcome == UpdateOutcome::downloaded) {
      self->phase_ = Phase::downloaded;
      self->notify();
    }
  }(self, status_ == UpdateStatus::required);
}

// May be called early and again by the destructor; the second call does nothing. Afterwards
// notify() is silent and running coroutines drop their results.
void UpdateController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  for (const QMetaObject::Connection& connection : connections_) disconnect(connection);
  connections_.clear();
  if (gUpdController == this) setInstance(nullptr);
}

void UpdateController::notify() {
  if (!disposed_) emit changed();
}

bool UpdateController::showOffer() const {
  if (status_ != UpdateStatus::available) return false;
  // A running or downloaded update stays visible even if its offer was dismissed, since the user
  // still has to follow or finish it.
  if (phase_ == Phase::working || phase_ == Phase::downloaded) return true;
  const std::optional<QString> key = offerKey();
  if (!key || key == dismissedThisRun_) return false;
  // Compared by key, so a stored dismissal hides that one offer and an offer with another key
  // shows again.
  return preferences_.getString(QString::fromLatin1(kDismissedKey)) != key;
}

std::optional<QString> UpdateController::offerKey() const {
  return lastCheck_ ? lastCheck_->offerKey() : std::nullopt;
}

std::optional<QString> UpdateController::offeredVersion() const {
  if (!lastCheck_) return std::nullopt;
  // The version comes from the service: one that does not read (a part out
  // of range, a text of any length) is not shown, and the offer words
  // itself without it.
  if (lastCheck_->latest && !lastCheck_->latest->version().isEmpty())
    return shownVersion(lastCheck_->latest->version(), lastCheck_->latest->build());
  const std::optional<AppUpdateInfo>& update = lastCheck_->update;
  // Used only when the latest release names no version.
  if (update && update->version && !update->version->isEmpty()) return shownVersion(*update->version, update->build);
  return std::nullopt;
}

// What update() runs and route() decides on. If an update is due but the service described none,
// one is made from the latest release without an address, so a required state still has something
// to act on. With status ok and no update there is nothing.
std::optional<AppUpdateInfo> UpdateController::info() const {
  const bool required = status_ == UpdateStatus::required;
  if (lastCheck_ && lastCheck_->update) return lastCheck_->update->copyWith(required);
  if (status_ == UpdateStatus::ok) return std::nullopt;
  AppUpdateInfo made;
  if (lastCheck_ && lastCheck_->latest) {
    made.version = lastCheck_->latest->version();
    made.build = lastCheck_->latest->build();
    made.notes = lastCheck_->latest->notes();
  }
  made.required = required;
  return made;
}

QString UpdateController::notes() const {
  if (!lastCheck_) return {};
  if (lastCheck_->latest && !lastCheck_->latest->notes().isEmpty()) return shownText(lastCheck_->latest->notes());
  if (lastCheck_->update) return shownText(lastCheck_->update->notes);
  return {};
}

std::optional<QString> UpdateController::message() const {
  if (!lastCheck_ || !lastCheck_->message) return std::nullopt;
  // A message of blanks alone counts as none.
  const QString trimmed = lastCheck_->message->trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

double UpdateController::progress() const {
  const DesktopUpdates* desktop = updater_->desktop();
  const std::optional<double> fraction = desktop ? desktop->progress() : std::nullopt;
  // Clamping keeps a running download apart from the -1.0 that means none: a fraction of -0.2
  // becomes 0.0, and 1.3 becomes 1.0.
  return fraction ? std::clamp(*fraction, 0.0, 1.0) : -1.0;
}

// Empty until a language catalogue exists, as are the other wordings below.
QString UpdateController::requiredBody() const {
  const AppLocalizations* t = updCatalog();
  if (!t) return {};
  switch (route()) {
    case UpdateRoute::reload: return t->updateRequiredBodyWeb();
    case UpdateRoute::download: return t->updateRequiredBodyDownload();
    case UpdateRoute::desktop: return t->updateRequiredBodyDesktop();
    case UpdateRoute::play:
    case UpdateRoute::store: return t->updateRequiredBody();
  }
  return {};
}

QString UpdateController::requiredMessage() const {
  const std::optional<QString> text = message();
  // A service message equal to the built-in text is dropped, so the views do not show the same
  // sentence twice.
  if (!text || *text == requiredBody()) return {};
  return *text;
}

QString UpdateController::offerTitle() const {
  const AppLocalizations* t = updCatalog();
  if (!t) return {};
  return phase_ == Phase::downloaded ? t->updateDownloadedTitle() : t->updateAvailableTitle();
}

QString UpdateController::dialogBody() const {
  const AppLocalizations* t = updCatalog();
  if (!t) return {};
  // Tested before the version, because the reload wording needs none.
  if (route() == UpdateRoute::reload) return t->updateAvailableWebBody();
  const std::optional<QString> version = offeredVersion();
  if (!version) return t->updateAvailableBodyGeneric();
  // Update opens the download page there: nothing is ready to install yet.
  return route() == UpdateRoute::download ? t->updateAvailableBodyDownload(*version) : t->updateAvailableBody(*version);
}

QString UpdateController::offerBody() const {
  const AppLocalizations* t = updCatalog();
  if (!t) return {};
  // The phase goes first: once a download runs or is done, the text tells its state rather than
  // repeating the offer.
  if (phase_ == Phase::downloaded) return t->updateDownloadedBody();
  if (phase_ == Phase::working) return t->updateDownloading();
  return dialogBody();
}

QString UpdateController::mainButtonText() const {
  const AppLocalizations* t = updCatalog();
  if (!t) return {};
  if (phase_ == Phase::downloaded) return t->updateRestart();
  return route() == UpdateRoute::reload ? t->updateReload() : t->updateNow();
}

QString UpdateController::installedVersionLine() const {
  const AppLocalizations* t = updCatalog();
  // A reload shows no version lines, neither here nor in newVersionLine().
  if (!t || route() == UpdateRoute::reload) return {};
  return t->updateInstalledVersion(currentVersion());
}

QString UpdateController::newVersionLine() const {
  const AppLocalizations* t = updCatalog();
  const std::optional<QString> version = offeredVersion();
  if (!t || !version || route() == UpdateRoute::reload) return {};
  return t->updateNewVersion(*version);
}

QString UpdateController::currentVersionLine() const {
  const AppLocalizations* t = updCatalog();
  return t ? t->updateCurrentVersion(currentVersion()) : QString();
}

// The task is dropped, but the coroutine runs on; its outcome reaches the views through phase_.
void UpdateController::startUpdate() { (void)update(); }

void UpdateController::postpone() { (void)dismiss(); }

void UpdateController::finishDownloaded() { (void)completeDownloaded(); }

void UpdateController::checkFromSettings(QObject* asker) { (void)checkForSettings(asker); }

QCoro::Task<> UpdateController::checkForSettings(QPointer<QObject> asker) {
  QPointer<UpdateController> self = this;
  QCoro::Task<std::optional<UpdateStatus>> checking = check(true);
  const std::optional<UpdateStatus> result = co_await std::move(checking);
  // The page that asked may have closed during the check; its answer is then not shown.
  if (!self || !asker) co_return;
  const AppLocalizations* t = updCatalog();
  // No result means the check failed, which must not read as up to date. A required status falls
  // through all branches, as the required state is already announced by apply().
  if (!result) {
    if (t) NoticeController::instance()->inform(t->updateCheckFailed());
  } else if (*result == UpdateStatus::ok) {
    if (t) NoticeController::instance()->inform(t->updateUpToDate());
  } else if (*result == UpdateStatus::available) {
    emit offerDialogRequested();
  }
}

}  // namespace tavro

#include "moc_update_controller.cpp"
