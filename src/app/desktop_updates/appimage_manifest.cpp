/*
 * Turns a JSON manifest into an AppImageRelease, either from bytes in hand or after a GET with
 * limits on redirects, size and total time. The coroutine hands the body of a 200 response to the
 * parser, which does no network work. Only the address is mandatory at this stage: a missing
 * digest, signature or version stays empty and is refused later by AppImageUpdater::download.
 */
#include "appimage_manifest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <cmath>

#include "updates/desktop_updates.h"
#include "util/async.h"


namespace tavro {

namespace {

// A manifest is a few hundred bytes; anything far larger is not one.
constexpr qint64 kMaxManifestBytes = 1 << 20;

// Accepts scalars only: 2 gives "2" and true gives "true", while null, arrays, objects and absent
// keys give nothing.
std::optional<QString> manifestText(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', 17);
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return std::nullopt;
}

DesktopUpdateException manifestFailure(const QString& error) {
  return DesktopUpdateException(QStringLiteral("download"), QStringLiteral("manifeste : ") + error);
}

}  // namespace

AppImageRelease appImageReleaseFromManifest(const QByteArray& json) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (!document.isObject())
    throw manifestFailure(error.error != QJsonParseError::NoError ? error.errorString()
                                                                  : QStringLiteral("pas un objet JSON"));
  const QJsonObject object = document.object();
  AppImageRelease release;
  // A missing "url" becomes an empty, invalid QUrl, so it takes the same "bad_url" exit as a
  // relative address without a host. The scheme is checked later, by download.
  const QUrl url(manifestText(object.value(u"url")).value_or(QString()), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty())
    throw DesktopUpdateException(QStringLiteral("bad_url"), QStringLiteral("manifeste sans url"));
  release.url = url;
  const QJsonValue size = object.value(u"size");
  if (size.isDouble()) {
    const double value = size.toDouble();
    // 9.0e15 lies below 2^53, so whole numbers accepted here are exact as doubles and fit a
    // qint64. A value such as 12.5 or -1 leaves the size unknown instead of failing.
    if (value >= 0 && value == std::floor(value) && value < 9.0e15) release.size = static_cast<qint64>(value);
  } else if (size.isString()) {
    bool ok = false;
    const qint64 value = size.toString().trimmed().toLongLong(&ok);
    if (ok && value >= 0) release.size = value;
  }
  release.sha256 = manifestText(object.value(u"sha256"));
  release.signature = manifestText(object.value(u"signature"));
  release.version = manifestText(object.value(u"version"));
  return release;
}

QCoro::Task<AppImageRelease> fetchAppImageManifest(QUrl manifest, std::chrono::milliseconds timeout) {
  QNetworkAccessManager network;
  QNetworkRequest request(manifest);
  // With this policy Qt holds a redirect until redirectAllowed is emitted, so no hop is followed
  // before its target is checked.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  QNetworkReply* reply = network.get(request);
  QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
    if (AppImageUpdater::isAllowedUrl(target))
      emit reply->redirectAllowed();
    else
      reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
    if (received > kMaxManifestBytes) reply->abort();
  });
  QTimer deadline;
  deadline.setSingleShot(true);
  // Bounds the whole request, not the silence between chunks.
  QObject::connect(&deadline, &QTimer::timeout, reply, [reply] { reply->abort(); });
  deadline.start(timeout);
  // Resumed from the event loop, never inside the reply's own signal.
  Wakeup finished;
  QObject::connect(reply, &QNetworkReply::finished, reply, [&finished] { finished.fire(); });
  co_await finished;
  // A single-shot timer is inactive once it has fired. Read this before stop(), which would make
  // every request look timed out.
  const bool timedOut = !deadline.isActive();
  deadline.stop();
  reply->deleteLater();
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Tested before the reply's error, since a 404 sets both and the status says more.
  if (status.isValid() && status.toInt() != 200)
    throw manifestFailure(QStringLiteral("HTTP %1").arg(status.toInt()));
  if (timedOut) throw manifestFailure(QStringLiteral("délai d'attente dépassé"));
  if (reply->error() != QNetworkReply::NoError) throw manifestFailure(reply->errorString());
  const QByteArray body = reply->readAll();
  if (body.size() > kMaxManifestBytes) throw manifestFailure(QStringLiteral("trop grand"));
  co_return appImageReleaseFromManifest(body);
}

}  // namespace tavro
