#include "browser/browser_environment.h"

#include <QCoreApplication>
#include <QWebEngineUrlScheme>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

#include "platform/browser_readiness.h"
#include "platform/navigation_policy.h"
#include "browser/preview_document_store.h"
#include "browser/server_preview_request_guard.h"

namespace tavro {

namespace {

BrowserEnvironment*& sharedEnvironment() {
  static BrowserEnvironment* environment = nullptr;
  return environment;
}

QString kindName(BrowserEnvironment::Kind kind) {
  return kind == BrowserEnvironment::Kind::creation ? QStringLiteral("creations") : QStringLiteral("server-previews");
}

bool& schemeRegistered() {
  static bool flag = false;
  return flag;
}

// The application object exists by the time the QML engine loads this
// library; the engine has not started yet, which is all the scheme needs.
void browserEnvironmentOnLoad() { registerPreviewScheme(); }
Q_CONSTRUCTOR_FUNCTION(browserEnvironmentOnLoad)

}  // namespace

void registerPreviewScheme() {
  if (schemeRegistered()) return;
  // A secure scheme with hosts: each page is an origin of its own, where
  // storage works and the page counts as a secure context.
  QWebEngineUrlScheme scheme(kPreviewScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
  QWebEngineUrlScheme::registerScheme(scheme);
  schemeRegistered() = true;
}

BrowserEnvironment::BrowserEnvironment(QString dataFolder) : dataFolder_(std::move(dataFolder)) {
  registerPreviewScheme();
}

void BrowserEnvironment::start(const QString& dataFolder) {
  if (sharedEnvironment()) return;
  sharedEnvironment() = new BrowserEnvironment(dataFolder);
}

BrowserEnvironment* BrowserEnvironment::shared() {
  if (!sharedEnvironment()) {
    const QString folder = browserEnvironmentFolder();
    if (!folder.isEmpty()) start(folder);
  }
  return sharedEnvironment();
}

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

#include "moc_browser_environment.cpp"
