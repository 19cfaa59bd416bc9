#pragma once
// One HTTP exchange on a wrapped client: sending, following redirects, the
// deadlines of the head and of the body, and reading answers.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include "models/json.h"

class QNetworkAccessManager;

namespace tavro {

class AbortTrigger;
class SignalingClient;

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;
using ProgressCallback = std::function<void(qint64 sent, qint64 total)>;

struct HttpRequest {
  QByteArray method = "GET";
  QUrl url;
  HeaderList headers;
  std::optional<QByteArray> body;  ///< nothing: no body at all
};

struct OpenedReply {
  QPointer<QNetworkReply> reply;  ///< null when no head came; the caller deletes it later
  bool authorizationKept = true;  ///< false when a redirect to another origin dropped it
};

/// Sends `request` and follows redirects until the head of an answer that is
/// not a redirect arrives within `headTimeout` (one deadline for all hops).
/// Only hops to the same origin keep the Authorization header; a redirect
/// from https to http is not followed. No reply when no head came in time:
/// no connection, the deadline, an abort through `abort`.
QCoro::Task<OpenedReply> openReply(QPointer<SignalingClient> client, HttpRequest request,
                                   std::chrono::milliseconds headTimeout, QPointer<AbortTrigger> abort = {},
                                   ProgressCallback progress = {});

/// The whole body within `timeout`; nothing when the transfer breaks, is
/// aborted or the deadline passes (the reply is then aborted).
QCoro::Task<std::optional<QByteArray>> readWholeBody(QPointer<QNetworkReply> reply, std::chrono::milliseconds timeout,
                                                     QPointer<AbortTrigger> abort = {});

/// Sends on a plain client: no body, a byte body, or the given verb.
QNetworkReply* sendOn(QNetworkAccessManager& manager, const QNetworkRequest& request, const QByteArray& method,
                      const std::optional<QByteArray>& body);

/// The HTTP status, 0 when no head arrived.
int httpStatus(const QNetworkReply* reply);
/// True for failures of the transfer itself, false for refusals carried by a status.
bool isTransportError(QNetworkReply::NetworkError error);
/// Same scheme, host and port.
bool sameOrigin(const QUrl& a, const QUrl& b);

/// UTF-8 (malformed sequences replaced) parsed as JSON; nothing when it is not JSON.
std::optional<Json> decodeJson(const QByteArray& bytes);

}  // namespace tavro
