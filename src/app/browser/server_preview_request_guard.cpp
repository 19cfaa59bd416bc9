/*
 * Decides for each intercepted web request whether it may go out. The shared local-network rule is
 * asked first, and an origin registered through allowOrigin passes even where that rule refuses
 * it. What neither accepts is blocked and logged by scheme and host, which keeps paths and queries
 * out of the log.
 */
#include "browser/server_preview_request_guard.h"

#include "platform/local_network.h"
#include "util/logging.h"

namespace tavro {

ServerPreviewRequestGuard::ServerPreviewRequestGuard(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}

namespace {

// Lowercases scheme and host and writes out the default port, so HTTPS on host Demo without a port
// and on demo:443 give the same key.
QString originOf(const QUrl& address) {
  return address.scheme().toLower() + QStringLiteral("://") + address.host().toLower() + u':' +
         QString::number(address.port(address.scheme().toLower() == QLatin1String("https") ? 443 : 80));
}

}  // namespace

void ServerPreviewRequestGuard::allowOrigin(const QUrl& address) {
  const QString scheme = address.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return;
  const QMutexLocker locker(&mutex_);
  origins_.insert(originOf(address));
}

bool ServerPreviewRequestGuard::allowed(const QUrl& address) const {
  if (serverPreviewRequestAllowed(address)) return true;
  // Shares the lock with allowOrigin, so a lookup cannot meet the set halfway through an insert.
  const QMutexLocker locker(&mutex_);
  return origins_.contains(originOf(address));
}

void ServerPreviewRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (allowed(info.requestUrl())) return;
  qCDebug(lcBrowser).noquote() << QStringLiteral("Requête bloquée (aperçu serveur) : ") + info.requestUrl().scheme() +
                                      QStringLiteral("://") + info.requestUrl().host();
  info.block(true);
}

}  // namespace tavro

#include "moc_server_preview_request_guard.cpp"
