// The list side of the chat state: opening a conversation and returning to
// the draft, the list and its project filter, the debounced search, rename,
// star and the deletes. Answers that arrive for a state that moved on (another
// search, another filter, another open conversation) leave no trace.
#include "api/conversation_api.h"
#include "chat/chat_controller.h"
#include "chat/conversation_list_controller.h"

namespace tavro {

namespace {

void patchIn(QList<Conversation>& list, const QString& id, const Conversation::Changes& change) {
  for (Conversation& c : list)
    if (c.id() == id) c = c.copyWith(change);
}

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

void ConversationListController::patchConversation(const QString& id, const Conversation::Changes& change) {
  patchIn(conversations_, id, change);
  if (filteredConversations_) patchIn(*filteredConversations_, id, change);
  if (searchResults_) patchIn(*searchResults_, id, change);
}

void ConversationListController::replaceConversation(const Conversation& record) {
  for (Conversation& c : conversations_)
    if (c.id() == record.id()) {
      c = record;
      return;
    }
  conversations_.prepend(record);
}

void ConversationListController::forgetConversation(const QString& id) {
  conversations_.removeIf([&](const Conversation& c) { return c.id() == id; });
  if (filteredConversations_) filteredConversations_->removeIf([&](const Conversation& c) { return c.id() == id; });
}

void ConversationListController::forgetAll() {
  conversations_.clear();
  filteredConversations_ = projectFilter_ ? std::optional(QList<Conversation>()) : std::nullopt;
  searchResults_ = isSearching() ? std::optional(QList<Conversation>()) : std::nullopt;
}

std::optional<QString> ChatController::conversationWith(const std::optional<QString>& serverMessageId,
                                                        const std::optional<QString>& localKey) const {
  for (const QString& key : cache_.order()) {
    if (key == draftKey) continue;
    for (const ChatMessage& m : cache_.messagesOf(key)) {
      if (serverMessageId && m.hasServerId() && m.id() == *serverMessageId) return key;
      if (localKey && m.localKey() == *localKey) return key;
    }
  }
  return std::nullopt;
}

QCoro::Task<> ChatController::openConversation(QString id) {
  QPointer<ChatController> self(this);
  if (currentId_ != id) dropEditing();
  currentId_ = id;
  draftProjectId_.reset();
  for (const Conversation& c : list_->records())
    if (c.id() == id && c.unread()) list_->patchConversation(id, {.unread = false});
  if (!isGuest_) workspace_->restore(id);
  clearNotice();
  loadError_.reset();
  loadingMessages_ = !cache_.contains(id);
  notify();
  // The live messages of the reply being streamed are the truth.
  if (replies_->conversationKey() == id) co_return;

  const auto stillOpen = [&] { return currentId_ == id || !currentId_; };
  try {
    QCoro::Task<ConversationDetail> fetching = ConversationApi(api_).conversation(id);
    const ConversationDetail detail = co_await std::move(fetching);
    if (!self || disposed_) co_return;
    if (replies_->conversationKey() != id) {
      cache_.set(id, withLocalKeys(withFailureNotes(detail.messages(), messagesOf(id)), messagesOf(id)));
      list_->replaceConversation(detail.conversation());
      publications_->adopt(id, detail.publication());
    }
  } catch (const ApiException& error) {
    if (!self || disposed_) co_return;
    if (!error.endsSession()) {
      if (error.statusCode() == 404) {
        list_->recordsForEdit().removeIf([&](const Conversation& c) { return c.id() == id; });
        cache_.take(id);
        if (currentId_ == id) currentId_.reset();
      }
      if (currentId_ == id || error.statusCode() == 404) loadError_ = error;
    }
  }
  if (stillOpen()) loadingMessages_ = false;
  notify();
}

void ChatController::newConversation(std::optional<QString> projectId) {
  dropEditing();
  draftProjectId_ = std::move(projectId);
  if (!currentId_ && messagesOf(draftKey).isEmpty()) {
    clearNotice();
    notify();
    return;
  }
  currentId_.reset();
  if (replies_->conversationKey() != draftKey) cache_.take(draftKey);
  workspace_->close(draftKey);
  clearNotice();
  loadError_.reset();
  loadingMessages_ = false;
  notify();
}

void ChatController::leaveDraftProject() {
  if (!draftProjectId_) return;
  draftProjectId_.reset();
  notify();
}

QCoro::Task<> ConversationListController::loadConversations(bool silent) {
  QPointer<ConversationListController> self(this);
  if (!silent) {
    loadingConversations_ = true;
    conversationsError_.reset();
    sync();
  }
  try {
    QCoro::Task<QList<Conversation>> loading = ConversationApi(api_).conversations();
    QList<Conversation> list = co_await std::move(loading);
    if (!self || disposed_) co_return;
    // A list answer may omit the project; the one known before stays.
    QHash<QString, QString> projectOf;
    for (const Conversation& c : conversations_)
      if (c.projectId()) projectOf.insert(c.id(), *c.projectId());
    if (!projectOf.isEmpty())
      for (Conversation& c : list)
        if (!c.projectId() && projectOf.contains(c.id())) c = c.copyWith({.projectId = projectOf.value(c.id())});
    conversations_ = std::move(list);
    conversationsError_.reset();
    if (projectFilter_) loadFiltered();
  } catch (const ApiException& error) {
    if (!self || disposed_) co_return;
    if (!silent && !error.endsSession()) conversationsError_ = error;
  }
  loadingConversations_ = false;
  sync();
}

QCoro::Task<> ConversationListController::setProjectFilter(std::optional<QString> projectId) {
  if (projectId == projectFilter_) co_return;
  projectFilter_ = std::move(projectId);
  filteredConversations_.reset();
  filterError_.reset();
  loadingFiltered_ = projectFilter_.has_value();
  sync();
  if (!projectFilter_) co_return;
  QCoro::Task<> loading = loadFiltered();
  co_await std::move(loading);
}

QCoro::Task<> ConversationListController::loadFiltered() {
  if (!projectFilter_) co_return;
  QPointer<ConversationListController> self(this);
  const QString filter = *projectFilter_;
  std::optional<QList<Conversation>> list;
  std::optional<ApiException> failure;
  try {
    QCoro::Task<QList<Conversation>> loading = ConversationApi(api_).conversations(filter);
    list = co_await std::move(loading);
  } catch (const ApiException& error) {
    failure = error;
  }
  if (!self || disposed_ || projectFilter_ != filter) co_return;
  if (list) {
    filteredConversations_ = std::move(list);
    filterError_.reset();
  } else if (!failure->endsSession()) {
    filterError_ = failure;
  }
  loadingFiltered_ = false;
  sync();
}

void ConversationListController::search(const QString& text) {
  const QString query = text.trimmed();
  if (query == searchQuery_) return;
  cancelSearchTimer();
  searchQuery_ = query;
  ++searchGeneration_;
  searchError_.reset();
  if (query.isEmpty()) {
    searchResults_.reset();
    searching_ = false;
  } else {
    searching_ = true;
    if (!searchTimer_) searchTimer_ = makeTimer();
    searchTimer_->start(kSearchDelay, false, [this] { runSearch(searchGeneration_); });
  }
  sync();
}

QCoro::Task<> ConversationListController::runSearch(quint64 generation) {
  QPointer<ConversationListController> self(this);
  const QString query = searchQuery_;
  std::optional<QList<Conversation>> found;
  std::optional<ApiException> failure;
  try {
    QCoro::Task<QList<Conversation>> searching = ConversationApi(api_).searchConversations(query);
    found = co_await std::move(searching);
  } catch (const ApiException& error) {
    failure = error;
  }
  // An answer to an earlier text, or to a cleared search, changes nothing.
  if (!self || disposed_ || generation != searchGeneration_) co_return;
  if (found) {
    searchResults_ = std::move(found);
    searchError_.reset();
  } else {
    searchResults_ = QList<Conversation>();
    if (!failure->endsSession())
      searchError_ = failure;
    else
      searchError_.reset();
  }
  searching_ = false;
  sync();
}

QCoro::Task<> ConversationListController::renameConversation(QString id, QString title) {
  const QString trimmed = title.trimmed();
  if (trimmed.isEmpty()) co_return;
  QPointer<ConversationListController> self(this);
  QCoro::Task<Conversation> renaming = ConversationApi(api_).renameConversation(id, trimmed);
  const Conversation renamed = co_await std::move(renaming);
  if (!self || disposed_) co_return;
  patchConversation(id, {.title = renamed.title().isEmpty() ? trimmed : renamed.title()});
  sync();
}

QCoro::Task<> ConversationListController::setStarred(QString id, bool starred) {
  QPointer<ConversationListController> self(this);
  // What the lists showed before, so a refusal puts back exactly that.
  std::optional<bool> before;
  for (const Conversation& c : conversations_)
    if (c.id() == id) before = c.starred();
  if (!before && filteredConversations_)
    for (const Conversation& c : *filteredConversations_)
      if (c.id() == id) before = c.starred();
  if (!before && searchResults_)
    for (const Conversation& c : *searchResults_)
      if (c.id() == id) before = c.starred();
  patchConversation(id, {.starred = starred});
  sync();
  try {
    QCoro::Task<Conversation> storing = ConversationApi(api_).setStarred(id, starred);
    const Conversation stored = co_await std::move(storing);
    if (!self || disposed_) co_return;
    patchConversation(id, {.starred = stored.id() == id ? stored.starred() : starred});
    sync();
  } catch (const ApiException&) {
    if (self && !disposed_) {
      patchConversation(id, {.starred = before.value_or(!starred)});
      sync();
    }
    throw;
  }
}

QCoro::Task<> ChatController::deleteConversation(QString id) {
  QPointer<ChatController> self(this);
  if (replies_->conversationKey() == id) replies_->stop();
  QCoro::Task<> deleting = ConversationApi(api_).deleteConversation(id);
  co_await std::move(deleting);
  if (!self || disposed_) co_return;
  list_->forgetConversation(id);
  cache_.take(id);
  publications_->forget(id);
  workspace_->close(id);
  if (currentId_ == id) {
    currentId_.reset();
    loadError_.reset();
    loadingMessages_ = false;
  }
  notify();
}

QCoro::Task<> ChatController::deleteAllConversations() {
  QPointer<ChatController> self(this);
  if (replies_->replyInProgress()) replies_->stop();
  QCoro::Task<> deleting = ConversationApi(api_).deleteAllConversations();
  co_await std::move(deleting);
  if (!self || disposed_) co_return;
  dropEditing();
  list_->forgetAll();
  cache_.clear();
  publications_->forgetAll();
  workspace_->forgetAll();
  currentId_.reset();
  loadError_.reset();
  loadingMessages_ = false;
  clearNotice();
  notify();
}

std::optional<Conversation> ChatController::current() const {
  if (!currentId_) return std::nullopt;
  return list_->byId(*currentId_);
}

QString ChatController::currentTitle() const {
  if (currentId_)
    for (const Conversation& c : list_->records())
      if (c.id() == *currentId_) return c.title();
  return Conversation().title();
}

std::optional<QString> ChatController::currentProjectId() const {
  if (!currentId_) return draftProjectId_;
  const std::optional<Conversation> record = current();
  return record ? record->projectId() : std::nullopt;
}

void ChatController::open(const QString& id) {
  if (id.isEmpty()) return;
  openConversation(id);
}

}  // namespace tavro
