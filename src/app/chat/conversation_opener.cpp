// Answers that arrive for a conversation no longer open leave no trace on
// what is shown; the cache keeps what they brought.
#include "chat/conversation_opener.h"

#include <QPointer>

#include "api/conversation_api.h"
#include "chat/chat_controller.h"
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

}  // namespace

ConversationOpener::ConversationOpener(ChatController& chat, OpenedConversation& opened)
    : QObject(&chat), chat_(chat), opened_(opened) {}

QCoro::Task<> ConversationOpener::openConversation(QString id) {
  QPointer<ConversationOpener> self(this);
  ConversationListController& list = *chat_.conversations();
  MessageCache& cache = chat_.cache();
  if (opened_.id != id) chat_.composer()->endEditing();
  opened_.id = id;
  opened_.draftProjectId.reset();
  for (const Conversation& c : list.records())
    if (c.id() == id && c.unread()) list.patchConversation(id, {.unread = false});
  if (!chat_.isGuest()) chat_.workspace()->restore(id);
  chat_.notices().clear();
  opened_.loadError.reset();
  opened_.loading = !cache.contains(id);
  chat_.notify();
  // The live messages of the reply being streamed are the truth.
  if (chat_.replies()->conversationKey() == id) co_return;

  const auto stillOpen = [&] { return opened_.id == id || !opened_.id; };
  try {
    QCoro::Task<ConversationDetail> fetching = ConversationApi(chat_.api()).conversation(id);
    const ConversationDetail detail = co_await std::move(fetching);
    if (!self || chat_.isDisposed()) co_return;
    if (chat_.replies()->conversationKey() != id) {
      const QList<ChatMessage>& cached = cache.messagesOf(id);
      cache.set(id, withLocalKeys(withFailureNotes(detail.messages(), cached), cached));
      list.replaceConversation(detail.conversation());
      chat_.publications()->adopt(id, detail.publication());
    }
  } catch (const ApiException& error) {
    if (!self || chat_.isDisposed()) co_return;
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
  chat_.notify();
  // The views of the conversation left are gone by then.
  releaseFreedMemoryLater();
}

void ConversationOpener::open(const QString& id) {
  if (id.isEmpty()) return;
  openConversation(id);
}

void ConversationOpener::newConversation(std::optional<QString> projectId) {
  chat_.composer()->endEditing();
  opened_.draftProjectId = std::move(projectId);
  if (!opened_.id && chat_.messagesOf(ChatController::draftKey).isEmpty()) {
    chat_.notices().clear();
    chat_.notify();
    return;
  }
  if (chat_.replies()->conversationKey() != ChatController::draftKey) chat_.cache().take(ChatController::draftKey);
  chat_.workspace()->close(ChatController::draftKey);
  chat_.notices().clear();
  forgetOpen();
  chat_.notify();
  releaseFreedMemoryLater();
}

void ConversationOpener::leaveDraftProject() {
  if (!opened_.draftProjectId) return;
  opened_.draftProjectId.reset();
  chat_.notify();
}

QCoro::Task<> ConversationOpener::deleteConversation(QString id) {
  QPointer<ConversationOpener> self(this);
  if (chat_.replies()->conversationKey() == id) chat_.replies()->stop();
  QCoro::Task<> deleting = ConversationApi(chat_.api()).deleteConversation(id);
  co_await std::move(deleting);
  if (!self || chat_.isDisposed()) co_return;
  chat_.conversations()->forgetConversation(id);
  chat_.cache().take(id);
  chat_.publications()->forget(id);
  chat_.workspace()->close(id);
  if (opened_.id == id) forgetOpen();
  chat_.notify();
}

QCoro::Task<> ConversationOpener::deleteAllConversations() {
  QPointer<ConversationOpener> self(this);
  if (chat_.replies()->replyInProgress()) chat_.replies()->stop();
  QCoro::Task<> deleting = ConversationApi(chat_.api()).deleteAllConversations();
  co_await std::move(deleting);
  if (!self || chat_.isDisposed()) co_return;
  chat_.composer()->endEditing();
  chat_.conversations()->forgetAll();
  chat_.cache().clear();
  chat_.publications()->forgetAll();
  chat_.workspace()->forgetAll();
  forgetOpen();
  chat_.notices().clear();
  chat_.notify();
}

void ConversationOpener::removeProject(const QString& id) {
  chat_.conversations()->removeProject(id);
  if (opened_.draftProjectId == id) {
    opened_.draftProjectId.reset();
    chat_.notify();
  }
}

void ConversationOpener::forgetOpen() {
  opened_.id.reset();
  opened_.loadError.reset();
  opened_.loading = false;
}

}  // namespace tavro
