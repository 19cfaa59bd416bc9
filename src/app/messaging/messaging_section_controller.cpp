/*
 * Holds the last overview of the channels, the pairing links handed out and the channel being
 * worked on, and turns them into list rows. begin() starts the first load; linkTask() fetches a
 * link, remembers it as pending and opens it, after which a timer and the return to the foreground
 * trigger quiet loads while a link is pending and the page is shown. Changes reach the page
 * through rebuild(), which rewrites the rows and emits viewChanged. The coroutines hold a QPointer
 * to the controller and test it after a wait, since the object can be destroyed while a request
 * runs.
 */
#include "messaging/messaging_section_controller.h"

#include <QGuiApplication>

#include "api/api_exception.h"
#include "messaging/messaging_api.h"
#include "chat/conversation_opener.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"
#include "util/last_active.h"
#include "services/settings_route.h"
#include "util/clipboard.h"
#include "util/links.h"

namespace tavro {

namespace {

QString messagingGlyph(const QString& channel) {
  if (channel == QLatin1String("telegram")) return QStringLiteral("paperPlane");
  if (channel == QLatin1String("messenger")) return QStringLiteral("messengerBubble");
  // A channel without a glyph of its own still gets a general one.
  return QStringLiteral("chat");
}

void messagingSnack(const QString& text) { NoticeController::instance()->inform(text); }

}  // namespace

MessagingSectionController::MessagingSectionController(QObject* parent)
    : QObject(parent), channels_(new MessagingChannelListModel(this)) {
  // The cast gives null under a plain QCoreApplication, and then no foreground signal is
  // connected.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) foregrounded();
    });
  // The rows store finished wording, so a language change has to build them again.
  if (L10n* scope = L10n::instance()) connect(scope, &L10n::languageChanged, this, &MessagingSectionController::rebuild);
}

MessagingSectionController::~MessagingSectionController() = default;

void MessagingSectionController::setSession(SessionController* session) {
  if (session_ == session) return;
  session_ = session;
  emit sessionChanged();
}

ConversationOpener* MessagingSectionController::opener() const { return opener_; }

void MessagingSectionController::setOpener(ConversationOpener* opener) {
  if (opener_ == opener) return;
  opener_ = opener;
  emit openerChanged();
}

void MessagingSectionController::setShown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  emit shownChanged();
  // Hiding the page stops the timer but keeps the pending links; showing it again starts a full
  // interval, so the next poll comes 4 s later and not at once.
  if (!shown_ && poll_) poll_->stop();
  if (shown_ && !pending_.isEmpty()) schedulePoll();
}

QString MessagingSectionController::failureText() const {
  return AppLocalizations::of().messagingLoadFailed(error_.value_or(QString()));
}

void MessagingSectionController::begin() {
  // begun_ is set only once there is a session, so a call that comes too early does not use up the
  // one first load.
  if (begun_ || !session_) return;
  begun_ = true;
  (void)load(false);
}

void MessagingSectionController::retry() { (void)load(false); }

// A loud load (quiet false) resets the error and drives loading_, which the progress indicator and
// failure card depend on. A quiet one, used for polls and after unlinking, leaves both alone, so a
// failed poll does not disturb what the page shows.
QCoro::Task<> MessagingSectionController::load(bool quiet) {
  if (!session_) co_return;
  QPointer<MessagingSectionController> self(this);
  if (!quiet) {
    loading_ = true;
    error_.reset();
    emit viewChanged();
  }
  try {
    QCoro::Task<MessagingOverview> call = MessagingApi(session_->api()).messaging();
    MessagingOverview overview = co_await std::move(call);
    if (!self) co_return;
    const QDateTime now = tavroNow();
    for (const MessagingChannelState& channel : overview.channels()) {
      // Only channels with a pending link matter here; a pending channel that the overview does
      // not list is left as it is.
      auto it = pending_.constFind(channel.channel());
      if (it == pending_.constEnd()) continue;
      // The link did its work once the channel is linked; otherwise it goes when its time has
      // passed. A link expiring at 12:10 survives a load at 12:09 and is dropped by one at 12:11.
      // The linked test comes first, so a link used just before expiry is still announced.
      if (channel.linked()) {
        dropPending(channel.channel());
        messagingSnack(AppLocalizations::of().messagingNowLinked(channel.name()));
      } else if (it->expiresAt() && *it->expiresAt() < now) {
        dropPending(channel.channel());
      }
    }
    // Moved only after the loop, whose `channel` references point into the local overview.
    overview_ = std::move(overview);
    // Called after the drops, so the timer stops here when no pending link is left.
    schedulePoll();
  } catch (const ApiException& error) {
    if (!self) co_return;
    if (!quiet) error_ = error.message();
  }
  if (!quiet) loading_ = false;
  rebuild();
}

