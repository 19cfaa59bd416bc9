/*
 * Plays back a fixed answer through the QNetworkReply interface, so that code written for network
 * replies can read it unchanged. The constructor sets the head and opens the device, and deliver
 * emits the signals on a later turn of the event loop, when the caller has had time to connect.
 * Either deliver or abort finishes the reply; both test isFinished first, so finished is emitted
 * once.
 */
#include "api/local_reply.h"

#include <QTimer>
#include <cstring>

namespace tavro {

LocalReply::LocalReply(const QNetworkRequest& request, const QByteArray& method, int status, const QByteArray& reason,
                       QList<std::pair<QByteArray, QByteArray>> headers, QByteArray body, QObject* parent)
    : QNetworkReply(parent), body_(std::move(body)) {
  setRequest(request);
  setUrl(request.url());
  setOperation(QNetworkAccessManager::CustomOperation);
  setAttribute(QNetworkRequest::CustomVerbAttribute, method);
  // A status of 0 leaves the attribute unset, which is how deliver recognises a request that
  // failed.
  if (status > 0) {
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, reason);
  }
  for (const auto& [name, value] : headers) setRawHeader(name, value);
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  // Answered from the event loop, like a reply from the network.
  QTimer::singleShot(0, this, &LocalReply::deliver);
}

void LocalReply::deliver() {
  if (isFinished()) return;
  if (!attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
    // No status: a request that could not be sent at all.
    setError(OperationCanceledError, QStringLiteral("Client closed"));
    // Set before the signals, so that handlers already see a finished reply.
    setFinished(true);
    emit errorOccurred(OperationCanceledError);
    emit finished();
    return;
  }
  emit metaDataChanged();
  if (!body_.isEmpty()) emit readyRead();
  if (isFinished()) return;  // aborted by a handler
  setFinished(true);
  emit finished();
}

void LocalReply::abort() {
  if (isFinished()) return;
  setError(OperationCanceledError, QStringLiteral("Operation canceled"));
  setFinished(true);
  emit errorOccurred(OperationCanceledError);
  emit finished();
}

// The base class adds bytes it holds itself, such as those put back by ungetChar.
qint64 LocalReply::bytesAvailable() const { return body_.size() - offset_ + QIODevice::bytesAvailable(); }

qint64 LocalReply::readData(char* data, qint64 maxSize) {
  const qint64 n = qMin(maxSize, qint64(body_.size()) - offset_);
  // For QIODevice -1 means that no more data will come and 0 that there is none yet, so the end is
  // reported only once the reply has finished.
  if (n <= 0) return isFinished() ? -1 : 0;
  std::memcpy(data, body_.constData() + offset_, size_t(n));
  offset_ += n;
  return n;
}

}  // namespace tavro

#include "moc_local_reply.cpp"
