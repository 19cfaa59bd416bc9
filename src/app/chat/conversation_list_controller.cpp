// The list side of the chat state. The list and its project filter, the
// debounced search, rename and star: answers that arrive for a state that
// moved on (another search, another filter) leave no trace. Usage, the
// feature switches and the projects: loaded together at start, usage again
// after each reply, features again when the plan changes, projects once by
// themselves when the features allow them.
#include "chat/conversation_list_controller.h"

#include "api/account_api.h"
#include "api/conversation_api.h"
#include "api/project_api.h"
#include "util/clock.h"

namespace tavro {

namespace {

/// What a listener can tell apart of an error.
std::optional<QString> errorShown(const std::optional<ApiException>& error) {
  // Joins status, code and server message into one comparable string, so a second failure with the
  // same three parts does not count as a change in sync. No error stays nullopt, distinct from an
  // error whose code and message are empty.
  if (!error) return std::nullopt;
  return QString::number(error->statusCode()) + u' ' + error->code().value_or(QString()) + u' ' +
         error->serverMessage().value_or(QString());
}


// The main, filtered and search lists hold their own copies of a conversation, so
// patchConversation runs this on each of them.
void patchIn(QList<Conversation>& list, const QString& id, const Conversation::Changes& change) {
  for (Conversation& c : list)
    if (c.id() == id) c = c.copyWith(change);
}

/// Whitespace runs made one space, cut to 60 code points.
QString titleFrom(const QString& content) {
  QString title = content.simplified();
  qsizetype points = 0;
  for (qsizetype i = 0; i < title.size(); ++i) {
    // The second half of a surrogate pair belongs to the code point already counted, so a pair
    // counts once and is never split by the cut.
    if (title.at(i).isLowSurrogate() && i > 0 && title.at(i - 1).isHighSurrogate()) continue;
    // Reached at the first unit of the 61st code point, so left(i) keeps exactly 60. With 59
    // letters, an emoji and one more letter, the emoji fills units 59 and 60, the cut comes at i =
    // 61 and the pair stays whole. trimmed drops a space left at the cut.
    if (++points > 60) return title.left(i).trimmed();
  }
  return title;
}

}  // namespace

ConversationListController::ConversationListController(ApiClient& api, std::function<bool()> guest, QObject* parent)
    : QObject(parent),
      api_(api),
      guest_(std::move(guest)),
      recentList_(new ConversationListModel(this)),
      starredList_(new ConversationListModel(this)),
      filteredList_(new ConversationListModel(this)),
      searchList_(new ConversationListModel(this)) {
  // The starting state is the baseline, so the first sync signals only what has changed since
  // construction.
  shown_ = shownNow();
}

ConversationListController::~ConversationListController() = default;

void ConversationListController::dispose() {
  // Requests already sent are not cancelled; their coroutines test this flag when they resume and
  // drop the answer.
  disposed_ = true;
  cancelSearchTimer();
}

void ConversationListController::cancelSearchTimer() {
  if (searchTimer_) searchTimer_->stop();
}

ConversationListController::Shown ConversationListController::shownNow() const {
  return {.conversations = conversations_,
          .loading = loadingConversations_,
          .error = errorShown(conversationsError_),
          .filter = projectFilter_,
          .filtered = filteredConversations_,
          .loadingFiltered = loadingFiltered_,
          .filterError = errorShown(filterError_),
          .searchQuery = searchQuery_,
          .searching = searching_,
          .searchResults = searchResults_,
          .searchError = errorShown(searchError_),
          .projects = projects_,
          .projectsLoaded = projectsLoaded_,
          .loadingProjects = loadingProjects_,
          .projectsError = errorShown(projectsError_),
          .features = features_,
          .featuresLoaded = featuresLoaded_,
          .usage = usage_};
}

// Turns state changes into signals: methods alter the fields freely, then call this once to
// compare them with the last published snapshot. patchConversation, replaceConversation,
// forgetConversation, forgetAll and applyLocalTitle do not call it themselves, so their callers
// must, or the models and listeners keep the old rows.
void ConversationListController::sync() {
  if (disposed_) return;
  const Shown now = shownNow();
  // The snapshot is swapped before any signal goes out, so a listener that changes state and gets
  // back here compares with the current values and does not announce the same change twice.
  const Shown before = std::exchange(shown_, now);
  // The lists follow row by row, only when their source changed.
  const bool list = now.conversations != before.conversations;
  // The models are filled before listChanged, so a listener that reads them finds the new rows.
  if (list) {
    recentList_->assign(recentConversations());
    starredList_->assign(starredConversations());
  }
  const bool filtered = now.filtered != before.filtered;
  if (filtered) filteredList_->assign(now.filtered.value_or(QList<Conversation>()));
  const bool results = now.searchResults != before.searchResults;
  if (results) searchList_->assign(now.searchResults.value_or(QList<Conversation>()));
  if (list) emit listChanged();
  if (now.loading != before.loading || now.error != before.error) emit loadingChanged();
  if (now.filter != before.filter || filtered || now.loadingFiltered != before.loadingFiltered ||
      now.filterError != before.filterError)
    emit filterChanged();
  if (now.searchQuery != before.searchQuery || now.searching != before.searching || results ||
      now.searchError != before.searchError)
    emit searchChanged();
  if (now.projects != before.projects || now.projectsLoaded != before.projectsLoaded ||
      now.loadingProjects != before.loadingProjects || now.projectsError != before.projectsError)
    emit projectsChanged();
  if (now.features != before.features || now.featuresLoaded != before.featuresLoaded) emit featuresChanged();
  if (now.usage != before.usage) emit usageChanged();
}

std::optional<Conversation> ConversationListController::byId(const QString& id) const {
  for (const Conversation& c : conversations_)
    if (c.id() == id) return c;
  return std::nullopt;
}

QList<Conversation> ConversationListController::recentConversations() const {
  QList<Conversation> out;
  for (const Conversation& c : conversations_)
    if (!c.starred()) out.append(c);
  return out;
}

QList<Conversation> ConversationListController::starredConversations() const {
  QList<Conversation> out;
  for (const Conversation& c : conversations_)
    if (c.starred()) out.append(c);
  return out;
}

std::optional<Project> ConversationListController::projectById(const std::optional<QString>& id) const {
  if (!id) return std::nullopt;
  for (const Project& p : projects_)
    if (p.id() == *id) return p;
  return std::nullopt;
}

void ConversationListController::patchConversation(const QString& id, const Conversation::Changes& change) {
  // Numbers each local change. loadConversations notes the number when it sets out, and a row
  // whose entry in changedAt_ is higher was changed while that request was running.
  ++changeSerial_;
  // Only a reload on its way can carry older values.
  if (loadsOnTheirWay_ > 0) changedAt_.insert(id, changeSerial_);
  patchIn(conversations_, id, change);
  if (filteredConversations_) patchIn(*filteredConversations_, id, change);
  if (searchResults_) patchIn(*searchResults_, id, change);
}

// Overwrites a known conversation in place, keeping its position; an unknown one goes to the
// front.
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
  // An empty list means loaded with no rows, while nullopt means there is no list; with a filter
  // set the first is needed, so the view shows an empty project.
  filteredConversations_ = projectFilter_ ? std::optional(QList<Conversation>()) : std::nullopt;
  searchResults_ = isSearching() ? std::optional(QList<Conversation>()) : std::nullopt;
}

