#pragma once
// The one app-wide holder of the program's update state: the version check at
// start, on return to the foreground after six hours and from the settings;
// the sticky update-required state; whether an optional offer shows; and the
// update itself through the platform's route. It shows nothing itself.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "api/client_identity.h"
#include "models/json.h"
#include "updates/app_version_check.h"
#include "updates/platform_updater.h"
#include "util/async.h"

class QQmlEngine;
class QJSEngine;

namespace tavro {

class ApiClient;
class AppUpdateSignals;
class Preferences;

class UpdateController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made at start-up")

 public:
  enum class Phase { idle, working, downloaded, opened, failed };
  Q_ENUM(Phase)
  using Route = UpdateRoute;

  // The views read the state as flags (QML takes capitalised enum keys only).
  Q_PROPERTY(bool required READ isRequired NOTIFY changed)
  Q_PROPERTY(bool working READ isWorking NOTIFY changed)
  Q_PROPERTY(bool downloaded READ isDownloaded NOTIFY changed)
  Q_PROPERTY(bool opened READ isOpened NOTIFY changed)
  Q_PROPERTY(bool failed READ isFailed NOTIFY changed)
  Q_PROPERTY(bool reloadRoute READ isReloadRoute NOTIFY changed)
  Q_PROPERTY(bool desktopRoute READ isDesktopRoute NOTIFY changed)
  Q_PROPERTY(bool downloadRoute READ isDownloadRoute NOTIFY changed)
  Q_PROPERTY(bool checking READ checking NOTIFY changed)
  Q_PROPERTY(bool showOffer READ showOffer NOTIFY changed)
  Q_PROPERTY(QString offeredVersion READ offeredVersionText NOTIFY changed)
  Q_PROPERTY(QString currentVersion READ currentVersion CONSTANT)
  Q_PROPERTY(QString notes READ notes NOTIFY changed)
  /// Below 0: no download runs.
  Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
  // The views' wording, rebuilt with every change and with the language.
  Q_PROPERTY(QString requiredBody READ requiredBody NOTIFY changed)
  Q_PROPERTY(QString requiredMessage READ requiredMessage NOTIFY changed)
  Q_PROPERTY(QString offerTitle READ offerTitle NOTIFY changed)
  Q_PROPERTY(QString offerBody READ offerBody NOTIFY changed)
  Q_PROPERTY(QString dialogBody READ dialogBody NOTIFY changed)
  Q_PROPERTY(QString mainButtonText READ mainButtonText NOTIFY changed)
  Q_PROPERTY(QString installedVersionLine READ installedVersionLine NOTIFY changed)
  Q_PROPERTY(QString newVersionLine READ newVersionLine NOTIFY changed)
  Q_PROPERTY(QString currentVersionLine READ currentVersionLine NOTIFY changed)

  /// Sends the version check with the identity's query; the decoded reply.
  using Fetch = std::function<QCoro::Task<Json>(QList<std::pair<QString, QString>> query)>;

  static constexpr std::chrono::hours kRecheckInterval{6};
  static constexpr const char* kDismissedKey = "tavro.update.dismissed";

  /// Registers with `signals` (identity, update required, web build).
  UpdateController(ClientIdentity identity, std::unique_ptr<PlatformUpdater> updater, AppUpdateSignals& updateSignals,
                   Preferences& preferences, Fetch fetch, QObject* parent = nullptr);
  ~UpdateController() override;

  /// The controller of this program over `api`.
  static std::unique_ptr<UpdateController> forApi(ApiClient& api, ClientIdentity identity, Preferences& preferences,
                                                  std::shared_ptr<DesktopUpdates> desktop = {});

  /// The app-wide controller, or none (views then show nothing of updates).
  static UpdateController* instance();
  static void setInstance(UpdateController* controller);

  /// Once: the foreground listener and a check after the first frame.
  void start();
  /// Joins the check in flight; nothing when the check failed.
  QCoro::Task<std::optional<UpdateStatus>> check(bool interactive = false);
  QCoro::Task<UpdateOutcome> update();
  QCoro::Task<> dismiss();
  QCoro::Task<> completeDownloaded();
  void onResume();
  void dispose();

  UpdateStatus status() const { return status_; }
  bool isRequired() const { return status_ == UpdateStatus::required; }
  bool isWorking() const { return phase_ == Phase::working; }
  bool isDownloaded() const { return phase_ == Phase::downloaded; }
  bool isOpened() const { return phase_ == Phase::opened; }
  bool isFailed() const { return phase_ == Phase::failed; }
  bool isReloadRoute() const { return route() == UpdateRoute::reload; }
  bool isDesktopRoute() const { return route() == UpdateRoute::desktop; }
  bool isDownloadRoute() const { return route() == UpdateRoute::download; }
  Phase phase() const { return phase_; }
  bool checking() const { return inFlight_.has_value(); }
  bool showOffer() const;
  std::optional<QString> offerKey() const;
  std::optional<QString> offeredVersion() const;
  QString offeredVersionText() const { return offeredVersion().value_or(QString()); }
  QString currentVersion() const { return identity_.displayVersion(); }
  std::optional<AppUpdateInfo> info() const;
  UpdateRoute route() const { return updater_->routeFor(info()); }
  const ClientIdentity& identity() const { return identity_; }
  QString notes() const;
  std::optional<QString> message() const;
  double progress() const;
  PlatformUpdater& updater() { return *updater_; }

  QString requiredBody() const;
  QString requiredMessage() const;
  QString offerTitle() const;
  QString offerBody() const;
  QString dialogBody() const;
  QString mainButtonText() const;
  QString installedVersionLine() const;
  QString newVersionLine() const;
  QString currentVersionLine() const;

  // QML entry points.
  Q_INVOKABLE void startUpdate();
  Q_INVOKABLE void postpone();
  Q_INVOKABLE void finishDownloaded();
  /// The settings' check: a snack message, the offer dialog, or nothing when
  /// an update is required; nothing at all once `asker` is gone.
  Q_INVOKABLE void checkFromSettings(QObject* asker);

 signals:
  void changed();
  void progressChanged();
  /// The settings' check found an optional update: the offer dialog opens.
  void offerDialogRequested();

 private:
  QCoro::Task<std::optional<UpdateStatus>> runCheck();
  QCoro::Task<> checkForSettings(QPointer<QObject> asker);
  void apply(const AppVersionCheck& check, const Json& body, bool fromVersionCheck);
  void onUpdateRequired(const Json& body);
  void onWebBuild(const QString& build) { (void)build; }  // no effect on the desktop
  void notify();

  ClientIdentity identity_;
  std::unique_ptr<PlatformUpdater> updater_;
  QPointer<AppUpdateSignals> signals_;
  Preferences& preferences_;
  Fetch fetch_;

  UpdateStatus status_ = UpdateStatus::ok;
  std::optional<AppVersionCheck> lastCheck_;
  Phase phase_ = Phase::idle;
  std::optional<QDateTime> lastCheckTime_;
  std::optional<SharedOutcome<std::optional<UpdateStatus>>> inFlight_;
  std::optional<QString> dismissedThisRun_;
  bool interactive_ = false;
  bool started_ = false;
  bool disposed_ = false;
  QList<QMetaObject::Connection> connections_;
};

}  // namespace tavro
