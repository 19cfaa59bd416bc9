/*
 * Boils the chat state down to one View snapshot that most of the pane's QML properties read.
 * Signals from the chat, its message model, its reply session and the guest limits lead to
 * refresh, which has compute build a new View, stores it and emits the change signals whose group
 * of fields differs. The session stays outside the View: its user changes are passed on as
 * sessionChanged. Actions such as pick or toggleStar go to the chat's own controllers and leave
 * the View alone until a later refresh.
 */
#include "chat_screen/chat_pane_controller.h"

#include "models/answer.h"
#include "models/build_history.h"
#include "guest/guest_views.h"
#include "util/clock.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "services/account_labels.h"

namespace tavro {

namespace {

// Compared as is with the conversation's title, so it must not follow the interface language; a
// translated value would make such conversations count as titled.
const QString kUntitled = QStringLiteral("Nouvelle conversation");

}  // namespace

ChatPaneController::ChatPaneController(QObject* parent) : QObject(parent) {
  // standardTierLabel is worked out on reading and is not in the View, so refresh cannot see it
  // change; footChanged, its notify signal, is sent directly.
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, &ChatPaneController::footChanged);
}

void ChatPaneController::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  if (chat_) {
    // The model, the reply session and the guest limits are senders of their own; leaving one
    // connected would let the previous chat keep triggering refresh.
    disconnect(chat_, nullptr, this, nullptr);
    disconnect(chat_->messages(), nullptr, this, nullptr);
    disconnect(chat_->replies(), nullptr, this, nullptr);
    disconnect(chat_->guestLimits(), nullptr, this, nullptr);
  }
  chat_ = chat;
  if (chat) {
    // What the column shows follows these only; a streamed delta reaches it as its row's change.
    for (auto signal :
         {&ChatController::guestChanged, &ChatController::currentIdChanged, &ChatController::editingChanged,
          &ChatController::noticeChanged, &ChatController::openConversationChanged})
      connect(chat, signal, this, &ChatPaneController::refresh);
    connect(chat->replies(), &ReplySessionController::replyInProgressChanged, this, &ChatPaneController::refresh);
    connect(chat->guestLimits(), &GuestLimitsController::changed, this, &ChatPaneController::refresh);
    MessageListModel* model = chat->messages();
    connect(model, &QAbstractItemModel::rowsInserted, this, &ChatPaneController::refresh);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ChatPaneController::refresh);
    connect(model, &QAbstractItemModel::rowsMoved, this, &ChatPaneController::refresh);
    connect(model, &QAbstractItemModel::modelReset, this, &ChatPaneController::refresh);
    connect(model, &QAbstractItemModel::dataChanged, this, &ChatPaneController::refresh);
  }
  emit chatChanged();
  // Needed for a null chat too: compute then returns a default View, and the comparison clears
  // what the previous chat showed.
  refresh();
}

void ChatPaneController::setSession(SessionController* session) {
  if (session_ == session) return;
  if (session_) disconnect(session_, nullptr, this, nullptr);
  session_ = session;
  if (session) connect(session, &SessionController::userChanged, this, &ChatPaneController::sessionChanged);
  emit sessionChanged();
}

QString ChatPaneController::standardTierLabel() const {
  return tierLabel(AppLocalizations::of(), TavroTier::standard);
}

bool ChatPaneController::creations() const {
  const std::optional<User>& user = session_ ? session_->user() : std::nullopt;
  return !user || user->capabilities().creations();
}

