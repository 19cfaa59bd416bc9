#pragma once
// The chat state of one signed-in session: a coordinator. The sign-in gate
// makes one per session generation through the factory that start-up
// installs, calls `init` at once, `syncAccount` on every change of the
// session, and `dispose` when the generation changes or the session ends.
//
// It keeps the messages of every conversation seen in this session
// (`MessageCache`: by conversation id, the draft under `draftKey`, and by each
// message's local key) and the open conversation, shown as `messages`. It
// owns the parts, each signalling its own changes and reached through its
// object: the composer (`composer`), the reply session (`replies`, with its
// events and tool relay), the conversation list with its search, filter,
// projects, features and usage (`conversations`), the guest's limits
// (`guestLimits`), publications (`publications`), the folder links and
// proposed changes (`workspaceLinks`) and the notice (`RefusalNotices`).
// Every other change ends with `notify`, which brings `messages` up to date
// and emits the NOTIFY of each of its own values that changed; there is no
// catch-all signal.
//
// Files: chat_controller.cpp (life cycle, notification), chat_conversations.cpp
// (opening, the draft, the deletes), chat_loads.cpp (the features' effects,
// projects), chat_limits.cpp (the tier), chat_sending.cpp (editing, research,
// local titles), chat_publications.cpp (what publications read of the state).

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
#include "chat/composer_state.h"
#include "chat/conversation_list_controller.h"
#include "guest/guest_limits_controller.h"
#include "device_actions/device_controller.h"
#include "chat/message_cache.h"
#include "chat/message_list_model.h"
#include "chat/refusal_notices.h"
#include "chat/reply_session_controller.h"
#include "chat/workspace_links.h"
#include "publishing/publications_controller.h"
#include "workspace_views/workspace_controller.h"
#include "util/async.h"
#include "util/clock.h"

namespace tavro {

class ApiClient;
class DeviceController;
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
  /// What the person is writing: text, editing, tier, research, attachments.
  Q_PROPERTY(tavro::ComposerState* composer READ composer CONSTANT)
  Q_MOC_INCLUDE("server_preview/server_preview_controller.h")
  /// The messages of the open conversation.
  Q_PROPERTY(tavro::MessageListModel* messages READ messages CONSTANT)
  /// The open conversation's id; empty while the draft is open.
  Q_PROPERTY(QString currentId READ currentIdText NOTIFY currentIdChanged)
  /// The reply session: sending, editing, regenerating, stopping and the reply in progress.
  Q_PROPERTY(tavro::ReplySessionController* replies READ replies CONSTANT)
  /// The notice above the composer (`shown` false for none).
  Q_PROPERTY(tavro::ChatNotice notice READ notice NOTIFY noticeChanged)
  /// The guest's limits: block, questions left, full conversations, tiers allowed.
  Q_PROPERTY(tavro::GuestLimitsController* guestLimits READ guestLimits CONSTANT)
  /// The conversation list, its search and filter, projects, features and usage.
  Q_PROPERTY(tavro::ConversationListController* conversations READ conversations CONSTANT)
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
  /// The open conversation is being fetched and nothing of it is cached.
  Q_PROPERTY(bool loadingMessages READ loadingMessages NOTIFY conversationsChanged)
  /// The sites of the conversations, the hosting partner, ratings and generated files.
  Q_PROPERTY(tavro::PublicationsController* publications READ publications CONSTANT)

 public:
  /// The key of the conversation written before it exists on the service.
  static const QString draftKey;
  static const QString tierPreference;
  /// Streamed text changes the reply's row at most this often.
  static constexpr std::chrono::milliseconds kNotifyInterval = ReplySessionController::kNotifyInterval;
  /// Usage and the list are reloaded this long after a stop.
  static constexpr std::chrono::milliseconds kStopRefreshDelay = ReplySessionController::kStopRefreshDelay;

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
  ComposerState* composer() const { return composer_; }
  ServerPreviewController* serverPreview() const { return serverPreview_; }
  MessageListModel* messages() const { return messages_; }
  ReplySessionController* replies() const { return replies_; }
  ConversationListController* conversations() const { return list_; }
  GuestLimitsController* guestLimits() const { return guestLimits_; }