// Reloads the main list; several loads may overlap. A silent one shows neither its progress nor
// its failure, but its success still clears an earlier error. Local changes made during the
// request win over the answer, row by row.
QCoro::Task<> ConversationListController::loadConversations(bool silent) {
  QPointer<ConversationListController> self(this);
  if (!silent) {
    loadingConversations_ = true;
    conversationsError_.reset();
    sync();
  }
  // Loads are numbered in the order they set out, while takenLoad_ holds the number of the last
  // one accepted. If load 2 lands before load 1, then 1 < 2 marks the late answer as stale and it
  // is dropped.
  const quint64 load = ++loadSerial_;
  const quint64 changesBefore = changeSerial_;
  ++loadsOnTheirWay_;
  // Has to run once for each load that returns, failed or stale ones included, or changedAt_ would
  // keep growing. It uses this, so it may be called only after self has been checked.
  const auto landed = [this] {
    if (--loadsOnTheirWay_ == 0) changedAt_.clear();
  };
  try {
    QCoro::Task<QList<Conversation>> loading = ConversationApi(api_).conversations();
    QList<Conversation> list = co_await std::move(loading);
    if (!self || disposed_) co_return;
    const bool stale = load < takenLoad_;
    if (!stale) {
      // Example for the merge below: the load set out at change 4 and a star was set as change 5,
      // so 5 > 4 keeps the row on display. A row without an entry yields 0, which is never higher,
      // and takes the server's values.
      takenLoad_ = load;
      // Changed here while the answer was on its way: what is shown is newer.
      for (Conversation& c : list)
        if (changedAt_.value(c.id()) > changesBefore)
          for (const Conversation& shown : std::as_const(conversations_))
            if (shown.id() == c.id()) c = shown;
    }
    // Comes after the merge because the last load to land clears changedAt_, which the merge
    // reads.
    landed();
    if (stale) co_return;
    // A list answer may omit the project; the one known before stays.
    QHash<QString, QString> projectOf;
    // Collected before conversations_ is replaced, since the old rows are the only source of the
    // missing project ids.
    for (const Conversation& c : conversations_)
      if (c.projectId()) projectOf.insert(c.id(), *c.projectId());
    if (!projectOf.isEmpty())
      for (Conversation& c : list)
        if (!c.projectId() && projectOf.contains(c.id())) c = c.copyWith({.projectId = projectOf.value(c.id())});
    conversations_ = std::move(list);
    conversationsError_.reset();
    // Started without waiting, so the main list is published at once. loadingFiltered_ is not
    // raised, and the rows of the current filter stay until the new ones arrive.
    if (projectFilter_) loadFiltered();
  } catch (const ApiException& error) {
    if (!self || disposed_) co_return;
    landed();
    if (!silent && !error.endsSession()) conversationsError_ = error;
  }
  loadingConversations_ = false;
  sync();
}

