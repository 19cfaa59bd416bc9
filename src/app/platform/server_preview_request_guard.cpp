/*
 * Blocks intercepted requests that serverPreviewRequestAllowed refuses; the others continue
 * unchanged.
 */
#include "platform/server_preview_request_guard.h"

#include "platform/local_network.h"
#include "util/logging.h"

namespace tavro {

ServerPreviewRequestGuard::ServerPreviewRequestGuard(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}

void ServerPreviewRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (serverPreviewRequestAllowed(info.requestUrl())) return;
  // Only scheme and host are logged, which keeps the path and query, and whatever they carry, out
  // of the log.
  qCDebug(lcBrowser).noquote() << QStringLiteral("Requête bloquée (aperçu serveur) : ") + info.requestUrl().scheme() +
                                      QStringLiteral("://") + info.requestUrl().host();
  info.block(true);
}

}  // namespace tavro
