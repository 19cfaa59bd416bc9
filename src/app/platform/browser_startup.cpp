#include "platform/browser_startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "api/build_settings.h"
#include "api/server_config.h"
#include "models/preview_origins.h"
#include "platform/browser_preview_io.h"
#include "platform/local_network.h"

namespace tavro {

namespace {

bool& browserStartupDone() {
  static bool flag = false;
  return flag;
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
  if (browserStartupDone()) return;
  addEngineSwitches(localOrigins);
  // What the engine's own set-up would do before the application object,
  // without loading the engine: it shares its textures with the scene
  // graph's OpenGL context, so the application makes a global one.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
  if (api != QSGRendererInterface::OpenGLRhi && api != QSGRendererInterface::Vulkan)
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGLRhi);
  sweepStalePreviewFolders(QDir::tempPath());
  browserStartupDone() = true;
}

bool embeddedBrowserPrepared() { return browserStartupDone(); }

}  // namespace tavro
