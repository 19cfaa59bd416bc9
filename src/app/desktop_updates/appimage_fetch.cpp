/*
 * Downloads one file over HTTP into a QFile the caller supplies, under a size cap and two time
 * limits. start() sends the request, onHead() judges the status once, onData() writes the chunks
 * and reports progress, and onFinished() settles the result. Success and failure both end in
 * finish(), which emits finished() once; failure_ is set beforehand when something went wrong. The
 * file is neither opened nor closed here, and a failure can leave part of the body in it.
 */
#include "appimage_fetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

namespace tavro {

AppImageFetch::AppImageFetch(QNetworkAccessManager* network, QFile* file, Limits limits, UpdateProgress progress,
                             QObject* parent)
    : QObject(parent), network_(network), file_(file), limits_(limits), progress_(std::move(progress)) {
  headTimer_.setSingleShot(true);
  idleTimer_.setSingleShot(true);
  connect(&headTimer_, &QTimer::timeout, this,
          [this] { fail(DesktopUpdateException(QStringLiteral("download"), QStringLiteral("délai d'attente dépassé"))); });
  connect(&idleTimer_, &QTimer::timeout, this, [this] {
    fail(DesktopUpdateException(QStringLiteral("download"), QStringLiteral("délai de lecture dépassé")));
  });
}

AppImageFetch::~AppImageFetch() {
  // Disconnected before abort(), which emits finished() and would otherwise call back into an
  // object being destroyed.
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
  }
}

void AppImageFetch::start(const QUrl& url) {
  QNetworkRequest request(url);
  // Redirects are followed only to addresses an update may come from.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  reply_ = network_->get(request);
  connect(reply_, &QNetworkReply::redirected, this, [this](const QUrl& target) {
    if (AppImageUpdater::isAllowedUrl(target))
      emit reply_->redirectAllowed();
    else
      fail(DesktopUpdateException(QStringLiteral("bad_url"), target.toString()));
  });
  connect(reply_, &QNetworkReply::metaDataChanged, this, &AppImageFetch::onHead);
  connect(reply_, &QNetworkReply::readyRead, this, &AppImageFetch::onData);
  connect(reply_, &QNetworkReply::finished, this, &AppImageFetch::onFinished);
  // Runs across the whole chain of redirects, since onHead() stops it only at a final status.
  headTimer_.start(limits_.firstByte);
}

void AppImageFetch::onHead() {
  // Called from three places, so headSeen_ makes the work below happen once.
  if (done_ || headSeen_ || !reply_) return;
  const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) return;
  if (const int code = status.toInt(); code >= 300 && code < 400) return;  // a redirect's head
  headSeen_ = true;
  headTimer_.stop();
  idleTimer_.start(limits_.idle);
  // Only 200 counts: another success code such as 206 also ends as a failure.
  ok200_ = status.toInt() == 200;
  if (!ok200_) return;  // the body is discarded, the status reported at the end
  // The size given by the caller wins over the Content-Length header for progress.
  if (limits_.releaseSize) {
    total_ = limits_.releaseSize;
  } else {
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) total_ = length.toLongLong();
  }
  // No value means the total is unknown or zero, so no fraction can be given.
  if (progress_) progress_(total_ && *total_ >= 1 ? std::optional<double>(0.0) : std::nullopt);
}

void AppImageFetch::onData() {
  if (done_ || !reply_) return;
  onHead();
  if (!headSeen_) return;
  // Each chunk restarts the idle limit, so a slow but steady download is not cut off.
  idleTimer_.start(limits_.idle);
  const QByteArray chunk = reply_->readAll();
  if (!ok200_) return;
  received_ += chunk.size();
  // A declared size lowers the cap, never lifts it: a manifest announcing a
  // terabyte must not fill the disk before the signature is checked.
  const qint64 limit = limits_.releaseSize ? std::min(*limits_.releaseSize, limits_.maxBytes) : limits_.maxBytes;
  // With a cap of 80 bytes, a declared size of 100 leaves the limit at 80, while one of 50 lowers
  // it to 50. The check precedes the write, so the excess chunk never reaches the file.
  if (received_ > limit) {
    fail(DesktopUpdateException(QStringLiteral("verification"), QStringLiteral("fichier plus grand que prévu")));
    return;
  }
  if (file_->write(chunk) != chunk.size()) {
    fail(DesktopUpdateException(QStringLiteral("download"), file_->errorString()));
    return;
  }
  if (progress_)
    progress_(total_ && *total_ > 0
                  ? std::optional<double>(std::clamp(double(received_) / double(*total_), 0.0, 1.0))
                  : std::nullopt);
}

void AppImageFetch::onFinished() {
  if (done_ || !reply_) return;
  // The reply can end before its head or last bytes were handled, so both are caught up here.
  onHead();
  if (reply_->bytesAvailable() > 0) onData();
  // onData() may have failed and cleared reply_, which the next line uses.
  if (done_) return;
  const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Checked before the network error, because Qt also reports an error for codes such as 404 and
  // the plain status says more.
  if (headSeen_ && !ok200_) {
    fail(DesktopUpdateException(QStringLiteral("download"), QStringLiteral("HTTP %1").arg(status)));
    return;
  }
  if (reply_->error() != QNetworkReply::NoError) {
    fail(DesktopUpdateException(QStringLiteral("download"), reply_->errorString()));
    return;
  }
  // Writes may still sit in the file's buffer, so a full disk can show up only here.
  if (!file_->flush()) {
    fail(DesktopUpdateException(QStringLiteral("download"), file_->errorString()));
    return;
  }
  finish();
}

void AppImageFetch::fail(DesktopUpdateException failure) {
  // The first failure is kept; later ones are ignored.
  if (done_) return;
  failure_ = std::move(failure);
  finish();
}

void AppImageFetch::finish() {
  done_ = true;
  headTimer_.stop();
  idleTimer_.stop();
  if (reply_) {
    QNetworkReply* reply = reply_;
    // Cleared and disconnected before abort(), whose own finished() signal would otherwise lead
    // back into onFinished().
    reply_ = nullptr;
    reply->disconnect(this);
    if (!reply->isFinished()) reply->abort();
    reply->deleteLater();
  }
  // Emitted last, when the timers are stopped and the reply is released, so listeners see the
  // final state.
  emit finished();
}

}  // namespace tavro

#include "moc_appimage_fetch.cpp"
