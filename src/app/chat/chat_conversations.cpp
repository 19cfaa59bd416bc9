// The list side of the chat state: the list and its project filter, the
// debounced search, rename and star. Answers that arrive for a state that
// moved on (another search, another filter) leave no trace.
#include "api/conversation_api.h"
#include "chat/conversation_list_controller.h"
#include "util/clock.h"

namespace tavro {

namespace {

// Replaces a matching record with a changed copy and keeps its position; an unknown id changes
// nothing.
void patchIn(QList<Conversation>& list, const QString& id, const Conversation::Changes& change) {
  for (Conversation& c : list)
    if (c.id() == id) c = c.copyWith(change);
}

/// Whitespace runs made one space, cut to 60 code points.
QString titleFrom(const QString& content) {
  // Runs of whitespace are collapsed first, so they do not use up the limit.
  QString title = content.simplified();
  qsizetype points = 0;
  for (qsizetype i = 0; i < title.size(); ++i) {
    // The second half of a surrogate pair is not counted, so an emoji stored as two units counts
    // once and the cut cannot split it.
    if (title.at(i).isLowSurrogate() && i > 0 && title.at(i - 1).isHighSurrogate()) continue;
    // Reaching point 61 cuts just before it: with 61 plain letters, i is 60 and the first 60 are
    // kept. Trimming removes a space left at the cut.
    if (++points > 60) return title.left(i).trimmed();
  }
  return title;
}

}  // namespace

// Applies one change to the main, filtered and search lists so they agree on the record. Callers
// run sync themselves.
void ConversationListController::patchConversation(const QString& id, const Conversation::Changes& change) {
  // The serial lets loadConversations tell changes made after its request from older ones. If a
  // load starts at 4 and this makes it 5, the record shown outlasts that answer.
  ++changeSerial_;
  // Only a reload on its way can carry older values.
  if (loadsOnTheirWay_ > 0) changedAt_.insert(id, changeSerial_);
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
  // A record the list does not know yet goes to the top.
  conversations_.prepend(record);
}

void ConversationListController::forgetConversation(const QString& id) {
  conversations_.removeIf([&](const Conversation& c) { return c.id() == id; });
  if (filteredConversations_) filteredConversations_->removeIf([&](const Conversation& c) { return c.id() == id; });
}

void ConversationListController::forgetAll() {
  conversations_.clear();
  // With a filter set, the list becomes empty rather than absent, because absent means no filter
  // or no answer yet. The search results below follow the same rule.
  filteredConversations_ = projectFilter_ ? std::optional(QList<Conversation>()) : std::nullopt;
  searchResults_ = isSearching() ? std::optional(QList<Conversation>()) : std::nullopt;
}

QCoro::Task<> ConversationListController::loadConversations(bool silent) {
  QPointer<ConversationListController> self(this);
  if (!silent) {
    loadingConversations_ = true;
    conversationsError_.reset();
    sync();
  }
  // Loads may overlap, so each is numbered. If load 2 is taken first, load 1 is stale when it
  // lands, as 1 is less than 2. takenLoad_ moves only on a successful answer, so a failed newer
  // load does not discard an older one.
  const quint64 load = ++loadSerial_;
  const quint64 changesBefore = changeSerial_;
  ++loadsOnTheirWay_;
  // Must run once for each load that ends while the object lives, or the count never returns to
  // zero and changedAt_ keeps growing. It touches members, so the callers check self first.
  const auto landed = [this] {
    if (--loadsOnTheirWay_ == 0) changedAt_.clear();
  };
  try {
    QCoro::Task<QList<Conversation>> loading = ConversationApi(api_).conversations();
    QList<Conversation> list = co_await std::move(loading);
    if (!self || disposed_) co_return;
    const bool stale = load < takenLoad_;
    if (!stale) {
      takenLoad_ = load;
      // Changed here while the answer was on its way: what is shown is newer.
      for (Conversation& c : list)
        if (changedAt_.value(c.id()) > changesBefore)
          for (const Conversation& shown : std::as_const(conversations_))
            if (shown.id() == c.id()) c = shown;
    }
    // Runs after the merge above, because it may empty the change records the merge reads.
    landed();
    if (stale) co_return;
    // A list answer may omit the project; the one known before stays.
    QHash<QString, QString> projectOf;
    for (const Conversation& c : conversations_)
      if (c.projectId()) projectOf.insert(c.id(), *c.projectId());
    // Fills gaps only; a project given in the answer wins.
    if (!projectOf.isEmpty())
      for (Conversation& c : list)
        if (!c.projectId() && projectOf.contains(c.id())) c = c.copyWith({.projectId = projectOf.value(c.id())});
    conversations_ = std::move(list);
    conversationsError_.reset();
    // Not awaited: the filtered load calls sync when it is done.
    if (projectFilter_) loadFiltered();
  } catch (const ApiException& error) {
    if (!self || disposed_) co_return;
    landed();
    // A silent failure leaves the shown list and any earlier error alone. An error that ends the
    // session is not shown as a list error.
    if (!silent && !error.endsSession()) conversationsError_ = error;
  }
  loadingConversations_ = false;
  sync();
}

QCoro::Task<> ConversationListController::setProjectFilter(std::optional<QString> projectId) {
  if (projectId == projectFilter_) co_return;
  projectFilter_ = std::move(projectId);
  // The old project's list goes before the new load starts, so it never appears under the new
  // filter.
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
  // A copy, because the filter can change during the await. An answer for another filter is
  // dropped below, and the loading flag is left to the newer choice.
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
  // Exactly one of list and failure is set here, which is why failure can be dereferenced in the
  // other branch. A failed refresh keeps the filtered list already shown.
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
  // A change in outer spaces alone neither restarts the delay nor drops the results.
  if (query == searchQuery_) return;
  cancelSearchTimer();
  searchQuery_ = query;
  // Raised for a cleared text too, so an answer still on its way cannot bring results back.
  ++searchGeneration_;
  searchError_.reset();
  if (query.isEmpty()) {
    searchResults_.reset();
    searching_ = false;
  } else {
    // True from the start of the delay, not from the request. Earlier results stay until the new
    // answer replaces them.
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
    // A failed search shows an empty list, not the results of the previous text.
    searchResults_ = QList<Conversation>();
    if (!failure->endsSession())
      searchError_ = failure;
    else
      searchError_.reset();
  }
  searching_ = false;
  sync();
}

// The lists change only after the service has answered, so a failure passes to the caller with
// nothing to undo. A blank title sends no request, and an empty title in the answer is replaced by
// the one asked for.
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
  // The star shows at once and is corrected when the answer or a refusal comes.
  patchConversation(id, {.starred = starred});
  sync();
  try {
    QCoro::Task<Conversation> storing = ConversationApi(api_).setStarred(id, starred);
    const Conversation stored = co_await std::move(storing);
    if (!self || disposed_) co_return;
    // If the answer carries another id, its star is ignored and the requested value stays.
    patchConversation(id, {.starred = stored.id() == id ? stored.starred() : starred});
    sync();
  } catch (const ApiException&) {
    if (self && !disposed_) {
      // When no list held the conversation, the opposite of the request stands in for the earlier
      // value.
      patchConversation(id, {.starred = before.value_or(!starred)});
      sync();
    }
    // Passed on even after the undo, so the caller learns of the refusal.
    throw;
  }
}

// Marks the conversation as updated now and titles it from its first user message. It emits
// nothing itself.
void ConversationListController::applyLocalTitle(const QString& id, const QList<ChatMessage>& messages) {
  std::optional<QString> firstQuestion;
  for (const ChatMessage& m : messages)
    if (m.isUser()) {
      firstQuestion = m.content();
      break;
    }
  const QDateTime now = tavroNow();
  for (Conversation& c : conversations_) {
    if (c.id() != id) continue;
    Conversation::Changes change{.updatedAt = now};
    // Only the default title is replaced, so a name given earlier survives; without a user message
    // the default stays.
    if (c.title() == QLatin1String("Nouvelle conversation") && firstQuestion) change.title = titleFrom(*firstQuestion);
    c = c.copyWith(change);
  }
  // Newest first. A missing date counts as the 1970 epoch and sinks to the end, and records with
  // equal dates keep their order.
  std::stable_sort(conversations_.begin(), conversations_.end(), [](const Conversation& a, const Conversation& b) {
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    return a.updatedAt().value_or(epoch) > b.updatedAt().value_or(epoch);
  });
}

}  // namespace tavro
