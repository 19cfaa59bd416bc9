/*
 * Remembers one running preview session and asks the service to stop it on dispose. The stop
 * request is started and not awaited, and an API refusal is only logged, so teardown is never held
 * up.
 */
#include "standins/server_preview_stand_in.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "util/logging.h"

namespace tavro {

namespace {

QCoro::Task<> stopQuietly(ApiClient& api, QString sessionId) {
  try {
    co_await api.callJson("POST", QStringLiteral("/api/server-previews/%1/stop").arg(ApiClient::segment(sessionId)));
  } catch (const ApiException& error) {
    qCDebug(lcChat) << "aperçu serveur : arrêt impossible" << error.statusCode();
  }
}

}  // namespace

ServerPreviewController::ServerPreviewController(ApiClient& api, QObject* parent) : QObject(parent), api_(api) {}

void ServerPreviewController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  // The exchange empties sessionId_ as it hands over the id, so openSession() reports none from
  // here on.
  if (const std::optional<QString> id = std::exchange(sessionId_, std::nullopt)) stopQuietly(api_, *id);
}

}  // namespace tavro