void MessagingSectionController::schedulePoll() {
  // Stopping first makes this callable from any state: it ends polling when nothing is pending or
  // the page is hidden, and otherwise starts the interval afresh.
  if (poll_) poll_->stop();
  if (pending_.isEmpty() || !shown_) return;
  if (!poll_) poll_ = makeTimer();
  QPointer<MessagingSectionController> self(this);
  poll_->start(kPollInterval, false, [self] {
    // The checks are repeated when the timer fires, because the state may differ from when it was
    // started.
    if (self && self->shown_) (void)self->load(true);
  });
}

void MessagingSectionController::link(const QString& channel) {
  if (busyChannel_) return;
  (void)linkTask(channel);
}

// The channel is taken by value: the coroutine goes on after link() has returned, when a reference
// to the caller's string could dangle. The busy test is repeated because this method is public and
// can be called directly.
QCoro::Task<> MessagingSectionController::linkTask(QString channel) {
  if (!session_ || busyChannel_) co_return;
  QPointer<MessagingSectionController> self(this);
  setBusy(channel);
  try {
    QCoro::Task<MessagingLink> call = MessagingApi(session_->api()).messagingLink(channel);
    MessagingLink link = co_await std::move(call);
    if (!self) co_return;
    // A new link for a channel already pending replaces the old one but keeps its place, so
    // pendingOrder_ holds no key twice.
    if (!pending_.contains(channel)) pendingOrder_.append(channel);
    pending_.insert(channel, link);
    // Polling starts before the link is opened, so it does not depend on whether the opening
    // succeeds.
    schedulePoll();
    rebuild();
    // Read before the wait, so the failure notice uses the name known when the link was opened.
    const QString name = nameOf(channel);
    QCoro::Task<bool> opening = urlOpener(QUrl(link.url()));
    const bool opened = co_await std::move(opening);
    if (!self) co_return;
    if (!opened) messagingSnack(AppLocalizations::of().messagingOpenFailed(name));
  } catch (const ApiException& error) {
    if (!self) co_return;
    // A 404 leads to a visible reload of the channels instead of a notice. Errors that end the
    // session show nothing here.
    if (error.statusCode() == 404)
      (void)load(false);
    else if (!error.endsSession())
      messagingSnack(AppLocalizations::of().actionFailed(error.message()));
  }
  setBusy(std::nullopt);
}

void MessagingSectionController::unlink(const QString& channel) {
  if (busyChannel_) return;
  (void)unlinkTask(channel);
}

QCoro::Task<> MessagingSectionController::unlinkTask(QString channel) {
  if (!session_ || busyChannel_) co_return;
  QPointer<MessagingSectionController> self(this);
  setBusy(channel);
  try {
    QCoro::Task<> call = MessagingApi(session_->api()).unlinkMessaging(channel);
    co_await std::move(call);
    if (!self) co_return;
    // The name still comes from the overview loaded before the unlinking; the reload below
    // replaces it.
    messagingSnack(AppLocalizations::of().messagingUnlinked(nameOf(channel)));
    // Awaited, so the channel stays busy until the reload is over and its row does not briefly
    // offer actions based on the old state.
    QCoro::Task<> reload = load(true);
    co_await std::move(reload);
  } catch (const ApiException& error) {
    if (!self) co_return;
    if (!error.endsSession()) messagingSnack(AppLocalizations::of().actionFailed(error.message()));
  }
  // The reload was another wait, and self has not been tested since.
  if (self) setBusy(std::nullopt);
}

void MessagingSectionController::copy(const QString& channel) {
  auto it = pending_.constFind(channel);
  if (it == pending_.constEnd()) return;
  if (copyToClipboard(it->url())) messagingSnack(AppLocalizations::of().messagingLinkCopied());
}

