/*
 * Answers one HTTP request per connection on a pair of loopback servers that share a port. listen
 * binds the pair; each connection then passes through accept, read and answer, its bytes gathering
 * in a buffer of its own until the blank line that ends the head. pending_ holds the sockets not
 * yet answered, which is how close knows what to drop. An answered socket leaves that list and its
 * parent, and deletes itself once disconnected.
 */
#include "platform/loopback_listener.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tavro {

namespace {

QByteArray reasonOf(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    default:
      return "Not Found";
  }
}

// A Host header that is a plain host name or address with an optional port;
// anything else (user info, paths, spaces) is not trusted as part of an address.
bool plainHost(const QByteArray& host) {
  // An empty value fails as well, so a missing Host header takes the same fallback as a malformed
  // one.
  static const QRegularExpression pattern(QStringLiteral("^(?:[A-Za-z0-9.-]+|\\[[0-9A-Fa-f:.]+\\])(?::[0-9]{1,5})?$"));
  return pattern.match(QString::fromLatin1(host)).hasMatch();
}

// The request of a head ("GET /path HTTP/1.1" and its header lines), or
// nothing when the head is malformed.
std::optional<LoopbackRequest> parseHead(const QByteArray& head, quint16 port) {
  const QList<QByteArray> lines = head.split('\n');
  const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
  if (start.size() != 3 || !start[2].startsWith("HTTP/") || !start[1].startsWith('/')) return std::nullopt;
  QByteArray host;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).trimmed().compare("host", Qt::CaseInsensitive) == 0) {
      // The first Host header counts; later ones are not read.
      host = line.mid(colon + 1).trimmed();
      break;
    }
  }
  if (!plainHost(host)) host = "127.0.0.1:" + QByteArray::number(port);
  const QUrl address = QUrl::fromEncoded("http://" + host + start[1], QUrl::TolerantMode);
  if (!address.isValid()) return std::nullopt;
  return LoopbackRequest{.method = start[0], .address = address};
}

void send(QTcpSocket* socket, const LoopbackAnswer& answer) {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonOf(answer.status) + "\r\n";
  if (!answer.contentType.isEmpty()) out += "Content-Type: " + answer.contentType + "\r\n";
  out += "Content-Length: " + QByteArray::number(answer.body.size()) +
         "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + answer.body;
  socket->write(out);
  socket->flush();
}

}  // namespace

LoopbackAnswer LoopbackAnswer::html(const QString& page, std::function<void()> after) {
  return {.status = 200, .contentType = "text/html; charset=utf-8", .body = page.toUtf8(), .after = std::move(after)};
}

LoopbackListener::LoopbackListener(QObject* parent) : QObject(parent) {}

LoopbackListener::~LoopbackListener() { close(); }

void LoopbackListener::listen() {
  close();
  // The port that 127.0.0.1 got may be taken on ::1: then another pair.
  for (int attempt = 0; attempt < 8; ++attempt) {
    auto v4 = std::make_unique<QTcpServer>();
    if (!v4->listen(QHostAddress::LocalHost, 0)) throw LoopbackListenError(v4->errorString().toStdString());
    const quint16 port = v4->serverPort();
    auto v6 = std::make_unique<QTcpServer>();
    const bool both = v6->listen(QHostAddress::LocalHostIPv6, port);
    if (!both && v6->serverError() == QAbstractSocket::AddressInUseError) continue;
    servers_.push_back(std::move(v4));
    if (both) servers_.push_back(std::move(v6));  // else this computer has no IPv6 loopback
    port_ = port;
    for (const auto& server : servers_) {
      QTcpServer* raw = server.get();
      connect(raw, &QTcpServer::newConnection, this, [this, raw] { accept(raw); });
    }
    return;
  }
  throw LoopbackListenError("no loopback port free on both 127.0.0.1 and ::1");
}

bool LoopbackListener::isListening() const { return !servers_.empty(); }

void LoopbackListener::close() {
  for (const auto& server : servers_) server->close();
  servers_.clear();
  // The list is emptied before the sockets are aborted, so the loop runs over a list of its own.
  for (const QPointer<QTcpSocket>& socket : std::exchange(pending_, {})) {
    if (!socket) continue;
    socket->abort();
    socket->deleteLater();
  }
}

void LoopbackListener::accept(QTcpServer* server) {
  while (QTcpSocket* socket = server->nextPendingConnection()) {
    // The server is the socket's first parent; without this move, destroying the server would
    // delete the socket too.
    socket->setParent(this);
    pending_.emplace_back(socket);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] { read(socket, *buffer); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The time runs from the connection's start and is not extended by arriving bytes. It is not
    // stopped by an answer either, so it also ends a connection whose answer is still stuck. With
    // the socket as context, the timer ends with it.
    QTimer::singleShot(kIdleMs, socket, [socket] {
      socket->abort();
      socket->deleteLater();
    });
    // Bytes that came before readyRead was connected may bring no further signal, so they are read
    // now.
    if (socket->bytesAvailable() > 0) read(socket, *buffer);
  }
}

void LoopbackListener::read(QTcpSocket* socket, QByteArray& buffer) {
  buffer.append(socket->readAll());
  const qsizetype end = buffer.indexOf("\r\n\r\n");
  if (end < 0 && buffer.size() <= kMaxHead) return;
  // Ends the readyRead calls, so bytes that follow the head cannot cause a second answer. The
  // deleteLater connection has the socket itself as receiver and stays.
  socket->disconnect(this);
  // The second test is needed because a single read can bring in a long head together with its
  // end.
  if (end < 0 || end > kMaxHead) {
    std::erase_if(pending_, [socket](const QPointer<QTcpSocket>& p) { return !p || p == socket; });
    socket->abort();
    socket->deleteLater();
    return;
  }
  const std::optional<LoopbackRequest> request = parseHead(buffer.left(end), port_);
  buffer.clear();
  // A malformed head becomes a request with an empty method, which answer turns into 400.
  answer(socket, request.value_or(LoopbackRequest{}));
}

void LoopbackListener::answer(QTcpSocket* socket, const LoopbackRequest& request) {
  // Taken out before the handler runs, so a close() made by the handler or by reply.after does not
  // abort this connection.
  std::erase_if(pending_, [socket](const QPointer<QTcpSocket>& p) { return !p || p == socket; });
  LoopbackAnswer reply;
  if (request.method.isEmpty())
    reply.status = 400;
  else if (handler_)
    reply = handler_(request);
  // Once answered, the connection lives on its own until the answer is out,
  // even if the listener is closed or deleted meanwhile.
  socket->setParent(nullptr);
  send(socket, reply);
  // Closes only after the written bytes have gone out; the disconnected signal then deletes the
  // socket, which no longer has a parent to do so.
  socket->disconnectFromHost();
  if (reply.after) reply.after();
}

}  // namespace tavro

#include "moc_loopback_listener.cpp"
