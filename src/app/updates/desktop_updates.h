#pragma once
// The desktop update mechanism as the update routes reach it. The default
// (`UnsupportedDesktopUpdates`) answers that no mechanism applies; the host's
// updater channel and the AppImage path implement it for real.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <optional>
#include <stdexcept>
#include <string>

#include "updates/app_version_check.h"

namespace tavro {

/// A desktop update that failed: "unavailable", "download", "bad_url", or a
/// code of the AppImage updater; the detail may be empty.
class DesktopUpdateException : public std::runtime_error {
 public:
  DesktopUpdateException(QString code, QString detail = {});
  const QString& code() const { return code_; }
  const QString& detail() const { return detail_; }
  /// "DesktopUpdateException(code)" or "DesktopUpdateException(code: detail)".
  QString toString() const;

 private:
  QString code_;
  QString detail_;
};

/// No desktop mechanism for this installation ("updateNow" on kind none).
class DesktopUpdateUnsupported : public std::runtime_error {
 public:
  DesktopUpdateUnsupported();
};

class DesktopUpdates : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~DesktopUpdates() override = default;

  /// Whether any desktop mechanism applies to this installation.
  virtual bool supported() const = 0;
  /// Prepares the mechanism for a feed; never fails for channel errors.
  virtual QCoro::Task<> init(QString feedUrl, std::optional<QString> linuxManifestUrl = std::nullopt) = 0;
  /// A check without the library's progress window; never fails for channel
  /// errors.
  virtual QCoro::Task<> checkInBackground() = 0;
  /// Installs now, one install at a time. Throws `DesktopUpdateException` or
  /// `DesktopUpdateUnsupported`.
  virtual QCoro::Task<> updateNow(AppUpdateInfo info) = 0;
  /// The fraction 0..1 of a running download, or nothing.
  virtual std::optional<double> progress() const = 0;

 signals:
  void progressChanged();
};

}  // namespace tavro
