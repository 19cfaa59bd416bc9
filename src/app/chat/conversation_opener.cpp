// Answers that arrive for a conversation no longer open leave no trace on
// what is shown; the cache keeps what they brought.
#include "chat/conversation_opener.h"

#include <QPointer>

#include "api/conversation_api.h"
#include "chat/composer_state.h"
#include "chat/conversation_list_controller.h"
#include "chat/message_cache.h"
#include "chat/refusal_notices.h"
#include "chat/reply_session_controller.h"
#include "chat/publications_controller.h"
#include "workspace/workspace_controller.h"
#include "util/memory_release.h"

namespace tavro {

namespace {

// The service keeps a failed reply's status but not why it failed: a reply
// seen failing in this session keeps its note, else it gets the general one.
QList<ChatMessage> withFailureNotes(QList<ChatMessage> fetched, const QList<ChatMessage>& cached) {
  for (ChatMessage& m : fetched) {
    if (m.status() != QLatin1String("error") || m.note() || !m.hasServerId()) continue;
    MessageNote note(NoteKind::other);
    for (const ChatMessage& seen : cached)
      if (seen.hasServerId() && seen.id() == m.id() && seen.note()) note = *seen.note();
    m = m.copyWith({.note = note});
  }
  return fetched;
}

// A message sent in this session keeps its local key in the service's copy:
// it stays the same row, so its view, panel and place are not made anew.
QList<ChatMessage> withLocalKeys(QList<ChatMessage> fetched, const QList<ChatMessage>& cached) {
  QHash<QString, QString> localKeys;
  for (const ChatMessage& seen : cached)
    if (seen.hasServerId() && !seen.localKey().isEmpty() && seen.localKey() != seen.id())
      localKeys.insert(seen.id(), seen.localKey());
  if (localKeys.isEmpty()) return fetched;
  for (ChatMessage& m : fetched)
    if (m.hasServerId())
      if (const auto it = localKeys.constFind(m.id()); it != localKeys.cend()) m = m.copyWith({.localKey = *it});
  return fetched;
}

// A fetched message equal to the one already cached under its local key is
// that one: the screen already shows it, and two equal copies of a long
// reply would both be kept (one for the screen, one in the cache).
QList<ChatMessage> withCachedRecords(QList<ChatMessage> fetched, const QList<ChatMessage>& cached) {
  QHash<QString, qsizetype> at;
  for (qsizetype i = 0; i < cached.size(); ++i) at.insert(cached[i].localKey(), i);
  for (ChatMessage& m : fetched)
    if (const auto it = at.constFind(m.localKey()); it != at.cend() && cached[*it] == m) m = cached[*it];
  return fetched;
}

}  // namespace

ConversationOpener::ConversationOpener(Parts parts, QObject* parent)
    : QObject(parent), in_(parts), opened_(parts.open) {}

QCoro::Task<> ConversationOpener::openConversation(QString id) {
  QPointer<ConversationOpener> self(this);
  ConversationListController& list = in_.conversations;
  MessageCache& cache = in_.cache;
  if (opened_.id != id) in_.composer.endEditing();
  opened_.id = id;
  opened_.draftProjectId.reset();
  for (const Conversation& c : list.records())
    if (c.id() == id && c.unread()) list.patchConversation(id, {.unread = false});
  if (!opened_.guest) in_.workspace.restore(id);
  in_.notices.clear();
  opened_.loadError.reset();
  opened_.loading = !cache.contains(id);
  emit changed();
  // The live messages of the reply being streamed are the truth.
  if (in_.replies.conversationKey() == id) co_return;

  const auto stillOpen = [&] { return opened_.id == id || !opened_.id; };
  try {
    QCoro::Task<ConversationDetail> fetching = ConversationApi(in_.api).conversation(id);
    const ConversationDetail detail = co_await std::move(fetching);
    if (!self || disposed_) co_return;
    if (in_.replies.conversationKey() != id) {
      const QList<ChatMessage>& cached = cache.messagesOf(id);
      cache.set(id, withCachedRecords(withLocalKeys(withFailureNotes(detail.messages(), cached), cached), cached));
      list.replaceConversation(detail.conversation());
      in_.publications.adopt(id, detail.publication());
    }
  } catch (const ApiException& error) {
    if (!self || disposed_) co_return;
    if (!error.endsSession()) {
      if (error.statusCode() == 404) {
        list.recordsForEdit().removeIf([&](const Conversation& c) { return c.id() == id; });
        cache.take(id);
        if (opened_.id == id) opened_.id.reset();
      }
      if (opened_.id == id || error.statusCode() == 404) opened_.loadError = error;
    }
  }
  if (stillOpen()) opened_.loading = false;
  emit changed();
  // The views of the conversation left are gone by then.
  releaseFreedMemoryLater();
}

void ConversationOpener::open(const QString& id) {
  if (id.isEmpty()) return;
  openConversation(id);
}

void ConversationOpener::newConversation(std::optional<QString> projectId) {
  in_.composer.endEditing();
  opened_.draftProjectId = std::move(projectId);
  if (!opened_.id && in_.cache.messagesOf(OpenConversation::draftKey).isEmpty()) {
    in_.notices.clear();
    emit changed();
    return;
  }
  if (in_.replies.conversationKey() != OpenConversation::draftKey) in_.cache.take(OpenConversation::draftKey);
  in_.workspace.close(OpenConversation::draftKey);
  in_.notices.clear();
  forgetOpen();
  emit changed();
  releaseFreedMemoryLater();
}

void ConversationOpener::leaveDraftProject() {
  if (!opened_.draftProjectId) return;
  opened_.draftProjectId.reset();
  emit changed();
}

QCoro::Task<> ConversationOpener::deleteConversation(QString id) {
  QPointer<ConversationOpener> self(this);
  if (in_.replies.conversationKey() == id) in_.replies.stop();
  QCoro::Task<> deleting = ConversationApi(in_.api).deleteConversation(id);
  co_await std::move(deleting);
  if (!self || disposed_) co_return;
  in_.conversations.forgetConversation(id);
  in_.cache.take(id);
  in_.publications.forget(id);
  in_.workspace.close(id);
  if (opened_.id == id) forgetOpen();
  emit changed();
}

QCoro::Task<> ConversationOpener::deleteAllConversations() {
  QPointer<ConversationOpener> self(this);
  if (in_.replies.replyInProgress()) in_.replies.stop();
  QCoro::Task<> deleting = ConversationApi(in_.api).deleteAllConversations();
  co_await std::move(deleting);
  if (!self || disposed_) co_return;
  in_.composer.endEditing();
  in_.conversations.forgetAll();
  in_.cache.clear();
  in_.publications.forgetAll();
  in_.workspace.forgetAll();
  forgetOpen();
  in_.notices.clear();
  emit changed();
}

void ConversationOpener::removeProject(const QString& id) {
  in_.conversations.removeProject(id);
  if (opened_.draftProjectId == id) {
    opened_.draftProjectId.reset();
    emit changed();
  }
}

void ConversationOpener::forgetOpen() {
  opened_.id.reset();
  opened_.loadError.reset();
  opened_.loading = false;
}

}  // namespace tavro

#include "moc_conversation_opener.cpp"
