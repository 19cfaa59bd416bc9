/*
 * Sends the service's JSON requests and turns each reply into decoded JSON or an ApiException.
 * request and callJson wrap one attempt in withFailover; the attempt picks a token, exchangeJson
 * builds the HTTP request, and exchange awaits head and body under separate time limits. Error
 * statuses then go through failure, successful bodies through decodeJsonBody. Base address,
 * language and token are asked of their sources at each attempt, so a change applies from the next
 * one.
 */
#include "api/api_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace tavro {

ApiClient::ApiClient(BaseUrlSource baseUrl, FailoverSource failover, LanguageSource language, ElectMirror electMirror,
                     ApiTimings timings, QObject* parent)
    : QObject(parent),
      timings_(timings),
      signals_(std::make_unique<AppUpdateSignals>()),
      failoverSource_(std::move(failover)),
      electMirror_(std::move(electMirror)),
      baseUrlSource_(std::move(baseUrl)),
      languageSource_(std::move(language)) {
  client_ = signals_->wrap(std::make_unique<QNetworkAccessManager>());
}

ApiClient::~ApiClient() = default;

QString ApiClient::baseUrl() const { return baseUrlSource_ ? baseUrlSource_() : QString(); }

// Joined as they stand: with paths that begin with a slash, the base must not end in one.
QUrl ApiClient::uri(const QString& path) const { return QUrl(baseUrl() + path); }

std::optional<QString> ApiClient::sessionToken() const {
  return credentials_ ? credentials_->bearerToken() : std::nullopt;
}

HeaderList ApiClient::headers(const std::optional<QString>& token, bool json) const {
  HeaderList out{{"Accept", "application/json"},
                 {"X-Tavro-Creations", "project, stacks"},
                 {"X-Tavro-Files", "image, video, document"}};
  if (deviceHeader_) {
    const QString device = deviceHeader_();
    // An empty device value drops the header, whereas Accept-Language below is sent even when
    // empty.
    if (!device.isEmpty()) out.emplaceBack("X-Tavro-Device", device.toUtf8());
  }
  out.emplaceBack("Accept-Language", (languageSource_ ? languageSource_() : QString()).toUtf8());
  if (json) out.emplaceBack("Content-Type", "application/json; charset=utf-8");
  if (token) out.emplaceBack("Authorization", "Bearer " + token->toUtf8());
  return out;
}

QCoro::Task<Json> ApiClient::request(QByteArray method, QString path, RequestOptions options) {
  // The captures are copied into each sendRequest call, so the lambda can run again with the same
  // request intact.
  return withFailover<Json>([this, method, path, options] { return sendRequest(method, path, options); });
}

QCoro::Task<Json> ApiClient::callJson(QByteArray method, QString path, std::optional<Json> body) {
  return requestAny(std::move(method), std::move(path), std::move(body));
}

QCoro::Task<Json> ApiClient::requestAny(QByteArray method, QString path, std::optional<Json> body) {
  return withFailover<Json>([this, method, path, body] { return sendRequestAny(method, path, body); });
}

QCoro::Task<Json> ApiClient::sendRequest(QByteArray method, QString path, RequestOptions options) {
  // anonymous wins over an explicit bearer, which wins over the session's token. Without a token
  // no Authorization header is sent.
  const std::optional<QString> token = options.anonymous ? std::nullopt : options.bearer ? options.bearer : sessionToken();
  const Answer answer = co_await exchangeJson(method, path, token, std::move(options.body), options.notifyUnauthorized);
  co_return asMap(decodeJsonBody(answer.status, answer.contentType, answer.body));
}

QCoro::Task<Json> ApiClient::sendRequestAny(QByteArray method, QString path, std::optional<Json> body) {
  const std::optional<QString> token = sessionToken();
  const Answer answer = co_await exchangeJson(method, path, token, std::move(body), true);
  co_return decodeJsonBody(answer.status, answer.contentType, answer.body);
}

