#pragma once
// The conversation list of one chat state: the list and its loading state,
// the project filter, the debounced search, the projects, the feature
// switches and the usage, with their loads, renames, stars and project
// changes. The chat state and its opener call into it for what needs the
// open conversation (opening one, the deletes, a created conversation).
//
// Its own operations publish at once (`sync`); the chat state changes records
// in place through `recordsForEdit` and the patch functions, and the `sync`
// of its own notification publishes them. Every group of values has its own
// signal, emitted only when a value of the group changed.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "api/api_exception.h"
#include "chat/conversation_list_model.h"
#include "models/ai_features.h"
#include "models/chat_message.h"
#include "models/conversation.h"
#include "models/project.h"
#include "models/usage.h"
#include "util/clock.h"

namespace tavro {

class ApiClient;

class ConversationListController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by the chat state")
  /// The conversations that are not starred, in the list's order.
  Q_PROPERTY(tavro::ConversationListModel* recentList READ recentList CONSTANT)
  /// The starred conversations, in the list's order.
  Q_PROPERTY(tavro::ConversationListModel* starredList READ starredList CONSTANT)
  /// The conversations of the project filter (empty while none is set or it loads).
  Q_PROPERTY(tavro::ConversationListModel* filteredList READ filteredList CONSTANT)
  /// The search's results (empty while no answer is shown).
  Q_PROPERTY(tavro::ConversationListModel* searchList READ searchList CONSTANT)
  /// The conversation list is loading (not for a silent reload).
  Q_PROPERTY(bool loading READ loadingConversations NOTIFY loadingChanged)
  /// The trimmed search text; empty when no search is active.
  Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY searchChanged)
  /// A search waits for its delay or for the service.
  Q_PROPERTY(bool searching READ searching NOTIFY searchChanged)
  /// The project the list is filtered by; empty for none.
  Q_PROPERTY(QString projectFilter READ projectFilterText NOTIFY filterChanged)
  /// The feature switches have been asked for once (answered or not).
  Q_PROPERTY(bool featuresLoaded READ featuresLoaded NOTIFY featuresChanged)

 public:
  /// The search runs this long after the last change of its text.
  static constexpr std::chrono::milliseconds kSearchDelay{250};

  /// `guest` tells whether the account is a guest (projects are not loaded for one).
  ConversationListController(ApiClient& api, std::function<bool()> guest, QObject* parent = nullptr);
  ~ConversationListController() override;

  ApiClient& api() const { return api_; }
  /// Stops the search's delay; later answers change nothing.
  void dispose();

  ConversationListModel* recentList() const { return recentList_; }
  ConversationListModel* starredList() const { return starredList_; }
  ConversationListModel* filteredList() const { return filteredList_; }
  ConversationListModel* searchList() const { return searchList_; }

  // The list.
  const QList<Conversation>& records() const { return conversations_; }
  bool loadingConversations() const { return loadingConversations_; }
  const std::optional<ApiException>& conversationsError() const { return conversationsError_; }
  std::optional<Conversation> byId(const QString& id) const;
  QList<Conversation> recentConversations() const;
  QList<Conversation> starredConversations() const;
  /// Reloads the list; a silent load shows no loading state and no error.
  QCoro::Task<> loadConversations(bool silent = false);
  /// A blank title sends nothing. Throws ApiException.
  QCoro::Task<> renameConversation(QString id, QString title);
  /// Shown at once; put back when the service refuses. Throws ApiException.
  QCoro::Task<> setStarred(QString id, bool starred);
  Q_INVOKABLE void reload() { loadConversations(); }

  // Changes made by the chat state, published by its next `sync`.
  QList<Conversation>& recordsForEdit() { return conversations_; }
  /// Changes the record in the list, the filtered list and the results.
  void patchConversation(const QString& id, const Conversation::Changes& change);
  /// Replaces the record with this id, else puts it first.
  void replaceConversation(const Conversation& record);
  /// After the conversation was deleted on the service.
  void forgetConversation(const QString& id);
  /// After every conversation was deleted on the service.
  void forgetAll();
  /// A message was sent in it: it moves first, and a new one takes its first question as title.
  void applyLocalTitle(const QString& id, const QList<ChatMessage>& messages);

  // The project filter.
  const std::optional<QString>& projectFilter() const { return projectFilter_; }
  QString projectFilterText() const { return projectFilter_.value_or(QString()); }
  const std::optional<QList<Conversation>>& filteredConversations() const { return filteredConversations_; }
  bool loadingFiltered() const { return loadingFiltered_; }
  const std::optional<ApiException>& filterError() const { return filterError_; }
  /// Completes when the filtered list is loaded.
  QCoro::Task<> setProjectFilter(std::optional<QString> projectId);

  // The search.
  const QString& searchQuery() const { return searchQuery_; }
  bool isSearching() const { return !searchQuery_.isEmpty(); }
  bool searching() const { return searching_; }
  const std::optional<QList<Conversation>>& searchResults() const { return searchResults_; }
  const std::optional<ApiException>& searchError() const { return searchError_; }
  /// Starts a search 250 ms after the last change, or clears it for a blank text.
  void search(const QString& text);
  Q_INVOKABLE void setSearchText(const QString& text) { search(text); }
  Q_INVOKABLE void clearSearch() { search(QString()); }

  // Projects.
  const QList<Project>& projects() const { return projects_; }
  bool projectsLoaded() const { return projectsLoaded_; }
  bool loadingProjects() const { return loadingProjects_; }
  const std::optional<ApiException>& projectsError() const { return projectsError_; }
  std::optional<Project> projectById(const std::optional<QString>& id) const;
  QCoro::Task<> loadProjects();
  /// Loads the projects once, when the features allow them.
  void maybeLoadProjects();
  void upsertProject(const Project& project);
  /// After the project was deleted on the service: the filter and the records let it go.
  void removeProject(const QString& id);

  // Features and usage.
  const std::optional<AiFeatures>& features() const { return features_; }
  /// The account's active connectors, when the features offer them.
  QList<ActiveConnector> activeConnectors() const;
  bool featuresLoaded() const { return featuresLoaded_; }
  const std::optional<Usage>& usage() const { return usage_; }
  /// Usage the service sent with a reply or a refusal, published by the next `sync`.
  void setUsage(Usage usage) { usage_ = std::move(usage); }
  QCoro::Task<> refreshUsage();
  QCoro::Task<> loadFeatures();

  /// Emits the signals of the values changed since the last call.
  void sync();

 signals:
  /// The records changed (and with them the recent and starred lists).
  void listChanged();
  /// The list's loading state or its error changed.
  void loadingChanged();
  /// The project filter, its list, loading state or error changed.
  void filterChanged();
  /// The search text, its state, results or error changed.
  void searchChanged();
  /// The projects, their loading state or error changed.
  void projectsChanged();
  /// The feature switches changed, or were asked for the first time.
  void featuresChanged();
  /// Once after every load of the features, answered or not.
  void featuresLoadEnded();
  void usageChanged();

 private:
  /// What the listeners last saw.
  struct Shown {
    QList<Conversation> conversations;
    bool loading = false;
    std::optional<QString> error;
    std::optional<QString> filter;
    std::optional<QList<Conversation>> filtered;
    bool loadingFiltered = false;
    std::optional<QString> filterError;
    QString searchQuery;
    bool searching = false;
    std::optional<QList<Conversation>> searchResults;
    std::optional<QString> searchError;
    QList<Project> projects;
    bool projectsLoaded = false;
    bool loadingProjects = false;
    std::optional<QString> projectsError;
    std::optional<AiFeatures> features;
    bool featuresLoaded = false;
    std::optional<Usage> usage;
  };
  Shown shownNow() const;
  QCoro::Task<> loadFiltered();
  QCoro::Task<> runSearch(quint64 generation);
  void cancelSearchTimer();

  ApiClient& api_;
  std::function<bool()> guest_;
  ConversationListModel* recentList_;
  ConversationListModel* starredList_;
  ConversationListModel* filteredList_;
  ConversationListModel* searchList_;

  QList<Conversation> conversations_;
  bool loadingConversations_ = false;
  // A list answer asked for before a change made here (a star, a title)
  // keeps that change; an answer older than one already taken is dropped.
  quint64 changeSerial_ = 0;
  QHash<QString, quint64> changedAt_;
  quint64 loadSerial_ = 0;
  quint64 takenLoad_ = 0;
  int loadsOnTheirWay_ = 0;
  std::optional<ApiException> conversationsError_;

  std::optional<QString> projectFilter_;
  std::optional<QList<Conversation>> filteredConversations_;
  bool loadingFiltered_ = false;
  std::optional<ApiException> filterError_;

  QString searchQuery_;
  std::optional<QList<Conversation>> searchResults_;
  bool searching_ = false;
  std::optional<ApiException> searchError_;
  std::unique_ptr<Timer> searchTimer_;  // the search's delay
  quint64 searchGeneration_ = 0;

  QList<Project> projects_;
  bool projectsLoaded_ = false;
  bool loadingProjects_ = false;
  /// Counts local changes of `projects_`: a list asked for before one of
  /// them may lack it, so loadProjects asks again.
  quint64 projectsRevision_ = 0;
  std::optional<ApiException> projectsError_;

  std::optional<AiFeatures> features_;
  bool featuresLoaded_ = false;
  std::optional<Usage> usage_;
  std::optional<QString> lastPlanKey_;

  Shown shown_;
  bool disposed_ = false;
};

}  // namespace tavro
