/*
 * Turns the bytes of one network reply into a sequence of `received`, `failed` and `ended`
 * signals. `listen` connects the reply and starts the guard; bytes then run through the SSE
 * transformer and out through `deliver`. The flags `listening_`, `ended_` and `closed_` gate the
 * entry points, so late timer or network callbacks do nothing. A receiver may cancel or delete the
 * stream during a signal, so the code checks a `QPointer` to itself and `listening_` before it
 * goes on.
 */
#include "api/message_stream.h"

#include <QNetworkReply>

#include "api/signaling_client.h"
#include "api/http_exchange.h"

namespace tavro {

MessageStream::MessageStream(std::unique_ptr<SignalingClient> client, QNetworkReply* reply,
                             std::chrono::milliseconds firstByteTimeout, QObject* parent)
    : QObject(parent), client_(std::move(client)), reply_(reply), firstByteTimeout_(firstByteTimeout) {
  firstByteTimer_.setSingleShot(true);
  connect(&firstByteTimer_, &QTimer::timeout, this, &MessageStream::onFirstByteTimeout);
}

MessageStream::~MessageStream() {
  stopListening();
  closeClient();
}

void MessageStream::listen() {
  // A cancelled stream stays closed and a finished one stays ended, so neither can be started
  // again.
  if (listening_ || closed_ || ended_) return;
  listening_ = true;
  firstByteTimer_.start(firstByteTimeout_);
  // Without a reply the guard keeps running, so such a stream still ends, through the first-byte
  // time-out.
  if (!reply_) return;
  connect(reply_, &QNetworkReply::readyRead, this, &MessageStream::onReadyRead);
  connect(reply_, &QNetworkReply::finished, this, &MessageStream::onFinished);
  // What arrived before listening is delivered from the event loop, as later chunks are.
  QTimer::singleShot(0, this, [this] {
    if (!listening_ || !reply_) return;
    if (reply_->bytesAvailable() > 0) onReadyRead();
    if (reply_ && reply_->isFinished()) onFinished();
  });
}

void MessageStream::onReadyRead() {
  if (!listening_ || !reply_) return;
  const QByteArray bytes = reply_->readAll();
  if (bytes.isEmpty()) return;
  bodyBytes_ += bytes.size();
  if (!gotFirstChunk_) {
    gotFirstChunk_ = true;
    firstByteTimer_.stop();
  }
  deliver(transformer_.add(bytes));
}

void MessageStream::onFinished() {
  if (!listening_ || ended_ || !reply_) return;
  QPointer<MessageStream> self(this);
  if (reply_->bytesAvailable() > 0) onReadyRead();
  if (!self || !listening_ || !reply_) return;
  firstByteTimer_.stop();
  if (isTransportError(reply_->error()) || cutShort()) {
    const QString message = isTransportError(reply_->error()) ? reply_->errorString()
                                                              : QStringLiteral("Body cut short of its length");
    emit failed({StreamError::Kind::Transport, message, {}});
    if (!self || !listening_) return;
  }
  // Events that closing yields still go out after a transport failure, before `ended`.
  deliver(transformer_.close());
  if (!self || !listening_) return;
  // The client stays open after a normal end, until `cancel` or the destructor closes it.
  ended_ = true;
  stopListening();
  emit ended();
}

bool MessageStream::cutShort() const {
  // A decoded body's size says nothing of the length sent.
  const QByteArray encoding = reply_->rawHeader("Content-Encoding").trimmed().toLower();
  if (!encoding.isEmpty() && encoding != "identity") return false;
  bool known = false;
  const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
  // With 100 bytes announced, 80 read count as cut short and 100 do not; without a usable length
  // nothing is judged.
  return known && bodyBytes_ < announced;
}

void MessageStream::onFirstByteTimeout() {
  if (!listening_ || gotFirstChunk_ || ended_) return;
  QPointer<MessageStream> self(this);
  emit failed({StreamError::Kind::FirstByteTimeout, QString::fromUtf8(kFirstByteMessage), firstByteTimeout_});
  if (!self || !listening_) return;
  stopListening();
  ended_ = true;
  emit ended();
  if (!self) return;
  closeClient();
}

void MessageStream::deliver(const QList<SseEvent>& events) {
  QPointer<MessageStream> self(this);
  for (const SseEvent& e : events) {
    emit received(e);
    if (!self || !listening_) return;  // cancelled or deleted by a receiver
  }
}

void MessageStream::cancel() {
  // Disconnecting comes first because aborting a running reply emits `finished`, which must not
  // reach this object.
  stopListening();
  closeClient();
}

void MessageStream::stopListening() {
  listening_ = false;
  firstByteTimer_.stop();
  if (reply_) reply_->disconnect(this);
}

void MessageStream::closeClient() {
  if (closed_) return;
  closed_ = true;
  if (reply_) {
    reply_->abort();
    reply_->deleteLater();
  }
  if (client_) client_->close();
}

}  // namespace tavro

#include "moc_message_stream.cpp"
