#pragma once
// The chat state of one signed-in session. The sign-in gate makes one per
// session generation through the factory that start-up installs, calls
// `init` at once, `syncAccount` on every change of the session, and `dispose`
// when the generation changes or the session ends; every signed-in screen
// reads it.
//
// It keeps the messages of every conversation seen in this session, keyed by
// conversation id (the draft under `draftKey`) and, inside a conversation, by
// each message's local key; the reply in progress (at most one); the
// composer's text; the notice above the composer; the guest's limits; the
// answer tier. Messages are immutable: a change replaces the record in its
// list. Listeners are notified at once after every change, except streamed
// text, which notifies at most once per 40 ms. The open conversation's
// messages reach QML as `messages`, brought up to date row by row at each
// notification.
//
// Sending, editing, retrying and stopping: chat_sending.cpp; the reply's
// events: chat_events.cpp; notices, guest limits and the tier:
// chat_limits.cpp; the conversation list, search and project filter:
// chat_conversations.cpp; usage, features and projects: chat_loads.cpp; the
// tool relay: chat_tools.cpp; proposed changes and their statuses:
// chat_changes.cpp; publications, ratings and generated files:
// chat_publications.cpp.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "api/api_exception.h"
#include "api/conversation_api.h"
#include "models/ai_features.h"
#include "models/chat_message.h"
#include "models/conversation.h"
#include "models/creation.h"
#include "models/generated_files.h"
#include "models/project.h"
#include "models/publication.h"
#include "models/usage.h"
#include "models/user.h"
#include "composer/composer_attachments.h"
#include "chat/chat_notice.h"
#include "chat/conversation_list_model.h"
#include "device_actions/device_controller.h"
#include "chat/message_list_model.h"
#include "workspace_views/workspace_controller.h"
#include "util/async.h"
#include "util/clock.h"

