#pragma once
// Turns an update description into the action that fits this platform and
// installation: the desktop update library, a store page, a download in the
// browser, the store's in-app update on Android, or a reload of the web build.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "updates/app_version_check.h"
#include "updates/desktop_updates.h"
#include "updates/play_updates.h"

namespace tavro {

class UpdateRouteValues : public QObject {
  Q_OBJECT
 public:
  enum class UpdateRoute { play, store, desktop, download, reload };
  Q_ENUM(UpdateRoute)
  enum class UpdateOutcome { started, opened, downloaded, cancelled, failed };
  Q_ENUM(UpdateOutcome)
};
using UpdateRoute = UpdateRouteValues::UpdateRoute;
using UpdateOutcome = UpdateRouteValues::UpdateOutcome;

/// Whether an update address may be opened on `platform`. Web addresses need
/// a host and https; plain http only on the loopback in test builds
/// (`allowLoopbackHttp`).
bool isUpdateUriAllowed(const QUrl& address, const QString& platform);
/// Test builds: lets http on 127.0.0.1 and localhost through.
void setUpdateLoopbackHttpAllowed(bool allowed);

/// The route table.
UpdateRoute updateRouteFor(bool desktopSupported, const QString& distribution, std::optional<UpdateMethod> method,
                           const QString& platform);

class PlatformUpdater {
 public:
  /// Opens an address outside the program; true when it was handed over.
  using Launcher = std::function<QCoro::Task<bool>(QUrl address)>;

  /// `desktop` none: no desktop mechanism. `launcher` none: `urlOpener`.
  /// `play` none: the store's service of this build (`InAppPlayUpdates`).
  PlatformUpdater(QString platform, QString distribution, std::shared_ptr<DesktopUpdates> desktop,
                  Launcher launcher = {}, std::shared_ptr<PlayUpdates> play = nullptr);
  ~PlatformUpdater() { *alive_ = false; }
  PlatformUpdater(const PlatformUpdater&) = delete;
  PlatformUpdater& operator=(const PlatformUpdater&) = delete;

  UpdateRoute routeFor(const std::optional<AppUpdateInfo>& info) const;
  QCoro::Task<UpdateOutcome> run(AppUpdateInfo info);
  /// Starts the desktop mechanism once per feed address; never fails.
  QCoro::Task<> prepare(std::optional<AppUpdateInfo> info);
  /// Android store installations only (nothing elsewhere): a downloaded
  /// update, or a required one in progress restarted.
  QCoro::Task<std::optional<UpdateOutcome>> resume(bool required);
  /// Installs a downloaded store update; never fails.
  QCoro::Task<> completeDownloaded();

  DesktopUpdates* desktop() const { return desktop_.get(); }
  const QString& platform() const { return platform_; }

 private:
  bool desktopSupported() const;
  QCoro::Task<bool> open(std::optional<QUrl> address);
  QCoro::Task<UpdateOutcome> runDesktop(AppUpdateInfo info);
  QCoro::Task<UpdateOutcome> runPlay(AppUpdateInfo info);
  /// The store's app page, its web page, then the update's own address.
  QCoro::Task<UpdateOutcome> openStoreFallback(std::optional<QUrl> address);

  QString platform_;
  QString distribution_;
  std::shared_ptr<DesktopUpdates> desktop_;
  Launcher launcher_;
  std::shared_ptr<PlayUpdates> play_;
  std::optional<QString> preparedFeed_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavro
