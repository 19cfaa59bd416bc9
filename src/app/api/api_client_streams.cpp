// Reply streams, each on an HTTP client of its own.
#include <QNetworkAccessManager>

#include "api/api_client.h"
#include "api/message_stream.h"

namespace tavro {

QCoro::Task<std::unique_ptr<MessageStream>> ApiClient::openStream(QString path, Json body) {
  return withFailover<std::unique_ptr<MessageStream>>([this, path, body] { return sendStream(path, body); });
}

QCoro::Task<std::unique_ptr<MessageStream>> ApiClient::sendStream(QString path, Json body) {
  // A client of its own, so a long reply never holds up the plain calls.
  std::unique_ptr<SignalingClient> client = signals_->wrap(std::make_unique<QNetworkAccessManager>());
  const std::optional<QString> token = sessionToken();
  HttpRequest request{"POST", uri(path), headers(token, true), QByteArray::fromStdString(body.dump())};
  QPointer<ApiClient> self(this);
  const OpenedReply opened = co_await openReply(client.get(), std::move(request), timings_.streamHead);
  if (!self) throw ApiException::network(QString());
  if (!opened.reply) {
    client->close();
    throw ApiException::network(baseUrl());
  }
  const int status = httpStatus(opened.reply);
  if (status == 200)
    co_return std::make_unique<MessageStream>(std::move(client), opened.reply, timings_.streamFirstByte);
  // Any other status, other 2xx included, is a refusal.
  const std::optional<QByteArray> refusal = co_await readWholeBody(opened.reply, timings_.streamRefusalBody);
  client->close();
  if (!self) throw ApiException::network(QString());
  throw failure(status, refusal.value_or(QByteArray()), true, opened.authorizationKept ? token : std::nullopt);
}

}  // namespace tavro