QCoro::Task<> ConversationListController::setProjectFilter(std::optional<QString> projectId) {
  if (projectId == projectFilter_) co_return;
  projectFilter_ = std::move(projectId);
  // Dropped at once so the rows of the previous project never appear under the new filter while
  // its own are loading.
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
  // Copied because projectFilter_ may change during the request; the copy shows afterwards whether
  // the answer still fits.
  const QString filter = *projectFilter_;
  std::optional<QList<Conversation>> list;
  std::optional<ApiException> failure;
  try {
    QCoro::Task<QList<Conversation>> loading = ConversationApi(api_).conversations(filter);
    list = co_await std::move(loading);
  } catch (const ApiException& error) {
    failure = error;
  }
  // loadingFiltered_ is left alone here: whoever changed the filter has already set it for the new
  // state.
  if (!self || disposed_ || projectFilter_ != filter) co_return;
  if (list) {
    filteredConversations_ = std::move(list);
    filterError_.reset();
  } else if (!failure->endsSession()) {
    // The rows already loaded are kept next to the error. An error that ends the session is not
    // recorded, only the loading flag is cleared.
    filterError_ = failure;
  }
  loadingFiltered_ = false;
  sync();
}

void ConversationListController::search(const QString& text) {
  const QString query = text.trimmed();
  // Compares trimmed text, so typing a space after a word neither restarts the delay nor sends the
  // same query again.
  if (query == searchQuery_) return;
  cancelSearchTimer();
  searchQuery_ = query;
  // Raised even when the text is cleared, so an answer still on its way no longer matches and
  // cannot bring results back.
  ++searchGeneration_;
  searchError_.reset();
  if (query.isEmpty()) {
    searchResults_.reset();
    searching_ = false;
  } else {
    // Earlier results are kept while the new query waits and runs; runSearch replaces them.
    searching_ = true;
    if (!searchTimer_) searchTimer_ = makeTimer();
    // The generation is read when the timer fires. A later text stops this timer first, so the
    // value read belongs to the latest query.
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
    // An empty list, so that results of the previous query do not stay under the new text.
    searchResults_ = QList<Conversation>();
    if (!failure->endsSession())
      searchError_ = failure;
    else
      searchError_.reset();
  }
  searching_ = false;
  sync();
}

