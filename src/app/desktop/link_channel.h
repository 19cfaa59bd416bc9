#pragma once
// How links reach the program on Linux: the launch argument, then links that
// later starts hand over through a per-user local socket (the user id in its
// name, owner-only, answered only for a peer of the same user, each message
// capped). A second start sends its link and a raise request and exits.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace tavro {

class LinkChannel : public QObject {
  Q_OBJECT

 public:
  /// The longest message a peer may send; a longer one is dropped.
  static constexpr qsizetype maxMessageBytes = 64 * 1024;

  explicit LinkChannel(QObject* parent);
  ~LinkChannel() override;
  static LinkChannel* instance();

  /// The socket's name: in the user's runtime folder when there is one.
  static QString serverName();
  /// The first argument of the tavro scheme, or nothing.
  static std::optional<QString> launchLinkOf(const QStringList& arguments);

  /// Hands `link` (maybe empty) and a raise request to a running instance;
  /// false when none answers (or one of another user).
  static bool handOver(const QString& serverName, const std::optional<QString>& link);

  /// Listens as the running instance; the launch link is delivered first.
  bool listen(const QString& serverName, std::optional<QString> launchLink);
  /// One subscriber: the launch link and the links kept so far come at once,
  /// later ones as they arrive.
  void subscribe(std::function<void(const QString&)> onLink);
  /// For tests: a link as if handed over.
  void deliver(const QString& link);

 signals:
  /// A second start asked for the window.
  void raiseRequested();

 private:
  void accept();
  void read(QLocalSocket* socket);

  std::unique_ptr<QLocalServer> server_;
  QStringList kept_;
  std::function<void(const QString&)> onLink_;
};

/// Listens for links as the first instance, or hands the launch link to the
/// running one: true when the caller (a second start) should exit now.
bool handOverToRunningInstance(const QStringList& arguments);

}  // namespace tavro
