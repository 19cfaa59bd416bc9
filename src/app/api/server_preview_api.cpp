/*
 * Takes a server preview from its start, made from a message, through reading, heartbeat, sync and
 * restart to its stop, all addressed by session id. Each call is one request whose answer goes
 * through `previewOf`, stop included, so the caller gets the preview as the service reports it. No
 * session is remembered here; the caller has to keep the id.
 */
#include "api/server_preview_api.h"

#include "api/api_client.h"
#include "api/api_exception.h"

namespace tavro {

namespace {

// Without an action the path names the session itself, as `serverPreview` needs; "stop" on session
// s1 gives /api/server-previews/s1/stop.
QString sessionPath(const QString& sessionId, const char* action = nullptr) {
  QString path = QStringLiteral("/api/server-previews/") + ApiClient::segment(sessionId);
  if (action) path += QLatin1Char('/') + QLatin1String(action);
  return path;
}

ServerPreview previewOf(const Json& answer) {
  std::optional<ServerPreview> preview = ServerPreview::tryParse(field(answer, "preview"));
  // This comes after the service has answered, so the exception does not mean that the start,
  // restart or stop did not happen.
  if (!preview) throw ApiException::invalidResponse(200);
  return std::move(*preview);
}

}  // namespace

QCoro::Task<ServerPreview> ServerPreviewApi::startServerPreview(QString messageId) {
  QCoro::Task<Json> call = api_.callJson(
      "POST", QStringLiteral("/api/messages/") + ApiClient::segment(messageId) + QStringLiteral("/server-preview"));
  const Json answer = co_await std::move(call);
  co_return previewOf(answer);
}

QCoro::Task<ServerPreview> ServerPreviewApi::serverPreview(QString sessionId) {
  QCoro::Task<Json> call = api_.callJson("GET", sessionPath(sessionId));
  const Json answer = co_await std::move(call);
  co_return previewOf(answer);
}

QCoro::Task<ServerPreview> ServerPreviewApi::serverPreviewHeartbeat(QString sessionId) {
  QCoro::Task<Json> call = api_.callJson("POST", sessionPath(sessionId, "heartbeat"));
  const Json answer = co_await std::move(call);
  co_return previewOf(answer);
}

QCoro::Task<ServerPreview> ServerPreviewApi::syncServerPreview(QString sessionId, QString messageId) {
  // The session stays in the path; the body names the message to sync it with.
  Json body = {{"message_id", toStd(messageId)}};
  QCoro::Task<Json> call = api_.callJson("POST", sessionPath(sessionId, "sync"), std::move(body));
  const Json answer = co_await std::move(call);
  co_return previewOf(answer);
}

QCoro::Task<ServerPreview> ServerPreviewApi::restartServerPreview(QString sessionId) {
  QCoro::Task<Json> call = api_.callJson("POST", sessionPath(sessionId, "restart"));
  const Json answer = co_await std::move(call);
  co_return previewOf(answer);
}

QCoro::Task<ServerPreview> ServerPreviewApi::stopServerPreview(QString sessionId) {
  QCoro::Task<Json> call = api_.callJson("POST", sessionPath(sessionId, "stop"));
  const Json answer = co_await std::move(call);
  co_return previewOf(answer);
}

}  // namespace tavro