ChatPaneController::View ChatPaneController::compute() const {
  View view;
  if (!chat_) return view;
  const ChatController& chat = *chat_;
  const QList<ChatMessage>& messages = chat.openMessages();
  const bool guest = chat.guest();
  const bool busy = chat.replies()->replyInProgress();
  const QDateTime now = tavroNow();
  // Both guest cards wait until no reply is in progress, and block wins over full, so at most one
  // of them is true.
  const bool block = guest && !busy && chat.guestLimits()->guestBlock(now).has_value();
  const bool full = guest && !busy && !block && chat.guestLimits()->conversationFull();

  if (messages.isEmpty()) {
    if (chat.loadingMessages()) view.area = Area::Loading;
    else if (chat.loadError()) view.area = Area::LoadError;
    else if (guest) view.area = Area::GuestHome;
    else view.area = Area::Empty;
  } else {
    view.area = Area::Messages;
  }
  if (view.area == Area::LoadError) view.loadError = chat.loadError()->message();
  view.prominent = guest && messages.isEmpty();

  view.foot = block ? Foot::GuestLimit : full ? Foot::GuestFull : Foot::Composer;
  // A guest card that already says the same replaces the banner.
  const ChatNotice& notice = chat.notice();
  // With block true, a signUp notice is hidden but a retry notice still shows; with full true,
  // only a newConversation notice is hidden.
  view.noticeShown = notice.shown() && !(block && notice.action() == ChatNotice::Action::signUp) &&
                     !(full && notice.action() == ChatNotice::Action::newConversation);
  // Converted by number: both enums must list their actions in the same order, or the banner
  // offers the wrong button.
  view.noticeAction = NoticeAction(int(notice.action()));
  view.noticeKind = notice.kind() == ChatNotice::Kind::limit  ? NoticeKind::LimitNotice
                    : notice.kind() == ChatNotice::Kind::info ? NoticeKind::InfoNotice
                                                              : NoticeKind::ErrorNotice;
  view.quotaLine = guest && !block && !full;
  if (guest && !busy && !full) {
    if (const std::optional<GuestNudge> nudge = guestNudgeFor(*chat.guestLimits(), now)) view.nudge = int(nudge->questionsLeft);
  }
  view.conversationLimit = int(tavro::guestConversationLimit(chat.conversations()->usage()));

  const std::optional<Conversation> current = chat.current();
  view.hasConversation = chat.currentId().has_value();
  view.starred = current && current->starred();
  view.title = chat.currentTitle();
  view.untitled = !view.hasConversation || view.title == kUntitled;

  const BuildHistory history = buildHistory(messages);
  for (const Creation& creation : history.creations()) view.creationKeys.insert(creation.messageKey());
  view.projectHasFiles = history.project().length() > 0;
  if (messages.isEmpty()) return view;
  const ChatMessage& last = messages.last();
  if (last.isUser() || last.isLive() || history.lastKey() != last.localKey()) return view;
  if (busy || chat.loadingMessages() || chat.composer()->isEditing() || block || full) return view;
  QStringList suggestions = answerOf(last)->suggestions();
  // pick sends a suggestion at once, so a guest is offered none that exceeds the message limit:
  // with a limit of 200, a text of 200 UTF-16 units stays and one of 201 goes.
  if (guest) {
    const qint64 limit = chat.guestLimits()->messageCharacterLimit();
    suggestions.removeIf([limit](const QString& s) { return s.size() > limit; });
  }
  if (suggestions.isEmpty()) return view;
  // Key and list are set together; the earlier returns leave both empty, which stands for no
  // suggestions.
  view.suggestionsKey = last.localKey();
  view.suggestions = suggestions;
  return view;
}

// Each group below compares the fields whose properties share that notify signal. A field added to
// View needs its comparison in the matching group, or QML keeps showing the old value.
void ChatPaneController::refresh() {
  View next = compute();
  // The new View is in place before the first signal, so a binding that reads a property in
  // response gets the new value.
  View before = std::exchange(view_, std::move(next));
  const View& now = view_;
  if (now.area != before.area || now.loadError != before.loadError || now.prominent != before.prominent)
    emit areaChanged();
  if (now.foot != before.foot || now.noticeShown != before.noticeShown || now.quotaLine != before.quotaLine ||
      now.noticeAction != before.noticeAction || now.noticeKind != before.noticeKind || now.nudge != before.nudge ||
      now.conversationLimit != before.conversationLimit)
    emit footChanged();
  if (now.title != before.title || now.untitled != before.untitled || now.hasConversation != before.hasConversation || now.starred != before.starred)
    emit headerChanged();
  if (now.suggestionsKey != before.suggestionsKey || now.suggestions != before.suggestions ||
      now.creationKeys != before.creationKeys || now.projectHasFiles != before.projectHasFiles)
    emit suggestionsChanged();
}

void ChatPaneController::rememberScroll(const QString& conversationKey, qreal offset, bool atEnd) {
  // A negative offset, say -12, is kept as 0. A key that was never stored reads back as offset 0
  // and at the end, so only hasScroll tells it from a stored place.
  scrolls_.insert(conversationKey, ScrollPlace{std::max<qreal>(0, offset), atEnd});
}

void ChatPaneController::newConversation() {
  if (chat_) chat_->opener()->newConversation();
}

void ChatPaneController::pick(const QString& prompt) {
  if (chat_) chat_->replies()->sendText(prompt);
}

void ChatPaneController::useStandardTier() {
  if (!chat_) return;
  chat_->dismissNotice();
  chat_->setTier(TavroTier::standard);
  chat_->requestComposerFocus();
}

void ChatPaneController::toggleStar() {
  if (!chat_) return;
  // The draft has no conversation to star. The View is not changed here; the header's star moves
  // when a later refresh reads the new state.
  const std::optional<Conversation> current = chat_->current();
  if (!current) return;
  (void)NoticeController::instance()->reportFailure(
      chat_->conversations()->setStarred(current->id(), !current->starred()), this,
      [](const ApiException& error) { return AppLocalizations::of().saveFailed(error.message()); });
}

}  // namespace tavro

namespace tavro {
// The banner's actions follow the notice's, in the same order.
static_assert(int(ChatNotice::Action::useStandardTier) == int(ChatPaneController::NoticeAction::UseStandardTier));
}  // namespace tavro

#include "moc_chat_pane_controller.cpp"
