#include "chat/conversation_list_controller.h"

namespace tavro {

namespace {

/// What a listener can tell apart of an error.
std::optional<QString> errorShown(const std::optional<ApiException>& error) {
  if (!error) return std::nullopt;
  return QString::number(error->statusCode()) + u' ' + error->code().value_or(QString()) + u' ' +
         error->serverMessage().value_or(QString());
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
  shown_ = shownNow();
}

ConversationListController::~ConversationListController() = default;

void ConversationListController::dispose() {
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

void ConversationListController::sync() {
  if (disposed_) return;
  const Shown now = shownNow();
  const Shown before = std::exchange(shown_, now);
  // The lists follow row by row, only when their source changed.
  const bool list = now.conversations != before.conversations;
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

}  // namespace tavro
