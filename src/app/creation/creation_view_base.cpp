/*
 * Resolves which message and creation a view shows, and announces them through changed(). A setter
 * stores its input, emits chatChanged() and calls follow(), which points the tracker at a row; the
 * tracker's changes then run refresh(), which rebuilds the history from the messages up to that
 * row and passes copies to setRecords(). A given row takes precedence over the chat and key.
 */
#include "creation/creation_view_base.h"

#include "l10n/l10n.h"
#include "models/build_history.h"

namespace tavro {

CreationViewBase::CreationViewBase(QObject* parent) : QObject(parent) {
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, [this] { languageSwitched(); });
  connect(&tracker_, &MessageRowTracker::changed, this, &CreationViewBase::refresh);
}

void CreationViewBase::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  // The old chat's replies and publications are reached through chat_, so they are disconnected
  // before the pointer is replaced.
  if (chat_) disconnect(chat_, nullptr, this, nullptr);
  if (chat_) disconnect(chat_->replies(), nullptr, this, nullptr);
  if (chat_) disconnect(chat_->publications(), nullptr, this, nullptr);
  chat_ = chat;
  // The card reads the open conversation's publication; another's is ignored.
  if (chat)
    connect(chat->publications(), &PublicationsController::publicationChanged, this,
            [this](const QString& conversationId) {
              if (creation_ && chat_ && conversationId == chat_->currentIdText()) emit changed();
            });
  emit chatChanged();
  follow();
}

void CreationViewBase::setMessageKey(const QString& key) {
  if (key_ == key) return;
  key_ = key;
  emit chatChanged();
  follow();
}

void CreationViewBase::setRow(MessageRow* row) {
  if (!follower_.setRow(row)) return;
  emit chatChanged();
  follow();
}

void CreationViewBase::follow() {
  if (MessageRow* row = follower_.row()) {
    // A row whose parent is not a MessageListModel gives the tracker a null model; refresh() is
    // then called directly and reads the follower's own message.
    tracker_.follow(qobject_cast<MessageListModel*>(row->parent()), row->key());
    if (!tracker_.model()) refresh();
    return;
  }
  tracker_.follow(chat_ ? chat_->messages() : nullptr, key_);
}

void CreationViewBase::refresh() {
  QList<ChatMessage> messages = tracker_.upToRow();
  if (follower_.row() && !tracker_.model()) messages = {follower_.message()};
  if (messages.isEmpty()) {
    // Clears once: further empty refreshes find both records unset and emit nothing.
    if (message_ || creation_) setRecords(std::nullopt, std::nullopt);
    return;
  }
  ChatMessage message = messages.constLast();
  // The history owns the creation the pointer names: keep it for the copy.
  const BuildHistory history = buildHistory(messages);
  // The lookup needs message intact, so it comes before the move below.
  const Creation* creation = history.creationOf(message);
  setRecords(std::move(message), creation ? std::optional<Creation>(*creation) : std::nullopt);
}

void CreationViewBase::setRecords(std::optional<ChatMessage> message, std::optional<Creation> creation) {
  // Both records are in place before recordsChanged(), and that hook runs before changed(), so
  // listeners find a subclass's derived state up to date.
  message_ = std::move(message);
  creation_ = std::move(creation);
  recordsChanged();
  emit changed();
}

}  // namespace tavro

#include "moc_creation_view_base.cpp"