// The title changes only after the server has answered. An ApiException passes through to the
// caller with the lists untouched, and a blank title sends no request.
QCoro::Task<> ConversationListController::renameConversation(QString id, QString title) {
  const QString trimmed = title.trimmed();
  if (trimmed.isEmpty()) co_return;
  QPointer<ConversationListController> self(this);
  QCoro::Task<Conversation> renaming = ConversationApi(api_).renameConversation(id, trimmed);
  const Conversation renamed = co_await std::move(renaming);
  if (!self || disposed_) co_return;
  // An empty title in the answer would blank the row, so the requested one is used then.
  patchConversation(id, {.title = renamed.title().isEmpty() ? trimmed : renamed.title()});
  sync();
}

// Shows the new star at once, then confirms it or takes it back. The caller still receives the
// exception after the rollback.
QCoro::Task<> ConversationListController::setStarred(QString id, bool starred) {
  QPointer<ConversationListController> self(this);
  // What the lists showed before, so a refusal puts back exactly that.
  std::optional<bool> before;
  // The main list is asked first, then the filtered one, then the search results, because a
  // conversation found by filter or search may not be in the main list.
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
    // Patched again even if the value is the same: this gives the row a newer change number, so a
    // reload that set out before the star was stored cannot put the old value back. An answer
    // carrying another id is not used for the value.
    patchConversation(id, {.starred = stored.id() == id ? stored.starred() : starred});
    sync();
  } catch (const ApiException&) {
    if (self && !disposed_) {
      // If no list held the conversation, the opposite of the request is taken as the former
      // value.
      patchConversation(id, {.starred = before.value_or(!starred)});
      sync();
    }
    throw;
  }
}

// Moves a conversation up after local activity, without a request. The title is replaced only
// while it is still the placeholder and there is a user message to take it from, so a chosen title
// is kept.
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
    if (c.title() == QLatin1String("Nouvelle conversation") && firstQuestion) change.title = titleFrom(*firstQuestion);
    c = c.copyWith(change);
  }
  // Newest first. Rows without a date count as 1970 and sink to the end; the stable sort keeps
  // rows with equal dates in their present order.
  std::stable_sort(conversations_.begin(), conversations_.end(), [](const Conversation& a, const Conversation& b) {
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    return a.updatedAt().value_or(epoch) > b.updatedAt().value_or(epoch);
  });
}

QCoro::Task<> ConversationListController::refreshUsage() {
  QPointer<ConversationListController> self(this);
  try {
    QCoro::Task<Usage> loading = AccountApi(api_).usage();
    Usage usage = co_await std::move(loading);
    if (!self || disposed_) co_return;
    usage_ = std::move(usage);
    sync();
    const QString planKey = usage_->plan().key();
    // The first answer only records the plan, since there is nothing to compare it with; a later
    // answer with another key reloads the features.
    if (lastPlanKey_ && *lastPlanKey_ != planKey) {
      // Recorded before the wait, so a second usage answer with the same plan arriving meanwhile
      // does not start another reload.
      lastPlanKey_ = planKey;
      QCoro::Task<> reloading = loadFeatures();
      co_await std::move(reloading);
      if (!self || disposed_) co_return;
    }
    lastPlanKey_ = planKey;
    maybeLoadProjects();
  } catch (const ApiException&) {
    // Usage failures stay silent.
  }
}

