#include "platform/browser_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QWebEngineUrlScheme>
#include <QtWebEngineQuick/QQuickWebEngineProfile>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include "api/build_settings.h"
#include "models/preview_origins.h"
#include "platform/browser_preview_io.h"
#include "platform/local_network.h"
#include "platform/navigation_policy.h"
#include "platform/preview_document_store.h"
#include "platform/server_preview_request_guard.h"
#include "main/server_config.h"

namespace tavro {

namespace {

bool& prepared() {
  static bool flag = false;
  return flag;
}

BrowserEnvironment*& sharedEnvironment() {
  static BrowserEnvironment* environment = nullptr;
  return environment;
}

QString kindName(BrowserEnvironment::Kind kind) {
  return kind == BrowserEnvironment::Kind::creation ? QStringLiteral("creations") : QStringLiteral("server-previews");
}

constexpr char kEngineSwitches[] = "QTWEBENGINE_CHROMIUM_FLAGS";

/// The engine's switches, after any already set (ours come last and win).
/// The request guard sees neither the new address of a redirect before the
/// engine connects to it nor WebRTC's sockets, so the network layer refuses
/// local hosts itself. WebRTC's UDP goes to addresses without resolving
/// them: it is allowed through a proxy only, and none is ever set.
void addEngineSwitches(const QList<QUrl>& localOrigins) {
  QByteArray switches = qgetenv(kEngineSwitches);
  if (!switches.isEmpty()) switches += ' ';
  switches += "--force-webrtc-ip-handling-policy=disable_non_proxied_udp \"--host-resolver-rules=" +
              localNetworkResolverRules(localOrigins).toLatin1() + '"';
  qputenv(kEngineSwitches, switches);
}

QList<QUrl> localServiceOrigins() {
  const BuildSettings build = BuildSettings::compiled();
  QStringList bases = ServerConfig::configuredMirrors(build);
  bases << ServerConfig::builtInDefault(build) << ServerConfig::normalize(build.defaultBaseUrl).value_or(QString());
  // The libraries that creation pages load, when a local service stands in for them.
  const PreviewOrigins libraries = PreviewOrigins::compiled();
  bases << libraries.moduleCdn << libraries.libraryCdn << libraries.utilityCssCdn << libraries.fontStylesheets
        << libraries.fontFiles;
  QList<QUrl> origins;
  for (const QString& base : std::as_const(bases)) {
    QUrl url(base);
    if (url.host().isEmpty() || !isLocalNetworkHost(url.host())) continue;
    if (url.port() == -1) url.setPort(url.scheme().toLower() == QLatin1String("https") ? 443 : 80);
    origins << url;
  }
  return origins;
}

}  // namespace

void prepareEmbeddedBrowser() { prepareEmbeddedBrowser(localServiceOrigins()); }

void prepareEmbeddedBrowser(const QList<QUrl>& localOrigins) {
  if (prepared()) return;
  addEngineSwitches(localOrigins);
  // A secure scheme with hosts: each page is an origin of its own, where
  // storage works and the page counts as a secure context.
  QWebEngineUrlScheme scheme(kPreviewScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
  QWebEngineUrlScheme::registerScheme(scheme);
  QtWebEngineQuick::initialize();
  sweepStalePreviewFolders(QDir::tempPath());
  prepared() = true;
}

bool embeddedBrowserPrepared() { return prepared(); }

BrowserEnvironment::BrowserEnvironment(QString dataFolder) : dataFolder_(std::move(dataFolder)) {}

void BrowserEnvironment::start(const QString& dataFolder) {
  if (sharedEnvironment()) return;
  sharedEnvironment() = new BrowserEnvironment(dataFolder);
}

BrowserEnvironment* BrowserEnvironment::shared() { return sharedEnvironment(); }

void BrowserEnvironment::release() {
  delete std::exchange(sharedEnvironment(), nullptr);
}

QQuickWebEngineProfile* BrowserEnvironment::profile(Kind kind, bool privateMode) {
  Profile& entry = profiles_[{kind, privateMode}];
  if (entry.profile) return entry.profile;
  const bool first = profiles_.size() == 1;
  entry.profile = new QQuickWebEngineProfile(this);
  if (privateMode) {
    entry.profile->setOffTheRecord(true);
    entry.profile->setHttpCacheType(QQuickWebEngineProfile::MemoryHttpCache);
    entry.profile->setPersistentCookiesPolicy(QQuickWebEngineProfile::NoPersistentCookies);
  } else {
    const QString folder = dataFolder_ + QLatin1Char('/') + kindName(kind);
    entry.profile->setStorageName(kindName(kind));
    entry.profile->setPersistentStoragePath(folder);
    entry.profile->setCachePath(folder + QStringLiteral("/cache"));
  }
  entry.profile->setSpellCheckEnabled(false);
  entry.documents = new PreviewDocumentStore(this);
  entry.profile->installUrlSchemeHandler(kPreviewScheme, entry.documents);
  if (kind == Kind::serverPreview) {
    if (!guard_) guard_ = new ServerPreviewRequestGuard(this);
    entry.profile->setUrlRequestInterceptor(guard_);
  }
  // The engine tears itself down in a post routine of its own, registered
  // when the first profile was made; routines run last-added first, so the
  // profiles go before the engine.
  if (first) qAddPostRoutine(release);
  return entry.profile;
}

PreviewDocumentStore* BrowserEnvironment::documents(QQuickWebEngineProfile* profile) const {
  for (const auto& [key, entry] : profiles_)
    if (entry.profile == profile) return entry.documents;
  return nullptr;
}

}  // namespace tavro
