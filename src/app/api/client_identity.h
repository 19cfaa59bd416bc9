#pragma once
// Which client sends a request: platform, version with build, distribution.

#include <qcoro/qcorotask.h>

#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "api/build_settings.h"

namespace tavro {

/// The inputs of identity detection, read from this process by `current()`.
struct IdentityInputs {
  QString platform;                       ///< "windows", "macos", "linux", ...
  std::optional<QString> appImage;        ///< APPIMAGE
  std::optional<QString> flatpakId;       ///< FLATPAK_ID
  std::optional<QString> executablePath;  ///< resolved path of the running program
  bool macAppStore = false;
  /// Gives {version, build number}; throws when the package information cannot be read.
  std::function<std::pair<QString, QString>()> packageInfo;
  BuildSettings build;

  static IdentityInputs current(const BuildSettings& build = BuildSettings::compiled());
};

class ClientIdentity {
 public:
  ClientIdentity() = default;
  ClientIdentity(QString platform, QString version, QString distribution);

  /// The identity of this run.
  static QCoro::Task<ClientIdentity> detect(IdentityInputs inputs = IdentityInputs::current());
  /// The distribution key (first matching rule wins).
  static QString resolveDistribution(const std::optional<QString>& appImage,
                                     const std::optional<QString>& executablePath,
                                     const std::optional<QString>& flatpakId, bool macAppStore, const QString& platform,
                                     const QString& distributionOverride);
  /// This build's operating system.
  static QString currentPlatform();

  const QString& platform() const { return platform_; }
  const QString& version() const { return version_; }
  const QString& distribution() const { return distribution_; }

  /// X-Tavro-Platform, X-Tavro-Version, X-Tavro-Distribution, in this order.
  QList<std::pair<QByteArray, QByteArray>> headers() const;
  /// platform, version, distribution: the query of the version check.
  QList<std::pair<QString, QString>> query() const;
  /// "1.2.3 (45)" for "1.2.3+45".
  QString displayVersion() const;

  friend bool operator==(const ClientIdentity&, const ClientIdentity&) = default;

 private:
  QString platform_;
  QString version_;
  QString distribution_;
};

}  // namespace tavro
