/*
 * Sends requests through one QNetworkAccessManager and reacts to what the answers say about app
 * updates. send() either answers locally or passes the request on and hands the reply to watch(),
 * which reports the web build and stores an update demand in the shared AppUpdateSignals. From
 * then on send() reads that stored demand and answers with it. Once close() has let the manager
 * go, requests get a local reply without a status.
 */
#include "api/signaling_client.h"

#include "api/http_exchange.h"
#include "api/local_reply.h"

namespace tavro {

namespace {
const char kWebBuildHeader[] = "x-tavro-web-build";
const char kVersionCheckPath[] = "/api/app/version";
}  // namespace

SignalingClient::SignalingClient(std::unique_ptr<QNetworkAccessManager> inner, AppUpdateSignals* updateSignals)
    : inner_(std::move(inner)), signals_(updateSignals) {}

SignalingClient::~SignalingClient() {
  abortReplies();
  inner_.reset();  // closes its connections now
}

void SignalingClient::close() {
  if (!inner_) return;
  abortReplies();
  // Later: close() may run inside a signal of one of its replies.
  inner_.release()->deleteLater();
}

void SignalingClient::abortReplies() {
  if (!inner_) return;
  // Callers hold their replies through QPointer: the manager deletes them.
  for (QNetworkReply* reply : inner_->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) reply->abort();
}

QNetworkReply* SignalingClient::send(QNetworkRequest request, const QByteArray& method,
                                     const std::optional<QByteArray>& body) {
  // The version check still reaches the service while an update is required. Matching the end of
  // the path lets a base address with its own path prefix work too.
  const bool versionCheck = request.url().path().endsWith(QLatin1String(kVersionCheckPath));
  if (!inner_ || (signals_ && signals_->required_ && !versionCheck)) {
    if (!inner_) return new LocalReply(request, method, 0, {}, {}, {});  // finishes without a head
    const QByteArray json = QByteArray::fromStdString(signals_->required_->dump());
    return new LocalReply(request, method, 426, "Upgrade Required",
                          {{"content-type", "application/json; charset=utf-8"}}, json, inner_.get());
  }
  if (signals_ && signals_->identity_) {
    // A header the caller has already set wins over the identity's.
    for (const auto& [name, value] : signals_->identity_->headers())
      if (!request.hasRawHeader(name)) request.setRawHeader(name, value);
  }
  QNetworkReply* reply = sendOn(*inner_, request, method, body);
  watch(reply);
  return reply;
}

void SignalingClient::watch(QNetworkReply* reply) {
  // The handlers hold this guarded copy rather than the client, so they do nothing once the
  // signals object is gone.
  QPointer<AppUpdateSignals> updates = signals_;
  connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, updates] {
    if (!updates || reply->property("tavroWebBuildSeen").toBool()) return;
    // metaDataChanged can fire more than once for a reply; the mark keeps the build from being
    // announced again.
    reply->setProperty("tavroWebBuildSeen", true);
    const QString build = QString::fromUtf8(reply->rawHeader(kWebBuildHeader)).trimmed();
    if (!build.isEmpty()) emit updates->webBuild(build);
  });
  connect(reply, &QNetworkReply::finished, reply, [reply, updates] {
    if (!updates || httpStatus(reply) != 426) return;
    const Json body = asMap(decodeJson(reply->peek(reply->bytesAvailable())).value_or(Json()));
    if (!AppUpdateSignals::isUpdateRequired(body)) return;
    // Stored before the signal, so a request sent from a slot already gets the local 426.
    updates->required_ = body;
    emit updates->updateRequired(body);
  });
}

}  // namespace tavro

#include "moc_signaling_client.cpp"