namespace tavro {

class ApiClient;
class DeviceController;
class MessageStream;
class Preferences;
class ServerPreviewController;
class WorkspaceController;
struct SseEvent;

class ChatController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the sign-in gate for each session")
  /// Whether the account is a guest, kept in step with the session.
  Q_PROPERTY(bool guest READ guest NOTIFY guestChanged)
  /// The app-wide device controller, or the chat state's own.
  Q_PROPERTY(tavro::DeviceController* device READ device CONSTANT)
  /// The folders linked to conversations.
  Q_PROPERTY(tavro::WorkspaceController* workspace READ workspace CONSTANT)
  /// The session's one server preview.
  Q_PROPERTY(tavro::ServerPreviewController* serverPreview READ serverPreview CONSTANT)
  /// The composer's pending attachments (the tray, the pickers and the drop zone feed and show it).
  Q_PROPERTY(tavro::ComposerAttachments* attachments READ attachments CONSTANT)
  Q_MOC_INCLUDE("server_preview/server_preview_controller.h")
  /// The messages of the open conversation.
  Q_PROPERTY(tavro::MessageListModel* messages READ messages CONSTANT)
  /// The open conversation's id; empty while the draft is open.
  Q_PROPERTY(QString currentId READ currentIdText NOTIFY currentIdChanged)
  /// The composer's text.
  Q_PROPERTY(QString composerText READ composerText WRITE setComposerText NOTIFY composerTextChanged)
  /// A send, edit or regeneration is under way or its reply is streaming.
  Q_PROPERTY(bool replyInProgress READ replyInProgress NOTIFY replyInProgressChanged)
  /// A message of the person is being edited in the composer.
  Q_PROPERTY(bool editing READ isEditing NOTIFY editingChanged)
  /// The notice above the composer (`shown` false for none).
  Q_PROPERTY(tavro::ChatNotice notice READ notice NOTIFY noticeChanged)
  /// The answer tier sent with each message.
  Q_PROPERTY(tavro::ChatController::Tier tier READ tierChoice NOTIFY tierChanged)
  /// Research applies to the next message.
  Q_PROPERTY(bool research READ research NOTIFY researchChanged)
  /// Why a guest may not write now (`active` false when nothing blocks).
  Q_PROPERTY(tavro::GuestBlock guestBlock READ currentGuestBlock NOTIFY guestLimitsChanged)
  /// Questions a guest has left in the usage window; -1 when unknown or not a guest.
  Q_PROPERTY(int guestQuestionsLeft READ guestQuestionsLeftValue NOTIFY guestLimitsChanged)
  /// The open conversation is full for a guest.
  Q_PROPERTY(bool guestConversationFull READ guestConversationFull NOTIFY guestLimitsChanged)
  /// A guest's composer text is longer than a question may be.
  Q_PROPERTY(bool inputTooLong READ inputTooLong NOTIFY inputTooLongChanged)
  /// Grows on each memory change a reply announced: the memory screen reloads.
  Q_PROPERTY(int memoryRevision READ memoryRevision NOTIFY memoryRevisionChanged)
  /// Grows on each automation a reply created or changed.
  Q_PROPERTY(int automationsRevision READ automationsRevision NOTIFY automationsRevisionChanged)
  /// Grows on each request that the sidebar's search field take the focus.
  Q_PROPERTY(int searchFocus READ searchFocus NOTIFY searchFocusChanged)
  /// Grows on each request that the composer take the focus.
  Q_PROPERTY(int composerFocus READ composerFocus NOTIFY composerFocusChanged)
  /// The open conversation's title; "Nouvelle conversation" for the draft.
  Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY conversationsChanged)
  /// The conversation list is loading (not for a silent reload).
  Q_PROPERTY(bool loadingConversations READ loadingConversations NOTIFY conversationsChanged)
  /// The open conversation is being fetched and nothing of it is cached.
  Q_PROPERTY(bool loadingMessages READ loadingMessages NOTIFY conversationsChanged)
  /// The trimmed search text; empty when no search is active.
  Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY searchChanged)
  /// A search waits for its delay or for the service.
  Q_PROPERTY(bool searching READ searching NOTIFY searchChanged)
  /// The project the sidebar list is filtered by; empty for none.
  Q_PROPERTY(QString projectFilter READ projectFilterText NOTIFY conversationsChanged)
  /// The conversations that are not starred, in the list's order.
  Q_PROPERTY(tavro::ConversationListModel* recentList READ recentList CONSTANT)
  /// The starred conversations, in the list's order.
  Q_PROPERTY(tavro::ConversationListModel* starredList READ starredList CONSTANT)
  /// The conversations of the project filter (empty while none is set or it loads).
  Q_PROPERTY(tavro::ConversationListModel* filteredList READ filteredList CONSTANT)
  /// The search's results (empty while no answer is shown).
  Q_PROPERTY(tavro::ConversationListModel* searchList READ searchList CONSTANT)

 public:
  /// The answer tiers, in the order of `TavroTier`.
  enum class Tier { quick, standard, complex };
  Q_ENUM(Tier)

  /// The key of the conversation written before it exists on the service.
  static const QString draftKey;
  static const QString tierPreference;
  /// Streamed text notifies at most this often.
  static constexpr std::chrono::milliseconds kNotifyInterval{40};
  /// Usage and the list are reloaded this long after a stop.
  static constexpr std::chrono::milliseconds kStopRefreshDelay{800};

  /// Without a device controller it makes one over `preferences` and owns it.
  ChatController(ApiClient& api, DeviceController* device, bool guest, Preferences& preferences,
                 QObject* parent = nullptr);
  ~ChatController() override;

  // Life cycle.
  /// The first load: the conversation list, usage and the features together,
  /// then projects when allowed. Never fails on a service error.
  QCoro::Task<> init();
  /// The session's guest flag, after every change of the session.
  void syncAccount(bool guest);
  /// Ends the reply, the device session and what the chat state owns. A
  /// running server preview is stopped and unfinished chunked uploads are
  /// abandoned, so that the service frees them.
  void dispose();
  bool isDisposed() const { return disposed_; }

  // Collaborators.
  ApiClient& api() const { return api_; }
  DeviceController* device() const { return device_; }
  WorkspaceController* workspace() const { return workspace_; }
  ComposerAttachments* attachments() const { return attachments_; }
  ServerPreviewController* serverPreview() const { return serverPreview_; }
  MessageListModel* messages() const { return messages_; }
  ConversationListModel* recentList() const { return recentList_; }
  ConversationListModel* starredList() const { return starredList_; }
  ConversationListModel* filteredList() const { return filteredList_; }
  ConversationListModel* searchList() const { return searchList_; }

  // Conversations and messages.
  const QList<Conversation>& conversations() const { return conversations_; }
  const std::optional<QString>& currentId() const { return currentId_; }
  QString currentIdText() const { return currentId_.value_or(QString()); }
  /// The key of the open conversation: its id, or the draft key.
  QString openKey() const { return currentId_.value_or(draftKey); }
  /// The cached messages of the open conversation (empty when none).
  const QList<ChatMessage>& openMessages() const { return messagesOf(openKey()); }
  /// The cached messages of a conversation key (empty when none).
  const QList<ChatMessage>& messagesOf(const QString& conversationKey) const;
  bool isCached(const QString& conversationKey) const { return cache_.contains(conversationKey); }
  /// The first cached message with this local key, in any conversation.
  std::optional<ChatMessage> messageByKey(const QString& localKey) const;
  bool loadingMessages() const { return loadingMessages_; }
  bool loadingConversations() const { return loadingConversations_; }
  const std::optional<ApiException>& conversationsError() const { return conversationsError_; }

  // The reply in progress.
  bool sending() const { return sending_; }
  bool streaming() const { return stream_ != nullptr; }
  bool replyInProgress() const { return sending_ || stream_; }
  const std::optional<ChatMessage>& refusedRetry() const { return refusedRetry_; }

  // Composer and editing.
  QString composerText() const { return composerText_; }
  void setComposerText(const QString& text);
  bool isEditing() const { return editing_.has_value(); }
  const std::optional<ChatMessage>& editing() const { return editing_; }

  // Sending, editing, retrying, stopping.
  /// Sends `text`, or the composer's text when none is given. The two local
  /// messages are in the cache when this returns its pending task; it ends
  /// when the stream is attached or the attempt has ended, never on a
  /// service error.
  QCoro::Task<> send(std::optional<QString> text = std::nullopt);
  bool canEdit(const ChatMessage& message) const;
  void startEditing(const ChatMessage& message);
  Q_INVOKABLE void cancelEditing();
  bool canRetry(const ChatMessage& message) const;
  /// Regenerates the last reply of the open conversation.
  QCoro::Task<> retry(ChatMessage message);
  /// Repeats what the service refused (the notice's retry action).
  QCoro::Task<> retryRefused();
  /// Ends the reply in progress at whatever stage it is.
  Q_INVOKABLE void stop();
  /// Research is on for the next message (and allowed).
  bool research() const;
  Q_INVOKABLE void setResearch(bool on);

  // QML entries over the coroutines above; messages go by local key.
  Q_INVOKABLE void sendComposer();
  Q_INVOKABLE void sendText(const QString& text);
  Q_INVOKABLE void retryKey(const QString& localKey);
  Q_INVOKABLE void repeatRefused();

  // Notices, guest limits and the tier.
  const ChatNotice& notice() const { return notice_; }
  Q_INVOKABLE void dismissNotice();
  bool isGuest() const { return isGuest_; }
  bool guest() const { return isGuest_; }
  const std::optional<Usage>& usage() const { return usage_; }
  /// What blocks a guest at `now` (default: the current time).
  std::optional<GuestBlock> guestBlock(std::optional<QDateTime> now = std::nullopt) const;
  GuestBlock currentGuestBlock() const { return guestBlock().value_or(GuestBlock()); }
  std::optional<qint64> guestQuestionsLeft() const;
  int guestQuestionsLeftValue() const;
  bool guestConversationFull() const;
  bool inputTooLong() const;
  bool guestIpBlocked() const { return guestIpBlocked_; }
  const std::optional<QDateTime>& guestIpResetsAt() const { return guestIpResetsAt_; }
  const QSet<QString>& fullGuestConversations() const { return fullGuestConversations_; }
  TavroTier tier() const { return tier_; }
  Tier tierChoice() const { return static_cast<Tier>(tier_); }
  bool isTierAllowed(TavroTier tier) const;
  /// False, changing nothing, when the tier is not allowed.
  bool setTier(TavroTier tier);

  /// The longest question a guest may send (the usage limit, else 4000).
  qint64 messageCharacterLimit() const { return characterLimit(); }

  // Features and the list side (filled further by the conversation list).
  const std::optional<AiFeatures>& features() const { return features_; }
  bool featuresLoaded() const { return featuresLoaded_; }
  /// Reloads the conversation list; a silent load shows no loading state and no error.
  QCoro::Task<> loadConversations(bool silent = false);
  QCoro::Task<> refreshUsage();
  QCoro::Task<> loadFeatures();
  Q_INVOKABLE void requestComposerFocus();
  Q_INVOKABLE void requestSearchFocus();

  // The conversation list, search and project filter (chat_conversations.cpp).
  /// Opens a conversation: what is cached shows at once, then the service's copy.
  QCoro::Task<> openConversation(QString id);
  /// Back to the draft, to be created in `projectId` when given.
  void newConversation(std::optional<QString> projectId = std::nullopt);
  Q_INVOKABLE void leaveDraftProject();
  /// Completes when the filtered list is loaded.
  QCoro::Task<> setProjectFilter(std::optional<QString> projectId);
  /// Starts a search 250 ms after the last change, or clears it for a blank text.
  void search(const QString& text);
  Q_INVOKABLE void clearSearch() { search(QString()); }
  /// A blank title sends nothing. Throws ApiException.
  QCoro::Task<> renameConversation(QString id, QString title);
  /// Shown at once; put back when the service refuses. Throws ApiException.
  QCoro::Task<> setStarred(QString id, bool starred);
  /// Throws ApiException; nothing local changes then.
  QCoro::Task<> deleteConversation(QString id);
  QCoro::Task<> deleteAllConversations();
  QCoro::Task<> loadProjects();
  void upsertProject(const Project& project);
  /// After the project was deleted on the service.
  void removeProject(const QString& id);

  std::optional<Conversation> current() const;
  QString currentTitle() const;
  std::optional<QString> currentProjectId() const;
  std::optional<Project> currentProject() const { return projectById(currentProjectId()); }
  std::optional<Project> projectById(const std::optional<QString>& id) const;
  QList<Conversation> recentConversations() const;
  QList<Conversation> starredConversations() const;
  const std::optional<ApiException>& loadError() const { return loadError_; }
  const std::optional<QString>& draftProjectId() const { return draftProjectId_; }
  const std::optional<QString>& projectFilter() const { return projectFilter_; }
  QString projectFilterText() const { return projectFilter_.value_or(QString()); }
  const std::optional<QList<Conversation>>& filteredConversations() const { return filteredConversations_; }
  bool loadingFiltered() const { return loadingFiltered_; }
  const std::optional<ApiException>& filterError() const { return filterError_; }
  const QString& searchQuery() const { return searchQuery_; }
  bool isSearching() const { return !searchQuery_.isEmpty(); }
  bool searching() const { return searching_; }
  const std::optional<QList<Conversation>>& searchResults() const { return searchResults_; }
  const std::optional<ApiException>& searchError() const { return searchError_; }
  const QList<Project>& projects() const { return projects_; }
  bool projectsLoaded() const { return projectsLoaded_; }
  bool loadingProjects() const { return loadingProjects_; }
  const std::optional<ApiException>& projectsError() const { return projectsError_; }
  /// The search runs this long after the last change of its text.
  static constexpr std::chrono::milliseconds kSearchDelay{250};

  // Entries over the list operations.
  Q_INVOKABLE void open(const QString& id);
  Q_INVOKABLE void setSearchText(const QString& text) { search(text); }
  Q_INVOKABLE void reloadConversations() { loadConversations(); }

  // The tool relay and proposed changes (chat_tools.cpp, chat_changes.cpp).
  /// Applies the pending changes, or the selected ones not yet applied. The
  /// failures (empty when all went well), or nothing when nothing was applied.
  QCoro::Task<std::optional<QList<WorkspaceApplyFailure>>> applyWorkspaceChanges(
      ChatMessage message, QString proposalId, std::optional<QStringList> changeIds = std::nullopt);
  void rejectWorkspaceChanges(const ChatMessage& message, const QString& proposalId);
  QCoro::Task<> undoWorkspaceChange(ChatMessage message, QString proposalId, QString changeId);
  bool canUndoWorkspaceChange(const ChatMessage& message, const QString& proposalId, const QString& changeId) const;
  /// The file's text in the message's folder; nothing when it does not exist.
  /// Throws WorkspaceException (`unavailable` without a folder with access).
  QCoro::Task<std::optional<QString>> workspaceCurrentContent(ChatMessage message, QString path);
  std::optional<WorkspaceFolder> workspaceFolderOf(const ChatMessage& message) const;
  /// The folder of the open conversation (or the draft's).
  std::optional<WorkspaceFolder> workspaceFolder() const;
  QCoro::Task<std::optional<WorkspaceFolder>> openWorkspaceFolder();
  void closeWorkspaceFolder();
  void updateConnectorAction(const QString& localKey, const ConnectorActionCard& card);
  QList<ActiveConnector> activeConnectors() const;
  /// Server message ids whose folder-tool results the service found too large.
  const QSet<QString>& readCapped() const { return readCapped_; }
  /// The waits before the retries of a change status answered 404.
  static constexpr std::array<std::chrono::milliseconds, 3> kStatusRetryDelays{
      std::chrono::seconds(1), std::chrono::seconds(2), std::chrono::seconds(3)};
  /// Tests shorten the waits by this divisor.
  void setStatusRetryDivisor(int divisor) { statusRetryDivisor_ = divisor; }

  // Publications, ratings and generated files (chat_publications.cpp).
  std::optional<Publication> publication() const;
  std::optional<Publication> publicationFor(const Creation& creation) const;
  const std::map<QString, Publication>& publications() const { return publications_; }
  /// Throws ApiException.
  QCoro::Task<Publication> publish(QString messageId, std::optional<QString> name = std::nullopt);
  QCoro::Task<> unpublish(Publication publication);
  QCoro::Task<Publication> renamePublication(Publication publication, QString name);
  QCoro::Task<SiteNameCheck> checkSiteName(QString name, std::optional<QString> slug = std::nullopt);
  /// One fetch shared by every caller; never fails (nothing on failure, asked again next time).
  QCoro::Task<std::optional<HostingPartner>> loadHostingPartner();
  const std::optional<HostingPartner>& hostingPartner() const { return hostingPartner_; }
  /// Shown at once, put back when the service refuses. Throws ApiException.
  QCoro::Task<> rate(ChatMessage message, std::optional<QString> value, std::optional<QString> comment = std::nullopt);
  /// Puts a generated picture (asImage) or document into the composer; nothing
  /// for a video, a plain file or a file of the other entry.
  std::optional<AttachmentRejection> attachGenerated(const GeneratedFile& file, bool asImage);

  int memoryRevision() const { return memoryRevision_; }
  int automationsRevision() const { return automationsRevision_; }
  int searchFocus() const { return searchFocus_; }
  int composerFocus() const { return composerFocus_; }

 signals:
  void guestChanged();
  void currentIdChanged();
  void composerTextChanged();
  void replyInProgressChanged();
  void editingChanged();
  void noticeChanged();
  void tierChanged();
  void researchChanged();
  void guestLimitsChanged();
  void inputTooLongChanged();
  void memoryRevisionChanged();
  void automationsRevisionChanged();
  void searchFocusChanged();
  void composerFocusChanged();
  /// The list, the open conversation's record or title, a loading state or the filter changed.
  void conversationsChanged();
  /// The search text or its state changed.
  void searchChanged();
  /// The account's features were loaded.
  void featuresChanged();
  /// The publication of this conversation was made, changed, loaded or removed.
  void publicationChanged(const QString& conversationId);
  /// Once after every change of the chat state (and of its workspace and
  /// device controllers), for C++ listeners that follow the whole state.
  void changed();
  /// A creation that a reply in the open conversation finished, once per
  /// reply; delivered after the call that finished it has returned.
  void creationReady(const tavro::Creation& creation);

 private:
  /// What the screens last saw, to emit only the signals of changed values.
  struct Shown {
    bool guest = false;
    QString currentId;
    QString composerText;
    bool replyInProgress = false;
    bool editing = false;
    quint64 noticeSerial = 0;
    TavroTier tier = TavroTier::standard;
    bool research = false;
    GuestBlock guestBlock;
    int questionsLeft = -1;
    bool conversationFull = false;
    bool inputTooLong = false;
    int memoryRevision = 0;
    int automationsRevision = 0;
    int searchFocus = 0;
    int composerFocus = 0;
    QList<Conversation> conversations;
    QString currentTitle;
    bool loadingConversations = false;
    bool loadingMessages = false;
    QString projectFilter;
    std::optional<QList<Conversation>> filtered;
    bool loadingFiltered = false;
    QString searchQuery;
    bool searching = false;
    std::optional<QList<Conversation>> searchResults;
  };

  // Notification and lookups.
  void notify();
  void scheduleNotify();
  Shown shownNow() const;
  void syncMessageModel();
  QList<ChatMessage>& cacheList(const QString& conversationKey);
  void setCache(const QString& conversationKey, QList<ChatMessage> messages);
  std::optional<QList<ChatMessage>> takeCache(const QString& conversationKey);
  std::optional<ChatMessage> find(const std::optional<QString>& localKey) const;
  /// Replaces the message with this key in the reply's conversation only.
  template <class Change>
  void updateByKey(const std::optional<QString>& localKey, Change&& change);
  template <class Change>
  void updateStreaming(Change&& change) {
    updateByKey(streamAssistantKey_, std::forward<Change>(change));
  }
  /// Replaces the first message with this key in any conversation.
  template <class Change>
  void patchMessage(const QString& localKey, Change&& change);
  void setNotice(ChatNotice notice);
  void clearNotice() { setNotice(ChatNotice()); }

  // Sending (chat_sending.cpp).
  QString nextKey(const char* prefix);
  ChatMessage userMessage(const QString& key, const QString& text, const QList<Attachment>& attachments) const;
  ChatMessage placeholder(const QString& key, bool research) const;
  QCoro::Task<> sendEdit(ChatMessage edited, QString text);
  void startStreaming(const QString& conversationKey, const QString& userKey, const QString& assistantKey);
  void clearStreamKeys();
  void attach(std::unique_ptr<MessageStream> stream);
  void onStreamEnded();
  void finish(std::chrono::milliseconds refreshDelay = std::chrono::milliseconds(0));
  void onRefused(const ApiException& error, const QString& text, const QString& conversationKey, const QString& userKey,
                 const QString& assistantKey, const QList<PendingAttachment>& taken);
  void removeLocal(const QString& conversationKey, const QString& userKey, const QString& assistantKey);
  void dropEditing();
  void researchUsed(bool sent);
  void applyLocalTitle();
  QCoro::Task<std::optional<Json>> workspaceBody(QString conversationKey);
  /// Posts a reply's request with the folder's description and follows its
  /// stream; gives back the refusal, nothing once the controller is gone.
  using ReplyPoster = std::function<QCoro::Task<std::unique_ptr<MessageStream>>(std::optional<Json> workspace)>;
  QCoro::Task<std::optional<ApiException>> openReply(QString conversationKey, bool researching, ReplyPoster post);

  // The reply's events (chat_events.cpp).
  void onEvent(const SseEvent& event);
  void onStart(const Json& data);
  void onDelta(const Json& data);
  void onDone(const Json& data);
  void onError(const Json& data);
  void onClientTool(const Json& data);
  /// Fixes the thinking time at the first event that shows something.
  static ChatMessage thought(const ChatMessage& message);
  void maybeAnnounceCreation();

  // Notices and limits (chat_limits.cpp).
  void showRefusal(const ApiException& error);
  void noteLimitRefusal(const ApiException& error);
  void maybeGuestFullNotice();
  void ensureTierAllowed();
  qint64 conversationLimit() const;
  qint64 characterLimit() const;

  // The list (chat_conversations.cpp, chat_loads.cpp).
  void patchConversation(const QString& id, const Conversation::Changes& change);
  void replaceConversation(const Conversation& record);
  std::optional<QString> conversationWith(const std::optional<QString>& serverMessageId,
                                          const std::optional<QString>& localKey = std::nullopt) const;
  QCoro::Task<> loadFiltered();
  QCoro::Task<> runSearch(quint64 generation);
  void maybeLoadProjects();
  void cancelSearchTimer();

  // The tool relay (chat_tools.cpp).
  QCoro::Task<> runClientTool(QString conversationKey, QString assistantKey, QString serverMessageId, QString callId,
                              QString name, Json input);
  QCoro::Task<> runDeviceTool(QString assistantKey, QString serverMessageId, QString callId, QString name, Json input);
  DeviceActivityStatus deviceStartStatus(const QString& name) const;
  void supersedeConnectorActions(const QSet<QString>& ids);
  /// Posts the result at once when the message's server id is known, keeps it
  /// while the reply streams without one, else drops it.
  void deliverToolResult(const QString& assistantKey, const QString& serverMessageId, ToolResult result,
                         bool folderTool);
  QCoro::Task<> postToolResult(QString assistantKey, QString serverMessageId, ToolResult result, bool folderTool);
  /// Posts the results kept for this reply once it has a server id.
  void postHeldToolResults(const std::optional<QString>& assistantKey);
  void finishActivity(const QString& messageKey, const QString& callId, const WorkspaceToolResult& result,
                      bool failed = false);
  void patchDeviceActivity(const QString& messageKey, const QString& callId, DeviceActivityStatus status,
                           const std::optional<QString>& output = std::nullopt,
                           std::optional<qint64> exitCode = std::nullopt);
  std::optional<QString> deviceWorkspacePath(const QString& messageKey) const;

  // Proposed changes and their statuses (chat_changes.cpp).
  QString workspaceKeyFor(const ChatMessage& message) const;
  std::optional<WorkspaceProposal> proposal(const QString& messageKey, const QString& proposalId) const;
  void setChangeStatus(const QString& messageKey, const QString& proposalId, const QStringList& changeIds,
                       const QString& status);
  void recordChangeStatus(const QString& messageKey, const QString& changeId, const QString& status);
  void flushChangeStatuses(const std::optional<QString>& assistantKey);
  QCoro::Task<> postChangeStatus(QString serverMessageId, QString changeId, QString status, int retries);

  // Collaborators.
  ApiClient& api_;
  Preferences& preferences_;
  QString composerText_;
  ComposerAttachments* attachments_;
  WorkspaceController* workspace_;
  QPointer<DeviceController> device_;
  bool ownsDevice_ = false;
  ServerPreviewController* serverPreview_;
  MessageListModel* messages_;
  ConversationListModel* recentList_;
  ConversationListModel* starredList_;
  ConversationListModel* filteredList_;
  ConversationListModel* searchList_;

  // Signals for other screens.
  int memoryRevision_ = 0;
  int automationsRevision_ = 0;
  int searchFocus_ = 0;
  int composerFocus_ = 0;

  // Conversations and messages.
  QList<Conversation> conversations_;
  bool loadingConversations_ = false;
  std::optional<ApiException> conversationsError_;
  std::optional<QString> currentId_;
  QHash<QString, QList<ChatMessage>> cache_;
  QStringList cacheOrder_;  // conversation keys in the order they were cached
  bool loadingMessages_ = false;
  std::optional<ApiException> loadError_;
  std::optional<QString> draftProjectId_;

  // The reply in progress.
  bool sending_ = false;
  MessageStream* stream_ = nullptr;  // owned; closed and deleted later by finish
  bool stopRequested_ = false;
  bool streamEnded_ = false;
  std::optional<QString> streamConversationKey_;
  std::optional<QString> streamUserKey_;
  std::optional<QString> streamAssistantKey_;
  bool streamFence_ = false;  // the streamed reply holds a run of three backticks
  QSet<QString> announcedCreations_;
  qint64 localCounter_ = 0;
  std::optional<ChatMessage> refusedRetry_;

  // Composer and editing.
  std::optional<ChatMessage> editing_;
  std::optional<QString> draftBeforeEdit_;

  // Notice, guest limits, usage and tier.
  ChatNotice notice_;
  quint64 noticeSerial_ = 0;
  bool isGuest_;
  std::optional<Usage> usage_;
  TavroTier tier_ = TavroTier::standard;
  bool guestFullNoticeShown_ = false;
  bool guestIpBlocked_ = false;
  std::optional<QDateTime> guestIpResetsAt_;
  QSet<QString> fullGuestConversations_;

  // The list side.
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
  std::optional<QString> lastPlanKey_;
  QList<Project> projects_;
  bool projectsLoaded_ = false;
  bool loadingProjects_ = false;
  /// Counts local changes of `projects_`: a list asked for before one of
  /// them may lack it, so loadProjects asks again.
  quint64 projectsRevision_ = 0;
  std::optional<ApiException> projectsError_;

  // The tool relay and change statuses.
  QSet<QString> readCapped_;
  /// Tool results of a reply whose server id is not known yet, by its local key.
  struct HeldToolResult {
    ToolResult result;
    bool folderTool = false;
  };
  QHash<QString, QList<HeldToolResult>> heldToolResults_;
  /// Change statuses decided while their reply was live: message key → change id → status.
  QHash<QString, std::map<QString, QString>> pendingChangeStatuses_;
  int statusRetryDivisor_ = 1;

  // Publications.
  std::map<QString, Publication> publications_;
  std::optional<HostingPartner> hostingPartner_;
  std::optional<SharedOutcome<std::optional<HostingPartner>>> hostingPartnerRequest_;

  // Features and research.
  std::optional<AiFeatures> features_;
  bool researchOn_ = false;
  bool featuresLoaded_ = false;

  QTimer notifyTimer_;
  Shown shown_;
  bool disposed_ = false;
};

template <class Change>
void ChatController::updateByKey(const std::optional<QString>& localKey, Change&& change) {
  if (!localKey || !streamConversationKey_) return;
  const auto it = cache_.find(*streamConversationKey_);
  if (it == cache_.end()) return;
  QList<ChatMessage>& list = *it;
  // Keys are unique in a list; the streamed message is near the end.
  for (qsizetype i = list.size() - 1; i >= 0; --i) {
    if (list.at(i).localKey() != *localKey) continue;
    ChatMessage next = change(list.at(i));
    list[i] = std::move(next);
    return;
  }
}

template <class Change>
void ChatController::patchMessage(const QString& localKey, Change&& change) {
  for (const QString& key : cacheOrder_) {
    QList<ChatMessage>& list = cache_[key];
    for (qsizetype i = 0; i < list.size(); ++i) {
      if (list.at(i).localKey() != localKey) continue;
      ChatMessage next = change(list.at(i));
      list[i] = std::move(next);
      return;
    }
  }
}

}  // namespace tavro