  // Conversations and messages.
  const std::optional<QString>& currentId() const { return currentId_; }
  QString currentIdText() const { return currentId_.value_or(QString()); }
  /// The key of the open conversation: its id, or the draft key.
  QString openKey() const { return currentId_.value_or(draftKey); }
  /// The cached messages of the open conversation (empty when none).
  const QList<ChatMessage>& openMessages() const { return messagesOf(openKey()); }
  /// The cached messages of a conversation key (empty when none).
  const QList<ChatMessage>& messagesOf(const QString& conversationKey) const { return cache_.messagesOf(conversationKey); }
  bool isCached(const QString& conversationKey) const { return cache_.contains(conversationKey); }
  /// The first cached message with this local key, in any conversation.
  std::optional<ChatMessage> messageByKey(const QString& localKey) const { return cache_.byKey(localKey); }
  bool loadingMessages() const { return loadingMessages_; }

  // Editing: the composer takes the message's text.
  void startEditing(const ChatMessage& message);
  Q_INVOKABLE void cancelEditing();

  // Notices, guest limits and the tier.
  const ChatNotice& notice() const { return notices_.notice(); }
  Q_INVOKABLE void dismissNotice();
  bool isGuest() const { return isGuest_; }
  bool guest() const { return isGuest_; }
  /// False, changing nothing, when the tier is not allowed.
  bool setTier(TavroTier tier);

  /// The longest question a guest may send (the usage limit, else 4000).
  qint64 messageCharacterLimit() const { return characterLimit(); }

  Q_INVOKABLE void requestComposerFocus();
  Q_INVOKABLE void requestSearchFocus();

  // Opening conversations and the deletes (chat_conversations.cpp).
  /// Opens a conversation: what is cached shows at once, then the service's copy.
  QCoro::Task<> openConversation(QString id);
  /// Back to the draft, to be created in `projectId` when given.
  void newConversation(std::optional<QString> projectId = std::nullopt);
  Q_INVOKABLE void leaveDraftProject();
  /// Throws ApiException; nothing local changes then.
  QCoro::Task<> deleteConversation(QString id);
  QCoro::Task<> deleteAllConversations();
  /// After the project was deleted on the service (the draft lets it go too).
  void removeProject(const QString& id);

  std::optional<Conversation> current() const;
  QString currentTitle() const;
  std::optional<QString> currentProjectId() const;
  std::optional<Project> currentProject() const { return list_->projectById(currentProjectId()); }
  const std::optional<ApiException>& loadError() const { return loadError_; }
  const std::optional<QString>& draftProjectId() const { return draftProjectId_; }

  Q_INVOKABLE void open(const QString& id);

  /// The folder of a message or of the open conversation, and the decisions on proposed changes.
  WorkspaceLinks* workspaceLinks() const { return links_; }
  QList<ActiveConnector> activeConnectors() const;

  /// Publications, ratings and generated files.
  PublicationsController* publications() const { return publications_; }

  // What the reply session (ReplySessionController, ReplyEvents, ToolRelay)
  // reads and changes of the chat state.
  MessageCache& cache() { return cache_; }
  /// The conversation (not the draft) holding a message with this server id or local key.
  std::optional<QString> conversationWith(const std::optional<QString>& serverMessageId,
                                          const std::optional<QString>& localKey = std::nullopt) const;
  /// Brings `messages` up to date and emits the NOTIFY of each changed value.
  void notify();
  void clearNotice() { notices_.clear(); }
  /// A refusal of the service as the notice (or the guest's limits).
  void showRefusal(const ApiException& error) { notices_.showRefusal(error); }
  /// Research was used (or not) by a message sent.
  void researchUsed(bool sent);
  /// A new conversation takes its first message's text as title until the service names it.
  void applyLocalTitle(const QString& conversationId);
  void maybeGuestFullNotice() { notices_.maybeGuestFull(); }
  void ensureTierAllowed();
  void clearLoadError() { loadError_.reset(); }
  /// The draft was created on the service as this conversation.
  void adoptCreated(const QString& id) { currentId_ = id; }
  void memoryChanged() { ++memoryRevision_; }
  void automationsChanged() { ++automationsRevision_; }

