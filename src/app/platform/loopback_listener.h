#pragma once
// A small HTTP listener on this computer's loopback addresses, for the
// browser's return from the service's pages. It is bound from the moment its
// port is known (no window in which another program could take the port),
// on 127.0.0.1 and on ::1 at the same port so that "localhost" reaches it
// whichever address the browser tries first. It reads a request's head only
// and answers each request once, closing the connection.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace tavro {

struct LoopbackRequest {
  QByteArray method;
  /// The full address of the request: "http://" + its Host header (the
  /// listener's own address when that is missing or malformed) + its target.
  QUrl address;

  QString path() const { return address.path(); }
  QUrlQuery query() const { return QUrlQuery(address); }
};

struct LoopbackAnswer {
  int status = 404;
  QByteArray contentType;
  QByteArray body;
  /// Runs once the answer was handed to the connection.
  std::function<void()> after;

  static LoopbackAnswer notFound() { return {}; }
  static LoopbackAnswer html(const QString& page, std::function<void()> after = {});
};

/// The loopback port could not be bound.
class LoopbackListenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LoopbackListener : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<LoopbackAnswer(const LoopbackRequest&)>;

  explicit LoopbackListener(QObject* parent = nullptr);
  ~LoopbackListener() override;

  /// Binds 127.0.0.1 at a port the system picks, and ::1 at the same port
  /// when this computer has IPv6. Throws `LoopbackListenError`.
  void listen();
  quint16 port() const { return port_; }
  bool isListening() const;
  /// Every request is answered by the handler (404 while there is none).
  void setHandler(Handler handler) { handler_ = std::move(handler); }
  /// Stops listening and drops the connections not yet answered; an answer
  /// already given is still delivered. Safe to call more than once.
  void close();

  /// Largest request head read; a longer one is dropped.
  static constexpr int kMaxHead = 16 * 1024;
  /// A connection that sends no complete head within this time is dropped.
  static constexpr int kIdleMs = 30 * 1000;

 private:
  void accept(QTcpServer* server);
  void read(QTcpSocket* socket, QByteArray& buffer);
  /// A request without method (a malformed head) gets 400.
  void answer(QTcpSocket* socket, const LoopbackRequest& request);

  std::vector<std::unique_ptr<QTcpServer>> servers_;
  std::vector<QPointer<QTcpSocket>> pending_;
  quint16 port_ = 0;
  Handler handler_;
};

}  // namespace tavro
