/*
 * Carries one HTTP exchange from request to parsed answer. openReply sends the request, waits for
 * the head and follows redirects itself under one deadline; readWholeBody then collects the body
 * under a timeout of its own, and decodeJson parses the bytes. Both waits suspend on a Wakeup that
 * Qt signals or a timer fire. Replies are held in QPointer because they can be deleted while a
 * coroutine is suspended, so the pointer must be tested again after each wait.
 */
#include "api/http_exchange.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QTimer>

#include "api/abort_trigger.h"
#include "api/signaling_client.h"
#include "util/async.h"

namespace tavro {

namespace {

// Hops 0 to 9 may be followed, which makes eleven requests at most. A redirect that arrives at hop
// 10 is returned to the caller as the answer.
constexpr int kMaxRedirects = 10;

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Where a redirect may go, or nothing when it is not to be followed.
std::optional<QUrl> redirectTarget(QNetworkReply* reply) {
  const QByteArray location = reply->rawHeader("Location");
  if (location.isEmpty()) return std::nullopt;
  const QUrl target = reply->url().resolved(QUrl::fromEncoded(location));
  const QString scheme = target.scheme().toLower();
  if (!target.isValid() || target.host().isEmpty() || (scheme != u"http" && scheme != u"https")) return std::nullopt;
  // Going from https to http would send the request in clear text, so the redirect itself becomes
  // the answer.
  if (reply->url().scheme().toLower() == u"https" && scheme == u"http") return std::nullopt;
  return target;
}

// Header names do not depend on case in HTTP. Every entry with the name goes, so no duplicate
// stays behind.
void removeHeader(HeaderList& headers, const QByteArray& name) {
  headers.removeIf([&](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QNetworkRequest toNetworkRequest(const HttpRequest& request) {
  QNetworkRequest out(request.url);
  // Qt must not follow redirects by itself, or openReply could not drop the Authorization header
  // or change the method between hops.
  out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  for (const auto& [name, value] : request.headers) out.setRawHeader(name, value);
  return out;
}

// Waits for the head (or the end) of `reply`, at most until `deadline`.
QCoro::Task<bool> waitForHead(QPointer<QNetworkReply> reply, QDeadlineTimer deadline) {
  if (!reply) co_return false;
  // A signal that was emitted earlier does not come again, so a head that is already there must be
  // noticed before waiting.
  if (reply->isFinished() || httpStatus(reply) != 0) co_return true;
  Wakeup wake;
  // Declared after wake and therefore destroyed before it, which cuts the connections whose
  // handlers refer to wake.
  QObject scope;
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &scope, [&wake] { wake.fire(); });
  QObject::connect(reply, &QNetworkReply::finished, &scope, [&wake] { wake.fire(); });
  QObject::connect(reply, &QObject::destroyed, &scope, [&wake] { wake.fire(); });
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &scope, [&wake] { wake.fire(); });
  // The timer gets what the earlier hops left over: with 30 s in all and 12 s used, 18 s remain.
  timer.start(std::chrono::milliseconds(qMax<qint64>(0, deadline.remainingTime())));
  co_await wake;
  // The wake does not tell its cause, so the state is read again: a deleted reply or a timeout
  // without a head gives false.
  co_return reply && (reply->isFinished() || httpStatus(reply) != 0);
}

}  // namespace

int httpStatus(const QNetworkReply* reply) {
  return reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

bool isTransportError(QNetworkReply::NetworkError error) {
  using E = QNetworkReply;
  if (error == E::NoError) return false;
  // Qt numbers these errors in groups. OperationCanceledError is 5, so an aborted reply counts as
  // a broken transfer, while ContentNotFoundError is 203 and counts as an answer.
  if (error < 200) return true;  // connection and proxy failures
  return error == E::ProtocolUnknownError || error == E::ProtocolFailure || error == E::UnknownNetworkError;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
  const auto defaultPort = [](const QUrl& u) { return u.scheme().toLower() == u"https" ? 443 : 80; };
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

std::optional<Json> decodeJson(const QByteArray& bytes) {
  // Valid UTF-8 is parsed as it came: a long body (a conversation with a
  // 5 MB reply) is not held three times over meanwhile. Else its faults
  // become replacement characters first, which the parser takes.
  if (QUtf8StringView(bytes).isValidUtf8()) return parseJson(std::string_view(bytes.constData(), size_t(bytes.size())));
  return parseJson(QString::fromUtf8(bytes).toStdString());
}

QNetworkReply* sendOn(QNetworkAccessManager& manager, const QNetworkRequest& request, const QByteArray& method,
                      const std::optional<QByteArray>& body) {
  if (!body) {
    if (method == "GET") return manager.get(request);
    if (method == "HEAD") return manager.head(request);
    if (method == "DELETE") return manager.deleteResource(request);
    // An empty body with its length, so the server does not wait for one.
    return manager.sendCustomRequest(request, method, QByteArray());
  }
  return manager.sendCustomRequest(request, method, *body);
}

QCoro::Task<OpenedReply> openReply(QPointer<SignalingClient> client, HttpRequest request,
                                   std::chrono::milliseconds headTimeout, QPointer<AbortTrigger> abort,
                                   ProgressCallback progress) {
  const QDeadlineTimer deadline(headTimeout);
  // Each target is compared with the first address, not with the previous hop. Once dropped, the
  // header stays dropped, even if a later hop leads back to the first origin.
  const QUrl origin = request.url;
  bool authorizationKept = true;
  for (int hop = 0;; ++hop) {
    if (!client || (abort && abort->isTriggered())) co_return OpenedReply{};
    QPointer<QNetworkReply> reply = client->send(toNetworkRequest(request), request.method, request.body);
    // Stays connected after this coroutine ends, so the trigger also stops a body that is still
    // arriving.
    if (abort) QObject::connect(abort, &AbortTrigger::triggered, reply, &QNetworkReply::abort);
    if (progress) {
      // The callback is copied into the handler because the reply can outlive this coroutine. Qt
      // reports a total of -1 when the size is unknown, and such steps are skipped.
      QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [progress](qint64 sent, qint64 total) {
        if (total > 0) progress(sent, total);
      });
    }
    const bool headCame = co_await waitForHead(reply, deadline);
    if (!reply) co_return OpenedReply{};
    const int status = httpStatus(reply);
    // A body that breaks after the head is for the reader of the body to see.
    if (!headCame || status == 0) {
      reply->abort();
      reply->deleteLater();
      co_return OpenedReply{};
    }
    const std::optional<QUrl> target = isRedirect(status) && hop < kMaxRedirects ? redirectTarget(reply) : std::nullopt;
    if (!target) co_return OpenedReply{reply, authorizationKept};
    // This reply never reaches the caller, so it has to be stopped and deleted here before the
    // next hop.
    reply->abort();
    reply->deleteLater();
    if (!sameOrigin(origin, *target) && authorizationKept) {
      removeHeader(request.headers, "Authorization");
      authorizationKept = false;
    }
    // A 303 turns everything but HEAD into GET, and 301 and 302 do so for methods such as POST.
    // After 307 or 308 the method and body stay, so a POST is posted again to the new address.
    if ((status == 303 || ((status == 301 || status == 302) && request.method != "GET")) && request.method != "HEAD") {
      request.method = "GET";
      request.body.reset();
      removeHeader(request.headers, "Content-Type");
    }
    request.url = *target;
  }
}

QCoro::Task<std::optional<QByteArray>> readWholeBody(QPointer<QNetworkReply> reply, std::chrono::milliseconds timeout,
                                                     QPointer<AbortTrigger> abort) {
  if (!reply) co_return std::nullopt;
  if (!reply->isFinished()) {
    Wakeup wake;
    QObject scope;
    QObject::connect(reply, &QNetworkReply::finished, &scope, [&wake] { wake.fire(); });
    QObject::connect(reply, &QObject::destroyed, &scope, [&wake] { wake.fire(); });
    if (abort) QObject::connect(abort, &AbortTrigger::triggered, &scope, [&wake] { wake.fire(); });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &scope, [&wake] { wake.fire(); });
    timer.start(timeout);
    // A trigger that has already fired would not wake the wait, which would then last until the
    // timeout.
    if (!(abort && abort->isTriggered())) co_await wake;
  }
  if (!reply) co_return std::nullopt;
  // Still unfinished means the timeout or an abort. A finished 404 passes, so the body of a
  // refusal can be read. The reply is not deleted here in either case.
  if (!reply->isFinished() || isTransportError(reply->error())) {
    reply->abort();
    co_return std::nullopt;
  }
  co_return reply->readAll();
}

}  // namespace tavro