  int memoryRevision() const { return memoryRevision_; }
  int automationsRevision() const { return automationsRevision_; }
  int searchFocus() const { return searchFocus_; }
  int composerFocus() const { return composerFocus_; }

 signals:
  void guestChanged();
  void currentIdChanged();
  /// Relays the reply session's, for C++ listeners of the chat state.
  void replyInProgressChanged();
  /// The composer's `editingChanged`, passed on.
  void editingChanged();
  void noticeChanged();
  void memoryRevisionChanged();
  void automationsRevisionChanged();
  void searchFocusChanged();
  void composerFocusChanged();
  /// The open conversation's record or title, the draft's project or the messages' loading state changed.
  void conversationsChanged();
  /// A creation that a reply in the open conversation finished, once per
  /// reply; delivered after the call that finished it has returned.
  void creationReady(const tavro::Creation& creation);

 private:
  /// What the screens last saw, to emit only the signals of changed values.
  struct Shown {
    bool guest = false;
    QString currentId;
    quint64 noticeSerial = 0;
    int memoryRevision = 0;
    int automationsRevision = 0;
    int searchFocus = 0;
    int composerFocus = 0;
    std::optional<Conversation> current;
    QString currentTitle;
    bool loadingMessages = false;
    std::optional<QString> draftProject;
    bool operator==(const Shown&) const = default;
  };

  // Notification and lookups.
  void scheduleNotify();
  /// The list's own changes reach the open conversation's record and title.
  void onListChanged();
  /// New usage: the tier and the guest's notice follow.
  void onUsageChanged();
  void onFeaturesLoaded();
  Shown shownNow() const;
  void syncMessageModel();

  // The composer's side of sending (chat_sending.cpp).
  void dropEditing();

  // Notices and limits (chat_limits.cpp).
  qint64 characterLimit() const;

  // Collaborators.
  ApiClient& api_;
  Preferences& preferences_;
  ComposerAttachments* attachments_;
  ComposerState* composer_;
  WorkspaceController* workspace_;
  QPointer<DeviceController> device_;
  bool ownsDevice_ = false;
  ServerPreviewController* serverPreview_;
  MessageListModel* messages_;
  ReplySessionController* replies_;
  ConversationListController* list_;
  GuestLimitsController* guestLimits_;
  WorkspaceLinks* links_;

  // Signals for other screens.
  int memoryRevision_ = 0;
  int automationsRevision_ = 0;
  int searchFocus_ = 0;
  int composerFocus_ = 0;

  // Conversations and messages.
  std::optional<QString> currentId_;
  MessageCache cache_;
  bool loadingMessages_ = false;
  std::optional<ApiException> loadError_;
  std::optional<QString> draftProjectId_;


  // Notice, guest limits, usage and tier.
  RefusalNotices notices_;
  bool isGuest_;

  // Publications.
  PublicationsController* makePublications(ApiClient& api);
  PublicationsController* publications_ = nullptr;


  QTimer notifyTimer_;
  Shown shown_;
  bool notifying_ = false;
  bool disposed_ = false;
};

template <class Change>
void ReplySessionController::updateByKey(const std::optional<QString>& localKey, Change&& change) {
  if (!localKey || !streamConversationKey_) return;
  chat_.cache().updateIn(*streamConversationKey_, *localKey, std::forward<Change>(change));
}

}  // namespace tavro
