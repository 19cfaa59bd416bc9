// Mirror fail-over: one election at a time, health probes, captive portals.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "api/api_client.h"
#include "util/logging.h"

namespace tavro {

// Callers that fail together share one election: a later caller copies the outcome held in
// `election_` and waits for the same result.
QCoro::Task<bool> ApiClient::electReachableMirror() {
  SharedOutcome<bool> outcome;
  if (election_) {
    outcome = *election_;
  } else {
    // Stored before the probes start, so a call that fails while they run joins this election.
    election_ = outcome;
    // Not awaited here: every caller waits on the shared outcome.
    [](QPointer<ApiClient> self, SharedOutcome<bool> outcome) -> QCoro::Task<> {
      bool changed = false;
      std::exception_ptr error;
      try {
        changed = co_await self->probeCandidates();
      } catch (...) {
        error = std::current_exception();
      }
      // Cleared before the outcome is set: a waiter that resumes and fails again then starts a new
      // election instead of joining a finished one.
      if (self) self->election_.reset();
      if (error)
        outcome.setError(error);
      else
        outcome.setValue(changed);
    }(QPointer<ApiClient>(this), outcome);
  }
  co_return co_await outcome;
}

// Tries the candidates in list order and stops at the first healthy one. With A current and the
// list A, B, C, where B is down, A is skipped, B fails and C is elected.
QCoro::Task<bool> ApiClient::probeCandidates() {
  QPointer<ApiClient> self(this);
  const QStringList candidates = failoverSource_ ? failoverSource_() : QStringList();
  if (candidates.isEmpty()) co_return false;
  const QString current = baseUrl();
  for (const QString& candidate : candidates) {
    if (candidate == current) continue;
    const bool healthy = co_await probeHealth(candidate);
    if (!self) co_return false;
    if (!healthy) continue;
    qCDebug(lcApi).noquote() << "Miroir joignable :" << candidate;
    if (electMirror_) co_await electMirror_(candidate);
    if (!self) co_return false;
    // Compares base URLs after the election: if the election left the URL as it was, the answer is
    // false and `withFailover` throws the first error instead of repeating the call.
    co_return baseUrl() != current;
  }
  co_return false;
}

QCoro::Task<bool> ApiClient::probeHealth(QString base) {
  // A fresh client of its own, without identity headers or update signals.
  auto manager = std::make_unique<QNetworkAccessManager>();
  QNetworkRequest request(QUrl(base + QStringLiteral("/api/health")));
  QPointer<QNetworkReply> reply = manager->get(request);
  Wakeup done;
  QObject scope;
  connect(reply, &QNetworkReply::finished, &scope, [&done] { done.fire(); });
  QTimer deadline;
  deadline.setSingleShot(true);
  connect(&deadline, &QTimer::timeout, &scope, [&done] { done.fire(); });
  deadline.start(timings_.healthProbe);
  // Woken by the reply or by the deadline, whichever comes first. After a timeout the reply is
  // unfinished, so `healthy` stays false.
  co_await done;
  bool healthy = false;
  if (reply && reply->isFinished() && reply->error() == QNetworkReply::NoError && httpStatus(reply) == 200 &&
      reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower().contains(u"json")) {
    const Json body = decodeJson(reply->readAll()).value_or(Json());
    const Json& status = field(body, "status");
    // The string type is tested first because `get_ref` throws on any other type.
    healthy = body.is_object() && status.is_string() && status.get_ref<const std::string&>() == "ok";
  }
  if (reply) reply->abort();
  co_return healthy;
}

bool ApiClient::looksLikeCaptivePortal(const QByteArray& contentType, const QByteArray& body) {
  const QByteArray type = contentType.toLower();
  if (type.contains("text/html") || type.contains("application/xhtml")) return true;
  // Trimming and lower-casing let "\n <!DOCTYPE HTML>" match the first prefix.
  const QString head = QString::fromUtf8(body.left(128)).trimmed().toLower();
  for (const char* start : {"<!doctype html", "<html", "<head", "<!--"})
    if (head.startsWith(QLatin1String(start))) return true;
  return false;
}

}  // namespace tavro
