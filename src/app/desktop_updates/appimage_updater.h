#pragma once
// A Linux AppImage that replaces itself: downloads the new file next to the
// running one, verifies it, moves it into place and starts it once this
// process has ended.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

namespace tavro {

struct AppImageRelease {
  QUrl url;
  std::optional<QString> sha256;     ///< hexadecimal
  std::optional<QString> signature;  ///< Ed25519 over the whole file, Base64
  std::optional<qint64> size;        ///< bytes
  std::optional<QString> version;    ///< the version the package holds, as announced
};

/// Whether `candidate` ("1.5.0+12") is a later version than `running`:
/// dotted numbers compared part by part, then the build number after "+".
bool isNewerVersion(const QString& candidate, const QString& running);

/// Nothing when the total is unknown, else a fraction in 0..1.
using UpdateProgress = std::function<void(std::optional<double>)>;

class AppImageUpdater {
 public:
  static constexpr qint64 kDefaultMaxBytes = 2147483648LL;

  /// `runningVersion`: a release not newer than it is refused (no downgrade to
  /// an older signed package). `maxBytes`: the largest download, whatever
  /// size the release declares.
  AppImageUpdater(QString appimage, QString publicKey, QString runningVersion, qint64 maxBytes = kDefaultMaxBytes);

  /// Download, verify and install; throws DesktopUpdateException.
  QCoro::Task<> update(AppImageRelease release, UpdateProgress progress);
  /// The verified temporary file next to the target.
  QCoro::Task<QString> download(AppImageRelease release, UpdateProgress progress);
  /// Makes the file executable and renames it over the target.
  QCoro::Task<> install(QString file);
  /// The AppImage with every symbolic link resolved (the unresolved path when that fails).
  QString targetPath() const;
  static bool isAllowedUrl(const QUrl& url);

  /// Starts the new file once this process has ended, then exits with 0.
  /// Throws DesktopUpdateException("install") when the shell cannot start.
  void relaunchAndExit(const QString& appimage);
  /// The detached shell that waits for `pid` to end and then runs `appimage`.
  static bool startRelaunch(qint64 pid, const QString& appimage);

  /// Waits for the response's head and between chunks (shortened in tests).
  void setTimeouts(std::chrono::milliseconds firstByte, std::chrono::milliseconds idle) {
    firstByte_ = firstByte;
    idle_ = idle;
  }
  /// Replaces the process exit of relaunchAndExit (tests).
  void setExit(std::function<void()> exitProcess) { exit_ = std::move(exitProcess); }

 private:
  /// Removes the partial downloads beside the target whose process has ended.
  void removeStalePartials() const;
  QString createTemporaryFile() const;
  QCoro::Task<> fetch(AppImageRelease release, QString file, UpdateProgress progress);

  QString appimage_;
  QString publicKey_;
  QString runningVersion_;
  qint64 maxBytes_;
  std::chrono::milliseconds firstByte_{30000};
  std::chrono::milliseconds idle_{60000};
  std::function<void()> exit_;
};

}  // namespace tavro