QCoro::Task<ApiClient::Answer> ApiClient::exchangeJson(QByteArray method, QString path, std::optional<QString> token,
                                                       std::optional<Json> body, bool notifyUnauthorized) {
  HttpRequest request;
  request.method = method;
  request.url = uri(path);
  request.headers = headers(token, body.has_value());
  // A body that cannot be encoded is a programming error and propagates.
  if (body) request.body = QByteArray::fromStdString(body->dump());
  // The token travels beside the headers that already hold it, so that a 401 can be matched to the
  // token it answers.
  return exchange({std::move(request), std::move(token), timings_.jsonHead, timings_.jsonBody, notifyUnauthorized});
}

QCoro::Task<ApiClient::Answer> ApiClient::exchange(Exchange e) {
  // The client may be destroyed while this coroutine is suspended, so self is checked after each
  // wait before a member is touched, baseUrl() included.
  QPointer<ApiClient> self(this);
  const OpenedReply opened =
      co_await openReply(client_.get(), std::move(e.request), e.headTimeout, e.abort, e.progress);
  if (!self) throw ApiException::network(QString());
  if (!opened.reply) throw ApiException::network(baseUrl());
  QPointer<QNetworkReply> reply = opened.reply;
  const std::optional<QByteArray> bytes = co_await readWholeBody(reply, e.bodyTimeout, e.abort);
  // Runs ahead of the checks so that the reply is released on the failing paths too. Deletion
  // waits for the event loop, so status and headers can still be read below.
  if (reply) reply->deleteLater();
  if (!self) throw ApiException::network(QString());
  if (!bytes || !reply) throw ApiException::network(baseUrl());
  const int status = httpStatus(reply);
  // If the Authorization header was not kept on the way, failure gets no token, and a 401 then
  // leaves the session alone.
  if (status < 200 || status > 299)
    throw failure(status, *bytes, e.notifyUnauthorized, opened.authorizationKept ? e.token : std::nullopt);
  co_return Answer{status, reply->rawHeader("Content-Type"), *bytes};
}

Json ApiClient::decodeJsonBody(int status, const QByteArray& contentType, const QByteArray& body) const {
  // An empty successful body is no error: it reads as JSON null.
  if (body.isEmpty()) return Json();
  if (std::optional<Json> decoded = decodeJson(body)) return std::move(*decoded);
  // Asked only once decoding has failed: a network's sign-in page can answer with a success status
  // in the service's place.
  if (looksLikeCaptivePortal(contentType, body)) throw ApiException::captivePortal(baseUrl());
  throw ApiException::invalidResponse(status);
}

ApiException ApiClient::failure(int status, const QByteArray& body, bool notifyUnauthorized,
                                const std::optional<QString>& tokenSent) {
  ApiException error = ApiException::fromResponse(status, decodeJson(body).value_or(Json()));
  // Only a 401 for the token still held counts. If "A" was sent and the session has since moved to
  // "B", the late answer yields an error but does not touch the new session.
  if (status == 401 && notifyUnauthorized && tokenSent && credentials_ && tokenSent == credentials_->bearerToken())
    credentials_->handleUnauthorized();
  return error;
}

// Accepts a bare array, an array under "data" or one under key, in that order; anything else gives
// an empty list, not an error.
Json ApiClient::listOf(const Json& value, std::string_view key) {
  if (value.is_array()) return value;
  if (value.is_object()) {
    if (const Json& data = field(value, "data"); data.is_array()) return data;
    if (const Json& named = field(value, key); named.is_array()) return named;
  }
  return Json::array();
}

// Unlike listOf, tries "data" last, after key and the names in also. With key "project", {"data":
// {"id": 1}} gives {"id": 1}, and a plain {"id": 1} comes back whole.
Json ApiClient::itemOf(const Json& value, std::string_view key, std::initializer_list<std::string_view> also) {
  if (!value.is_object()) return value;
  if (const Json& item = field(value, key); item.is_object()) return item;
  for (std::string_view other : also)
    if (const Json& item = field(value, other); item.is_object()) return item;
  if (const Json& data = field(value, "data"); data.is_object()) return data;
  return value;
}

}  // namespace tavro

#include "moc_api_client.cpp"
