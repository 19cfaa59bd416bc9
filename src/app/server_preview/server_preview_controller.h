#pragma once
// The one server preview of a signed-in session: starts it for a reply's
// files, follows it (status reads every 2 s, 5 s after 90, heartbeats while a
// pane shows it), switches it to newer replies, restarts and stops it, and
// stops it 2 s after the last pane went away. Panes read it and call it.

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include "api/api_exception.h"
#include "models/server_preview.h"
#include "util/clock.h"

namespace tavro {

class ApiClient;
class ServerPreviewApi;

/// Whether the page at a preview address the service named may be shown:
/// over https, or over http on the loopback; an address on this computer or
/// its local network only while the service itself is local too (a local
/// development service).
bool previewAddressUsable(const QUrl& address, const QUrl& serviceBase);

class ServerPreviewController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the chat state of a session")

 public:
  enum class Action { start, sync, restart };
  Q_ENUM(Action)
  /// In this order; panes choose their view by it.
  enum class Phase { idle, launching, starting, ready, failed, stopped, refused };
  Q_ENUM(Phase)

  static constexpr std::chrono::milliseconds kPollInterval{2000};
  static constexpr std::chrono::milliseconds kSlowPollInterval{5000};
  static constexpr int kSlowPollAfter = 90;
  static constexpr std::chrono::milliseconds kStopGrace{2000};

  explicit ServerPreviewController(ApiClient& api, QObject* parent = nullptr);
  ~ServerPreviewController() override;

  const std::optional<ServerPreview>& preview() const { return preview_; }
  std::optional<Action> action() const { return action_; }
  const std::optional<ApiException>& refusal() const { return refusal_; }
  const std::optional<ApiException>& actionError() const { return actionError_; }
  std::optional<Action> failedAction() const { return failedAction_; }
  const std::optional<QUrl>& lastUrl() const { return lastUrl_; }
  int reloadCount() const { return reloadCount_; }
  /// In the foreground with at least one visible pane.
  bool visible() const;
  /// The address the panes show.
  std::optional<QUrl> url() const;
  bool concerns(const std::optional<QString>& conversationId) const;
  Phase phaseFor(const std::optional<QString>& conversationId) const;

  void attach(const QObject* pane, bool visible = true);
  void detach(const QObject* pane);
  void setViewVisible(const QObject* pane, bool visible);
  void setForeground(bool foreground);

  void start(QString conversationId, QString messageId);
  void show(std::optional<QString> conversationId, std::optional<QString> messageId);
  void sync(QString messageId);
  void retrySync();
  void restart();
  void stop();
  void reload();
  void dismissError();
  void heartbeat();
  void refresh();
  void dispose();

 signals:
  /// Anything the panes read changed.
  void changed();

 private:
  QCoro::Task<> runStart(QString messageId, quint64 generation);
  QCoro::Task<> runSync(QString sessionId, QString messageId, quint64 generation);
  QCoro::Task<> runRestart(QString sessionId, quint64 generation);
  /// Applies a sync's or restart's answer, or its failure, unless a newer
  /// action or the end of the session overtook it.
  QCoro::Task<> settleAction(Action action, QCoro::Task<ServerPreview> request, quint64 generation);
  QCoro::Task<> runHeartbeat(QString sessionId, quint64 generation);
  QCoro::Task<> runRefresh(QString sessionId, quint64 generation);
  void stopQuietly(const ServerPreview& session);

  bool open() const;
  bool stale(quint64 generation, const QString& sessionId) const;
  static bool isStopped(const ApiException& error);
  void apply(const ServerPreview& session, bool reload = false);
  void close(std::optional<QString> reason);
  void settle();
  void realign();
  void flushPendingSync();
  void startBeat(std::chrono::seconds period);
  void restartBeat();
  void cancelBeat();
  void onBeat();
  void schedulePoll();
  void cancelPoll();
  void cancelGrace();
  bool usableAddress(const QUrl& address) const;

  ApiClient& client_;
  std::unique_ptr<ServerPreviewApi> api_;

  std::optional<ServerPreview> preview_;
  std::optional<Action> action_;
  std::optional<ApiException> refusal_;
  std::optional<ApiException> actionError_;
  std::optional<Action> failedAction_;
  std::optional<QUrl> lastUrl_;
  int reloadCount_ = 0;

  std::optional<QString> conversationId_;
  std::optional<QString> requestedMessageId_;
  std::optional<QString> pendingMessageId_;
  QHash<const QObject*, bool> views_;
  bool foreground_ = true;
  std::unique_ptr<Timer> beatTimer_;
  std::optional<std::chrono::seconds> beatInterval_;
  bool beatDue_ = false;
  bool beating_ = false;
  std::unique_ptr<Timer> pollTimer_;
  bool polling_ = false;
  int pollCount_ = 0;
  std::unique_ptr<Timer> graceTimer_;
  quint64 generation_ = 0;
  bool disposed_ = false;
};

}  // namespace tavro
