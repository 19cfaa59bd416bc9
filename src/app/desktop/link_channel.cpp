/*
 * Passes links between starts of the program over a local socket, as lines of text: `link <text>`
 * and `raise`. A start first tries handOver(); if no instance of the same user answers, it calls
 * listen() and becomes the receiver. Links that arrive before subscribe() wait in kept_, and later
 * ones go straight to the subscriber.
 */
#include "desktop/link_channel.h"
#include "util/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/desktop_window.h"

namespace tavro {

namespace {

// Applies to each blocking wait separately, not to the whole hand-over.
constexpr int kChannelWaitMs = 2000;

/// Whether the other end of a connected local socket runs as this user.
bool peerIsThisUser(const QLocalSocket& socket) {
  ucred credentials{};
  socklen_t length = sizeof(credentials);
  const auto fd = int(socket.socketDescriptor());
  if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  return credentials.uid == getuid();
}

// A line break inside a link would split it into two messages of the line protocol.
bool channelIsLinkText(const QString& text) {
  return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

}  // namespace

LinkChannel::LinkChannel(QObject* parent) : QObject(parent) {}

LinkChannel::~LinkChannel() = default;

LinkChannel* LinkChannel::instance() {
  static QPointer<LinkChannel> shared;
  if (!shared) shared = new LinkChannel(QCoreApplication::instance());
  return shared;
}

QString LinkChannel::serverName() {
  // The user id keeps the names of two users apart even without a runtime folder: user 1000 gets
  // `tavro-links-1000`.
  const QString name = QStringLiteral("tavro-links-%1").arg(getuid());
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return QDir(runtime).filePath(name);
  return name;
}

std::optional<QString> LinkChannel::launchLinkOf(const QStringList& arguments) {
  // Starts at 1 because the first argument is the program itself.
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (arguments.at(i).startsWith(QLatin1String("tavro:"), Qt::CaseInsensitive)) return arguments.at(i);
  return std::nullopt;
}

bool LinkChannel::handOver(const QString& serverName, const std::optional<QString>& link) {
  QLocalSocket socket;
  socket.connectToServer(serverName);
  // The waitFor calls drive the socket by blocking, so the hand-over needs no running event loop.
  if (!socket.waitForConnected(kChannelWaitMs)) return false;
  // A socket of another user never gets our links.
  if (!peerIsThisUser(socket)) {
    qCDebug(lcDesktop, "Liens de l'app : le programme en cours n'est pas à cet utilisateur");
    return false;
  }
  QByteArray message;
  if (link && channelIsLinkText(*link)) message += "link " + link->toUtf8() + '\n';
  message += "raise\n";
  // An oversized link is given up, but the running window is still asked to come forward.
  if (message.size() > maxMessageBytes) message = "raise\n";
  socket.write(message);
  socket.flush();
  while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kChannelWaitMs)) {
  }
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kChannelWaitMs);
  return true;
}

bool LinkChannel::listen(const QString& serverName, std::optional<QString> launchLink) {
  // Kept before listening starts, so the launch link still reaches the subscriber when the socket
  // cannot be opened.
  if (launchLink && channelIsLinkText(*launchLink)) kept_.append(*launchLink);
  server_ = std::make_unique<QLocalServer>();
  // Must be set before listen(), which creates the socket with these access rights.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  server_->setMaxPendingConnections(8);
  if (!server_->listen(serverName)) {
    // Left behind by an instance that ended without closing it.
    QLocalServer::removeServer(serverName);
    if (!server_->listen(serverName)) {
      qCDebug(lcDesktop, "Liens de l'app indisponibles : %s", qPrintable(server_->errorString()));
      server_.reset();
      return false;
    }
  }
  connect(server_.get(), &QLocalServer::newConnection, this, &LinkChannel::accept);
  return true;
}

void LinkChannel::accept() {
  // One newConnection signal may stand for several waiting sockets, so the queue is drained.
  while (QLocalSocket* socket = server_ ? server_->nextPendingConnection() : nullptr) {
    if (!peerIsThisUser(*socket)) {
      socket->abort();
      // The disconnected handler below is not connected yet for this socket, so it is deleted by
      // hand.
      socket->deleteLater();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Data may have arrived before readyRead was connected and would then raise no new signal.
    read(socket);
  }
}

void LinkChannel::read(QLocalSocket* socket) {
  // What is buffered past the last full line waits on the socket itself.
  while (socket->canReadLine()) {
    // The limit lets 65536 bytes plus the line break through; a longer line comes back without its
    // break and ends the connection.
    const QByteArray line = socket->readLine(maxMessageBytes + 1);
    if (!line.endsWith('\n')) {
      socket->abort();
      return;
    }
    const QString text = QString::fromUtf8(line.chopped(1));
    if (text == QLatin1String("raise")) {
      if (DesktopWindow* window = DesktopWindow::instance()) window->bringToFront();
      emit raiseRequested();
    } else if (text.startsWith(QLatin1String("link "))) {
      deliver(text.mid(5));
    }
  }
  // A partial line may wait for its end only up to the limit; past it the connection is dropped.
  if (socket->bytesAvailable() > maxMessageBytes) {
    socket->abort();
  }
}

void LinkChannel::subscribe(std::function<void(const QString&)> onLink) {
  onLink_ = std::move(onLink);
  // The list is emptied before the loop, so a link delivered from inside the callback goes
  // straight to onLink_ and does not disturb the iteration.
  const QStringList kept = std::exchange(kept_, {});
  for (const QString& link : kept) onLink_(link);
}

void LinkChannel::deliver(const QString& link) {
  if (onLink_) onLink_(link);
  else kept_.append(link);
}

bool handOverToRunningInstance(const QStringList& arguments) {
  const QString name = LinkChannel::serverName();
  const std::optional<QString> link = LinkChannel::launchLinkOf(arguments);
  // The hand-over must come first: listen() removes an existing socket of that name, which could
  // belong to a running instance.
  if (LinkChannel::handOver(name, link)) return true;
  // The result is not used: without a socket the program still starts, and only later hand-overs
  // are lost.
  LinkChannel::instance()->listen(name, link);
  return false;
}

}  // namespace tavro

#include "moc_link_channel.cpp"