void MessagingSectionController::reopen(const QString& channel) {
  auto it = pending_.constFind(channel);
  if (it == pending_.constEnd()) return;
  // The lambda captures nothing and takes its values as parameters, which are copied into the
  // coroutine frame. Captures would live in the temporary lambda object and be gone when the
  // coroutine resumes.
  [](QUrl address, QString name, QPointer<MessagingSectionController> self) -> QCoro::Task<> {
    QCoro::Task<bool> opening = urlOpener(address);
    const bool opened = co_await std::move(opening);
    if (!opened && self) messagingSnack(AppLocalizations::of().messagingOpenFailed(name));
  }(QUrl(it->url()), nameOf(channel), QPointer<MessagingSectionController>(this));
}

void MessagingSectionController::openConversation(const QString& channel) {
  if (!overview_ || !opener_) return;
  for (const MessagingChannelState& state : overview_->channels()) {
    if (state.channel() != channel || !state.account() || !state.account()->conversationId()) continue;
    // The id and the opener are copied to locals before the settings close, so nothing after
    // close() reads members of this controller, which may go away with its page. The QPointer also
    // covers an opener that is destroyed meanwhile.
    const QString id = *state.account()->conversationId();
    QPointer<ConversationOpener> opener = opener_;
    SettingsRoute::instance()->close();
    if (opener) opener->open(id);
    return;
  }
}

QString MessagingSectionController::unlinkTitle(const QString& channel) const {
  return AppLocalizations::of().messagingUnlinkTitle(nameOf(channel));
}

QString MessagingSectionController::unlinkBody(const QString& channel) const {
  return AppLocalizations::of().messagingUnlinkBody(nameOf(channel));
}

void MessagingSectionController::foregrounded() {
  // Loads at once instead of waiting for the next poll, as the person may just have finished
  // pairing in the other app.
  if (!pending_.isEmpty() && shown_) (void)load(true);
}

QString MessagingSectionController::nameOf(const QString& channel) const {
  if (overview_)
    for (const MessagingChannelState& state : overview_->channels())
      if (state.channel() == channel) return state.name();
  // Before the first overview, or for a channel it does not list, the key itself serves as the
  // name.
  return channel;
}

void MessagingSectionController::setBusy(std::optional<QString> channel) {
  // One value covers all channels: while it is set, link() and unlink() return at once for every
  // channel, and the row with this key is marked busy.
  busyChannel_ = std::move(channel);
  rebuild();
}

void MessagingSectionController::dropPending(const QString& channel) {
  // pending_ and pendingOrder_ must hold the same keys, so they are changed together.
  pending_.remove(channel);
  pendingOrder_.removeAll(channel);
}

void MessagingSectionController::rebuild() {
  QList<MessagingChannelRow> rows;
  if (overview_) {
    const AppLocalizations& l10n = AppLocalizations::of();
    for (const MessagingChannelState& state : overview_->channels()) {
      MessagingChannelRow row;
      row.channel = state.channel();
      row.name = state.name();
      row.glyph = messagingGlyph(state.channel());
      row.linked = state.linked();
      // Linked wins over pending: a channel that is linked while its link is still remembered
      // shows its account and not the waiting text.
      row.pending = !row.linked && pending_.contains(state.channel());
      // With no busy channel the empty optional equals no key, so no row is busy.
      row.busy = busyChannel_ == state.channel();
      if (row.linked) {
        const MessagingAccount& account = *state.account();
        row.status = account.label() ? l10n.messagingLinkedAs(*account.label()) : l10n.messagingLinked();
        if (account.lastMessageAt()) row.lastActive = formatLastActive(l10n, *account.lastMessageAt());
        row.hasConversation = account.conversationId().has_value();
      } else {
        row.status = row.pending ? l10n.messagingWaiting(state.name(), overview_->linkMinutes()) : l10n.messagingNotLinked();
      }
      rows.append(std::move(row));
    }
  }
  channels_->assign(std::move(rows));
  // Emitted even if the rows are unchanged, since busy, the loading state and the failure text are
  // announced by this signal too.
  emit viewChanged();
}

}  // namespace tavro

#include "moc_messaging_section_controller.cpp"
