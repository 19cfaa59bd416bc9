/*
 * Works out which client is running and formats that identity for request headers, for a query and
 * for display. `IdentityInputs::current` gathers the facts from the environment, the executable
 * path and the build settings; `detect` turns them into a version and a distribution key. The
 * rules themselves read only their arguments, so given inputs yield the same key on any machine.
 * An unreadable version does not stop detection, as a placeholder takes its place.
 */
#include "api/client_identity.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <exception>
#include <stdexcept>

#include "util/logging.h"

namespace tavro {

namespace {

// Keeps an unset variable apart from one set to an empty text; the distribution rules then treat
// both as absent.
std::optional<QString> env(const char* name) {
  if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
  return qEnvironmentVariable(name);
}

std::optional<QString> executable() {
  // Qt can give the application path only once the application object exists.
  if (!QCoreApplication::instance()) return std::nullopt;
  const QString path = QCoreApplication::applicationFilePath();
  if (path.isEmpty()) return std::nullopt;
  // Links are resolved because the Linux rule looks at where the program really lies. The
  // canonical path is empty when the file cannot be found, and then the plain path serves.
  const QString resolved = QFileInfo(path).canonicalFilePath();
  return resolved.isEmpty() ? path : resolved;
}

bool isDistributionKey(const QString& key) {
  static const QStringList keys = {QStringLiteral("store"),  QStringLiteral("direct"),   QStringLiteral("mas"),
                                   QStringLiteral("msix"),   QStringLiteral("appimage"), QStringLiteral("deb"),
                                   QStringLiteral("flatpak")};
  return keys.contains(key);
}

}  // namespace

IdentityInputs IdentityInputs::current(const BuildSettings& build) {
  IdentityInputs in;
  in.platform = ClientIdentity::currentPlatform();
  in.appImage = env("APPIMAGE");
  in.flatpakId = env("FLATPAK_ID");
  in.executablePath = executable();
  in.build = build;
  in.packageInfo = [build] {
    // Caught in `detect`, which falls back to its placeholder version.
    if (build.version.isEmpty()) throw std::runtime_error("no version in the package information");
    return std::make_pair(build.version, build.buildNumber);
  };
  return in;
}

ClientIdentity::ClientIdentity(QString platform, QString version, QString distribution)
    : platform_(std::move(platform)), version_(std::move(version)), distribution_(std::move(distribution)) {}

QString ClientIdentity::currentPlatform() {
#if defined(Q_OS_WIN)
  return QStringLiteral("windows");
#elif defined(Q_OS_IOS)
  return QStringLiteral("ios");
#elif defined(Q_OS_MACOS)
  return QStringLiteral("macos");
#elif defined(Q_OS_ANDROID)
  return QStringLiteral("android");
#elif defined(Q_OS_WASM)
  return QStringLiteral("web");
#else
  return QStringLiteral("linux");
#endif
}

QCoro::Task<ClientIdentity> ClientIdentity::detect(IdentityInputs inputs) {
  QString version;
  try {
    if (!inputs.packageInfo) throw std::runtime_error("no package information");
    const auto [number, build] = inputs.packageInfo();
    // "1.2.3" with build "45" becomes "1.2.3+45"; without a build number no plus sign is added.
    version = build.isEmpty() ? number : number + u'+' + build;
  } catch (const std::exception& error) {
    qCDebug(lcApi).noquote() << "Version de l'app illisible :" << error.what();
    version = QStringLiteral("0.0.0+0");
  }
  const QString distribution = resolveDistribution(inputs.appImage, inputs.executablePath, inputs.flatpakId,
                                                   inputs.macAppStore, inputs.platform, inputs.build.distribution);
  co_return ClientIdentity(inputs.platform, version, distribution);
}

// The order matters: signs of the actual package come before the build's override, and the
// override before the platform defaults. A program running as a Flatpak thus reports "flatpak"
// even when built with the override "deb".
QString ClientIdentity::resolveDistribution(const std::optional<QString>& appImage,
                                            const std::optional<QString>& executablePath,
                                            const std::optional<QString>& flatpakId, bool macAppStore,
                                            const QString& platform, const QString& distributionOverride) {
  const QString path = executablePath.value_or(QString());
  QString folded = path;
  // Both slash styles are folded into one, so "C:/Program Files/WindowsApps/x" matches as well.
  // The Linux prefixes below are tested on the unfolded path.
  folded.replace(u'/', u'\\');
  if (platform == u"windows" && folded.toLower().contains(u"\\windowsapps\\")) return QStringLiteral("msix");
  if (platform == u"macos" && macAppStore) return QStringLiteral("mas");
  if (platform == u"linux" && flatpakId && !flatpakId->trimmed().isEmpty()) return QStringLiteral("flatpak");
  if (platform == u"linux" && appImage && !appImage->isEmpty()) return QStringLiteral("appimage");
  const QString override = distributionOverride.trimmed().toLower();
  // Trimmed and lowercased, " DEB " counts as "deb"; an unknown or empty override is ignored and
  // the platform rules decide.
  if (isDistributionKey(override)) return override;
  if (platform == u"ios" || platform == u"android") return QStringLiteral("store");
  if (platform != u"linux") return QStringLiteral("direct");
  // From here on the platform is Linux. "/usr/bin/x" gives "deb", "/home/me/x" gives "appimage",
  // and so does an unknown path.
  if (!executablePath) return QStringLiteral("appimage");
  if (path.startsWith(u"/usr/") || path.startsWith(u"/opt/")) return QStringLiteral("deb");
  return QStringLiteral("appimage");
}

QList<std::pair<QByteArray, QByteArray>> ClientIdentity::headers() const {
  return {{"X-Tavro-Platform", platform_.toUtf8()},
          {"X-Tavro-Version", version_.toUtf8()},
          {"X-Tavro-Distribution", distribution_.toUtf8()}};
}

QList<std::pair<QString, QString>> ClientIdentity::query() const {
  return {{QStringLiteral("platform"), platform_},
          {QStringLiteral("version"), version_},
          {QStringLiteral("distribution"), distribution_}};
}

QString ClientIdentity::displayVersion() const {
  if (platform_ == u"web") return version_;
  // Splits at the first plus sign: "1.2.3+" shows as "1.2.3", and a version without one is shown
  // unchanged.
  const qsizetype plus = version_.indexOf(u'+');
  if (plus < 0) return version_;
  const QString head = version_.left(plus);
  const QString build = version_.mid(plus + 1);
  return build.isEmpty() ? head : head + QStringLiteral(" (") + build + u')';
}

}  // namespace tavro
