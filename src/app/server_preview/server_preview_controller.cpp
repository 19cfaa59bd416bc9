/*
 * Runs one preview session at a time against the service and tells panes about it through
 * changed(). start, sync and restart are exclusive through action_; each takes a new generation_,
 * sends its request and applies the answer only if that generation still holds. Heartbeats and
 * status reads run beside them and are dropped when an action or another session overtakes them.
 * Changes of panes, foreground or session state end in realign, which brings the timers in line
 * with the current state.
 */
#include "server_preview/server_preview_controller.h"

#include <QHostAddress>
#include <QPointer>

#include "api/api_client.h"
#include "api/server_preview_api.h"
#include "platform/local_network.h"
#include "util/logging.h"

namespace tavro {

namespace {

bool onLoopback(const QUrl& address) {
  const QString host = address.host();
  // A host that is a name rather than an IP literal gives a null QHostAddress, which is not
  // loopback; hence the separate test for localhost.
  return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

}  // namespace

bool previewAddressUsable(const QUrl& address, const QUrl& serviceBase) {
  const QString scheme = address.scheme().toLower();
  if (address.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) return false;
  // Both ends must be loopback: plain http on localhost is refused as soon as the service itself
  // is remote.
  if (scheme == QLatin1String("http") && !(onLoopback(address) && onLoopback(serviceBase))) return false;
  // Pages of a preview run the person's project: one named on this computer
  // or its network would open it to whatever listens there.
  return !isLocalNetworkHost(address.host()) || isLocalNetworkHost(serviceBase.host());
}

ServerPreviewController::ServerPreviewController(ApiClient& api, QObject* parent)
    : QObject(parent), client_(api), api_(std::make_unique<ServerPreviewApi>(api)) {}

ServerPreviewController::~ServerPreviewController() { dispose(); }

bool ServerPreviewController::visible() const {
  if (!foreground_) return false;
  for (const bool shown : views_) {
    if (shown) return true;
  }
  return false;
}

// A failed session still counts as open, so it can be synced, restarted, kept beating and stopped.
bool ServerPreviewController::open() const { return preview_ && preview_->status() != ServerPreviewStatus::stopped; }

bool ServerPreviewController::usableAddress(const QUrl& address) const {
  return previewAddressUsable(address, QUrl(client_.baseUrl()));
}

std::optional<QUrl> ServerPreviewController::url() const {
  if (!preview_ || refusal_) return std::nullopt;
  switch (preview_->status()) {
    case ServerPreviewStatus::ready:
      if (preview_->url() && usableAddress(*preview_->url())) return preview_->url();
      // While a session is starting again, or reports ready without a usable address, the panes
      // keep the last good page instead of going blank.
      return lastUrl_;
    case ServerPreviewStatus::starting: return lastUrl_;
    default: return std::nullopt;
  }
}

bool ServerPreviewController::concerns(const std::optional<QString>& conversationId) const {
  // A missing id on either side matches: with no conversation bound, the preview concerns them
  // all.
  return !conversationId_ || !conversationId || *conversationId_ == *conversationId;
}

ServerPreviewController::Phase ServerPreviewController::phaseFor(const std::optional<QString>& conversationId) const {
  if (!concerns(conversationId)) return Phase::idle;
  // Only a start has a phase of its own; during a sync or restart the status of the existing
  // session still decides.
  if (action_ == Action::start) return Phase::launching;
  if (refusal_) return Phase::refused;
  if (!preview_) return Phase::idle;
  switch (preview_->status()) {
    case ServerPreviewStatus::starting: return Phase::starting;
    case ServerPreviewStatus::ready: return Phase::ready;
    case ServerPreviewStatus::failed: return Phase::failed;
    case ServerPreviewStatus::stopped: return Phase::stopped;
  }
  return Phase::idle;
}

// ---- panes and foreground

void ServerPreviewController::attach(const QObject* pane, bool shown) {
  if (disposed_) return;
  // A pane attached within the 2 s grace, as when one view replaces another, keeps the session
  // alive. Pane pointers serve only as keys and are not dereferenced.
  cancelGrace();
  views_.insert(pane, shown);
  realign();
}

void ServerPreviewController::detach(const QObject* pane) {
  if (disposed_ || !views_.remove(pane)) return;
  if (views_.isEmpty()) {
    cancelGrace();
    // Only the departure of the last pane arms the timer; its callback checks again that no pane
    // came back.
    if (!graceTimer_) graceTimer_ = makeTimer();
    graceTimer_->start(kStopGrace, false, [this] {
      if (views_.isEmpty()) stop();
    });
  }
  realign();
}

void ServerPreviewController::setViewVisible(const QObject* pane, bool shown) {
  if (disposed_) return;
  const auto found = views_.find(pane);
  if (found == views_.end() || *found == shown) return;
  *found = shown;
  realign();
}

void ServerPreviewController::setForeground(bool foreground) {
  if (disposed_ || foreground_ == foreground) return;
  foreground_ = foreground;
  realign();
}

// ---- actions

void ServerPreviewController::start(QString conversationId, QString messageId) {
  if (disposed_ || action_) return;
  cancelGrace();
  action_ = Action::start;
  refusal_.reset();
  actionError_.reset();
  failedAction_.reset();
  pendingMessageId_.reset();
  // A session running for another conversation is replaced: stop it rather
  // than leave a machine of the service running unseen.
  if (open() && conversationId_ && *conversationId_ != conversationId) {
    // Must come before the reset, since the stop request needs the session's id. For the same
    // conversation the old preview stays until the answer replaces it in apply.
    stopQuietly(*preview_);
    preview_.reset();
    lastUrl_.reset();
    cancelBeat();
    cancelPoll();
  }
  conversationId_ = conversationId;
  requestedMessageId_ = messageId;
  const quint64 generation = ++generation_;
  emit changed();
  runStart(std::move(messageId), generation);
}

QCoro::Task<> ServerPreviewController::runStart(QString messageId, quint64 generation) {
  // The controller can be destroyed while the request is out. Each path after the await tests this
  // pointer before touching a member.
  QPointer<ServerPreviewController> self(this);
  try {
    const ServerPreview session = co_await api_->startServerPreview(messageId);
    if (!self) co_return;
    if (disposed_ || generation_ != generation) {
      // Overtaken by stop() or dispose(): the service has started a session that nobody follows,
      // so it is ended here.
      stopQuietly(session);
    } else {
      apply(session);
      restartBeat();
    }
  } catch (const ApiException& error) {
    if (!self) co_return;
    // An API error becomes the refusal that phaseFor reports and url() respects; other exceptions
    // are only logged, and the phase falls back to what preview_ says.
    if (!disposed_ && generation_ == generation) refusal_ = error;
  } catch (const std::exception& error) {
    if (!self) co_return;
    qCDebug(lcChat) << "aperçu serveur : lancement" << error.what();
  }
  // Cleared for an overtaken answer too, otherwise action_ would block later actions for good.
  if (action_ == Action::start) action_.reset();
  settle();
}

void ServerPreviewController::sync(QString messageId) {
  if (disposed_) return;
  if (action_) {
    // Only the newest request is kept: if B and then C arrive while an action runs, just C is sent
    // once it settles.
    pendingMessageId_ = std::move(messageId);
    return;
  }
  if (!open()) return;
  action_ = Action::sync;
  actionError_.reset();
  failedAction_.reset();
  requestedMessageId_ = messageId;
  // Polling returns to the quick interval, since the session may go through starting again.
  pollCount_ = 0;
  const quint64 generation = ++generation_;
  emit changed();
  runSync(preview_->id(), std::move(messageId), generation);
}

QCoro::Task<> ServerPreviewController::runSync(QString sessionId, QString messageId, quint64 generation) {
  QCoro::Task<ServerPreview> request = api_->syncServerPreview(sessionId, messageId);
  co_await settleAction(Action::sync, std::move(request), generation);
}

QCoro::Task<> ServerPreviewController::settleAction(Action action, QCoro::Task<ServerPreview> request,
                                                     quint64 generation) {
  QPointer<ServerPreviewController> self(this);
  try {
    const ServerPreview session = co_await std::move(request);
    if (!self) co_return;
    if (!disposed_ && generation_ == generation) {
      // A ready answer asks for a reload, because the address may be unchanged while the files
      // behind it are new. If the answer says starting, apply counts the reload when the session
      // comes back ready.
      apply(session, session.status() == ServerPreviewStatus::ready);
      // A sync is the person asking for the session back: its beat starts over.
      if (action == Action::sync) restartBeat();
    }
  } catch (const ApiException& error) {
    if (!self) co_return;
    if (!disposed_ && generation_ == generation) {
      // The session is already over on the service, so it is closed with its reason rather than
      // shown as a failed action that could be tried again.
      if (isStopped(error)) {
        close(asStringOrNull(field(error.body(), "reason")));
      } else {
        actionError_ = error;
        failedAction_ = action;
      }
    }
  } catch (const std::exception& error) {
    if (!self) co_return;
    qCDebug(lcChat) << "aperçu serveur :" << action << error.what();
  }
  if (action_ == action) action_.reset();
  settle();
}

void ServerPreviewController::retrySync() {
  // Needed because show() does not ask again for a message already requested, even when that
  // request failed.
  if (requestedMessageId_) sync(*requestedMessageId_);
}

void ServerPreviewController::restart() {
  if (disposed_ || action_ || !open()) return;
  action_ = Action::restart;
  actionError_.reset();
  failedAction_.reset();
  pollCount_ = 0;
  const quint64 generation = ++generation_;
  emit changed();
  runRestart(preview_->id(), generation);
}

QCoro::Task<> ServerPreviewController::runRestart(QString sessionId, quint64 generation) {
  QCoro::Task<ServerPreview> request = api_->restartServerPreview(sessionId);
  co_await settleAction(Action::restart, std::move(request), generation);
}

void ServerPreviewController::stop() {
  if (disposed_) return;
  cancelGrace();
  // Makes answers still on their way stale; a start's late answer is then stopped in runStart.
  ++generation_;
  // Taken out before changed() so that listeners see no session, while its id remains at hand for
  // the stop request below.
  const std::optional<ServerPreview> session = std::exchange(preview_, std::nullopt);
  conversationId_.reset();
  requestedMessageId_.reset();
  refusal_.reset();
  actionError_.reset();
  failedAction_.reset();
  lastUrl_.reset();
  pendingMessageId_.reset();
  cancelBeat();
  cancelPoll();
  emit changed();
  if (session) stopQuietly(*session);
}

// The lambda captures nothing on purpose: its closure dies at the end of the statement while the
// coroutine goes on, so the client and id travel as parameters, which live in the coroutine frame.
// For the same reason it makes its own API object instead of using api_.
void ServerPreviewController::stopQuietly(const ServerPreview& session) {
  if (session.status() == ServerPreviewStatus::stopped) return;
  // Runs to its end even when the controller is gone: the client is the
  // application's.
  [](ApiClient* client, QString id) -> QCoro::Task<> {
    ServerPreviewApi api(*client);
    try {
      co_await api.stopServerPreview(id);
    } catch (const ApiException& error) {
      qCDebug(lcChat).noquote() << QStringLiteral("Aperçu serveur : arrêt impossible (") + error.toString() +
                                       QStringLiteral(") ; le bac à sable s’éteindra seul.");
    } catch (const std::exception&) {
    }
  }(&client_, session.id());
}

void ServerPreviewController::reload() {
  if (disposed_ || !url()) return;
  ++reloadCount_;
  emit changed();
}

void ServerPreviewController::dismissError() {
  if (!actionError_) return;
  actionError_.reset();
  failedAction_.reset();
  emit changed();
}

// ---- heartbeat and status reads

void ServerPreviewController::heartbeat() {
  if (disposed_ || !open() || beating_) return;
  beatDue_ = false;
  beating_ = true;
  // Passes the current generation without raising it: a beat must not overtake an action, but an
  // action overtakes the beat.
  runHeartbeat(preview_->id(), generation_);
}

QCoro::Task<> ServerPreviewController::runHeartbeat(QString sessionId, quint64 generation) {
  QPointer<ServerPreviewController> self(this);
  try {
    const ServerPreview session = co_await api_->serverPreviewHeartbeat(sessionId);
    if (!self) co_return;
    if (!stale(generation, sessionId)) apply(session);
  } catch (const ApiException& error) {
    if (!self) co_return;
    if (!stale(generation, sessionId)) {
      if (isStopped(error))
        close(asStringOrNull(field(error.body(), "reason")));
      else if (error.statusCode() == 404)
        close(std::nullopt);
    }
  } catch (const std::exception&) {
    if (!self) co_return;
  }
  // Reset for stale answers as well, or no further beat could be sent.
  beating_ = false;
  if (disposed_) co_return;
  emit changed();
  realign();
}

void ServerPreviewController::refresh() {
  if (disposed_ || !open() || polling_) return;
  polling_ = true;
  runRefresh(preview_->id(), generation_);
}

QCoro::Task<> ServerPreviewController::runRefresh(QString sessionId, quint64 generation) {
  QPointer<ServerPreviewController> self(this);
  try {
    const ServerPreview session = co_await api_->serverPreview(sessionId);
    if (!self) co_return;
    if (!stale(generation, sessionId)) {
      // Counts only answers that were read and still current; failures do not bring the slow
      // interval nearer.
      ++pollCount_;
      apply(session);
    }
  } catch (const ApiException& error) {
    if (!self) co_return;
    if (!stale(generation, sessionId) && error.statusCode() == 404) close(std::nullopt);
  } catch (const std::exception&) {
    if (!self) co_return;
  }
  // Must precede realign, whose schedulePoll sets no timer while a read is out. That call is what
  // keeps the chain of one-shot polls going.
  polling_ = false;
  if (disposed_) co_return;
  emit changed();
  realign();
}

void ServerPreviewController::dispose() {
  if (disposed_) return;
  // Set first so that a second call, such as the destructor's after an explicit dispose, does
  // nothing and late answers are ignored. No changed() is emitted.
  disposed_ = true;
  cancelBeat();
  cancelPoll();
  cancelGrace();
  if (open()) stopQuietly(*preview_);
}

// ---- state

bool ServerPreviewController::stale(quint64 generation, const QString& sessionId) const {
  // The id is compared as well as the generation, so an answer can never be applied to a session
  // other than the one it was asked for.
  return disposed_ || generation_ != generation || !preview_ || preview_->id() != sessionId;
}

bool ServerPreviewController::isStopped(const ApiException& error) {
  return error.statusCode() == 409 || error.hasCode("preview_stopped");
}

// Takes over the service's view of the session but emits nothing and schedules nothing; callers
// follow with settle, or with changed() and realign.
void ServerPreviewController::apply(const ServerPreview& session, bool reload) {
  const bool same = preview_ && preview_->id() == session.id();
  // Read before preview_ is overwritten, as the ready case below compares the old status with the
  // new one.
  const std::optional<ServerPreviewStatus> previous =
      same ? std::optional<ServerPreviewStatus>(preview_->status()) : std::nullopt;
  if (!same) {
    lastUrl_.reset();
    pollCount_ = 0;
    // Another session id makes heartbeats and status reads of the former session stale.
    ++generation_;
  }
  preview_ = session;
  if (session.conversationId()) conversationId_ = session.conversationId();
  switch (session.status()) {
    case ServerPreviewStatus::failed: lastUrl_.reset(); break;
    case ServerPreviewStatus::stopped:
      lastUrl_.reset();
      pendingMessageId_.reset();
      cancelBeat();
      cancelPoll();
      break;
    case ServerPreviewStatus::ready:
      if (session.url() && usableAddress(*session.url())) {
        // Ready, starting, ready with the same id counts one reload, as lastUrl_ survived the
        // restart. A first start has no lastUrl_, so nothing is counted: the new address itself
        // makes panes load.
        const bool comesBack = same && previous != ServerPreviewStatus::ready && lastUrl_;
        if (reload || comesBack) ++reloadCount_;
        lastUrl_ = session.url();
      }
      break;
    case ServerPreviewStatus::starting: break;
  }
}

void ServerPreviewController::close(std::optional<QString> reason) {
  if (!preview_) return;
  // Replaced rather than emptied, so panes can still tell a session that ended from one that never
  // was.
  preview_ = preview_->closed(std::move(reason));
  lastUrl_.reset();
  pendingMessageId_.reset();
  cancelBeat();
  cancelPoll();
}

// Common end of the actions. Callers clear action_ first, otherwise realign would hold back beats
// and polls and the parked sync would not go out.
void ServerPreviewController::settle() {
  if (disposed_) return;
  emit changed();
  realign();
  flushPendingSync();
}

void ServerPreviewController::realign() {
  if (disposed_) return;
  if (!open()) {
    cancelBeat();
    cancelPoll();
    return;
  }
  const std::chrono::seconds period = preview_->heartbeatInterval();
  // A running timer with the right period is left alone; restarting it on each call would push the
  // beat back again and again.
  if (!timerActive(beatTimer_) || beatInterval_ != period) startBeat(period);
  if (visible() && beatDue_ && !action_) heartbeat();
  schedulePoll();
}

void ServerPreviewController::flushPendingSync() {
  // A parked message is sent only if it still differs from both the one shown and the one last
  // requested.
  if (!pendingMessageId_ || action_) return;
  const QString message = *std::exchange(pendingMessageId_, std::nullopt);
  if (open() && !refusal_ && preview_->messageId() != message && requestedMessageId_ != message) sync(message);
}

// Lets panes offer the reply they display. It follows a session but never starts one: without a
// bound conversation it returns.
void ServerPreviewController::show(std::optional<QString> conversationId, std::optional<QString> messageId) {
  if (disposed_ || !messageId || !conversationId_) return;
  if (!concerns(conversationId)) return;
  if (!action_) {
    if (open() && !refusal_ && *messageId != requestedMessageId_ && *messageId != preview_->messageId())
      sync(*messageId);
    return;
  }
  if (*messageId != requestedMessageId_) pendingMessageId_ = messageId;
}

void ServerPreviewController::startBeat(std::chrono::seconds period) {
  beatInterval_ = period;
  if (!beatTimer_) beatTimer_ = makeTimer();
  beatTimer_->start(period, true, [this] { onBeat(); });
}

void ServerPreviewController::restartBeat() {
  // The full period counts from now; with a 30 s interval the next beat comes 30 s after this
  // answer.
  beatDue_ = false;
  if (open()) startBeat(preview_->heartbeatInterval());
}

void ServerPreviewController::cancelBeat() {
  if (beatTimer_) beatTimer_->stop();
  beatInterval_.reset();
  beatDue_ = false;
}

void ServerPreviewController::onBeat() {
  if (disposed_ || !open()) return;
  // While hidden or busy no beat is sent. However many periods pass, one beat is owed, and realign
  // sends it once a pane is visible and no action runs.
  if (visible() && !action_)
    heartbeat();
  else
    beatDue_ = true;
}

void ServerPreviewController::schedulePoll() {
  const bool shouldPoll = visible() && !action_ && preview_ && preview_->status() == ServerPreviewStatus::starting;
  if (!shouldPoll) {
    cancelPoll();
    return;
  }
  if (timerActive(pollTimer_) || polling_) return;
  // After 89 counted reads the delay is still 2 s; from 90 on it is 5 s.
  const auto delay = pollCount_ >= kSlowPollAfter ? kSlowPollInterval : kPollInterval;
  if (!pollTimer_) pollTimer_ = makeTimer();
  pollTimer_->start(delay, false, [this] { refresh(); });
}

void ServerPreviewController::cancelPoll() {
  if (pollTimer_) pollTimer_->stop();
}

void ServerPreviewController::cancelGrace() {
  if (graceTimer_) graceTimer_->stop();
}

}  // namespace tavro

#include "moc_server_preview_controller.cpp"