// A failure keeps the features known before and still counts as loaded, so whatever waits for the
// flag can go on.
QCoro::Task<> ConversationListController::loadFeatures() {
  QPointer<ConversationListController> self(this);
  try {
    QCoro::Task<AiFeatures> loading = AccountApi(api_).aiFeatures();
    AiFeatures features = co_await std::move(loading);
    if (!self || disposed_) co_return;
    features_ = std::move(features);
  } catch (const ApiException&) {
    if (!self || disposed_) co_return;
  }
  featuresLoaded_ = true;
  sync();
  // Sent after each attempt, failed ones too, whereas featuresChanged needs a difference. A
  // listener may dispose or delete this object, hence the check that follows.
  emit featuresLoadEnded();
  if (!self || disposed_) co_return;
  maybeLoadProjects();
}

QList<ActiveConnector> ConversationListController::activeConnectors() const {
  if (guest_() || !features_ || !features_->connectors().available()) return {};
  return features_->connectors().active();
}

void ConversationListController::maybeLoadProjects() {
  // These guards make repeated calls harmless while a load is running or done. After a failure
  // projectsLoaded_ is still false, so the next usage or features answer tries again.
  if (disposed_ || guest_() || projectsLoaded_ || loadingProjects_ || !featuresLoaded_) return;
  // Only features that are known and exclude projects stop the load; if they could not be fetched,
  // the projects are still requested.
  if (features_ && !features_->projects()) return;
  loadProjects();
}

QCoro::Task<> ConversationListController::loadProjects() {
  if (guest_()) co_return;
  QPointer<ConversationListController> self(this);
  loadingProjects_ = true;
  projectsError_.reset();
  sync();
  try {
    // An answer that set out before a local create, change or delete may
    // lack it and would undo it: the list is asked for again then.
    bool current = false;
    while (!current) {
      // Example: asked is 3 and a project is created during the request, making the revision 4.
      // The answer is discarded and the loop asks again, until no change falls within a request.
      const quint64 asked = projectsRevision_;
      QCoro::Task<QList<Project>> loading = ProjectApi(api_).projects();
      QList<Project> list = co_await std::move(loading);
      if (!self) co_return;
      // Leaves the loop without taking the answer; otherwise a changed revision would send another
      // request after dispose.
      if (disposed_) break;
      current = asked == projectsRevision_;
      if (current) {
        projects_ = std::move(list);
        projectsLoaded_ = true;
      }
    }
  } catch (const ApiException& error) {
    if (!self) co_return;
    if (!disposed_ && !error.endsSession()) projectsError_ = error;
  }
  loadingProjects_ = false;
  sync();
}

void ConversationListController::upsertProject(const Project& project) {
  bool found = false;
  for (Project& p : projects_)
    if (p.id() == project.id()) {
      p = project;
      found = true;
    }
  if (!found) projects_.prepend(project);
  projectsLoaded_ = true;
  // Tells a running loadProjects that its answer is out of date.
  ++projectsRevision_;
  sync();
}

// Removes the project and detaches its conversations in the main list. They are rebuilt field by
// field, so a field added to Conversation must be named there too or it falls back to its default.
void ConversationListController::removeProject(const QString& id) {
  projects_.removeIf([&](const Project& p) { return p.id() == id; });
  ++projectsRevision_;
  if (projectFilter_ == id) {
    projectFilter_.reset();
    filteredConversations_.reset();
    // Cleared here because a running loadFiltered sees that the filter has changed and returns
    // before it would clear the flag.
    loadingFiltered_ = false;
  }
  // A record cannot lose its project through a copy: it is made anew.
  for (Conversation& c : conversations_)
    if (c.projectId() == id)
      c = Conversation({.id = c.id(),
                        .title = c.title(),
                        .updatedAt = c.updatedAt(),
                        .starred = c.starred(),
                        .snippet = c.snippet(),
                        .unread = c.unread()});
  sync();
}

}  // namespace tavro

#include "moc_conversation_list_controller.cpp"
