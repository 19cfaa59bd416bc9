#pragma once
// The reply to a message, edit or retry, read as server-sent events.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>

#include "api/sse.h"

class QNetworkReply;

namespace tavro {

class SignalingClient;

/// An error reported by a reply stream; the stream goes on unless it ends.
struct StreamError {
  enum class Kind { FirstByteTimeout, Transport };
  Kind kind = Kind::Transport;
  QString message;
  std::chrono::milliseconds duration{0};  ///< the guard's duration for a time-out
};

/// Owns its own HTTP client, its request and the abort of both.
class MessageStream : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kFirstByteMessage = "Premier octet du flux non reçu";

  MessageStream(std::unique_ptr<SignalingClient> client, QNetworkReply* reply,
                std::chrono::milliseconds firstByteTimeout, QObject* parent = nullptr);
  ~MessageStream() override;

  /// Starts delivering events; the first-byte guard starts now. Only the
  /// first call counts.
  void listen();
  /// Aborts the request and closes the stream's client; no signal follows.
  /// Harmless when repeated, after the end or after the time-out.
  void cancel();
  bool isClosed() const { return closed_; }

 signals:
  /// One event, in stream order.
  void received(const tavro::SseEvent& event);
  /// A failure of the stream, in place among the events.
  void failed(const tavro::StreamError& error);
  /// The last signal of a stream that was not cancelled.
  void ended();

 private:
  void onReadyRead();
  void onFinished();
  void onFirstByteTimeout();
  void deliver(const QList<SseEvent>& events);
  /// The body stopped short of the length its head announced. Qt reports
  /// that as an error or, in some timings of the closing connection, as a
  /// clean end; both are the same failure here.
  bool cutShort() const;
  void stopListening();
  void closeClient();

  std::unique_ptr<SignalingClient> client_;
  QPointer<QNetworkReply> reply_;
  SseTransformer transformer_;
  QTimer firstByteTimer_;
  std::chrono::milliseconds firstByteTimeout_;
  bool listening_ = false;
  bool gotFirstChunk_ = false;
  qint64 bodyBytes_ = 0;
  bool ended_ = false;
  bool closed_ = false;
};

}  // namespace tavro

Q_DECLARE_METATYPE(tavro::StreamError)
