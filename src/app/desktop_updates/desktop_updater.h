#pragma once
// The program's side of desktop updates: which mechanism applies to this
// installation, the host's update library over the updater channel, and the
// AppImage that replaces itself.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "appimage_updater.h"
#include "desktop_updater_channel.h"
#include "updates/desktop_updates.h"
#include "util/async.h"

namespace tavro {

enum class DesktopUpdaterKind { none, sparkle, winSparkle, appImage };
QString desktopUpdaterKindName(DesktopUpdaterKind kind);

/// What the kind is decided from.
struct DesktopUpdaterEnvironment {
  QString platform;                       ///< the build's platform
  std::optional<QString> appImage;        ///< APPIMAGE
  std::optional<QString> flatpakId;       ///< FLATPAK_ID
  std::optional<QString> executablePath;  ///< the running program
  static DesktopUpdaterEnvironment current();
};

DesktopUpdaterKind detectDesktopUpdaterKind(const DesktopUpdaterEnvironment& environment);

class DesktopUpdater : public QObject {
  Q_OBJECT

 public:
  static constexpr int kCheckInterval = 21600;

  DesktopUpdater(DesktopUpdaterEnvironment environment, std::unique_ptr<DesktopUpdaterChannel> channel,
                 QString publicKey, QString runningVersion, QObject* parent = nullptr);
  ~DesktopUpdater() override;

  /// The process's updater, over this process's environment and the built-in key.
  static DesktopUpdater& instance();

  DesktopUpdaterKind kind();
  bool supported() { return kind() != DesktopUpdaterKind::none; }
  bool started() const { return started_; }
  std::optional<double> progress() const { return progress_; }

  QCoro::Task<> init(QString feedUrl, std::optional<QString> linuxManifestUrl = std::nullopt);
  QCoro::Task<> checkInBackground();
  /// One install at a time: a call during an install waits for the running one.
  QCoro::Task<> updateNow(AppUpdateInfo info);
  /// The AppImage release to install (from the description, else a manifest).
  QCoro::Task<AppImageRelease> findAppImageRelease(AppUpdateInfo info);

  /// Tests: the relaunch after an AppImage update.
  void setRelaunch(std::function<void(const QString&)> relaunch) { relaunch_ = std::move(relaunch); }

 signals:
  void progressChanged();

 private:
  QCoro::Task<> install(AppUpdateInfo info, SharedOutcome<bool> outcome);
  QCoro::Task<> runInstall(AppUpdateInfo info);
  QCoro::Task<> installAppImage(AppUpdateInfo info);
  void setProgress(std::optional<double> progress);

  DesktopUpdaterEnvironment environment_;
  std::unique_ptr<DesktopUpdaterChannel> channel_;
  QString publicKey_;
  QString runningVersion_;
  std::optional<DesktopUpdaterKind> kind_;
  std::optional<QString> feedUrl_;
  std::optional<QString> manifestUrl_;
  bool started_ = false;
  std::optional<SharedOutcome<bool>> installing_;
  std::optional<double> progress_;
  std::function<void(const QString&)> relaunch_;
  std::chrono::milliseconds firstByte_{30000};
  std::chrono::milliseconds idle_{60000};
};

}  // namespace tavro
