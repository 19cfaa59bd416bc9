#pragma once
// The chat state of one signed-in session: a coordinator. The sign-in gate
// makes one per session generation (through the factory start-up installs),
// calls `init` at once, `syncAccount` on every change of the session and
// `dispose` when the generation changes or the session ends.
//
// It keeps the messages of every conversation seen in the session
// (`MessageCache`, the draft under `draftKey`) and the open conversation,
// shown as `messages`. Its parts signal their own changes and are reached
// through their objects: `composer`, `replies` (with its events and tool
// relay), `conversations`, `guestLimits`, `publications`, `opener` (opening,
// the draft, the deletes), `workspaceLinks` and the notices. Each part is
// made with the siblings it uses and the `OpenConversation` it reads; a
// part's `changed` and every other change end with `notify`, which brings
// `messages` up to date and emits the NOTIFY of each of its own values that
// changed; there is no catch-all signal.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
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
#include "attachments/composer_attachments.h"
#include "chat/chat_notice.h"
#include "chat/composer_state.h"
#include "chat/conversation_opener.h"
#include "chat/conversation_list_controller.h"
#include "chat/guest_limits_controller.h"
#include "device/device_controller.h"
#include "chat/message_cache.h"
#include "chat/message_list_model.h"
#include "chat/open_conversation.h"
#include "chat/refusal_notices.h"
#include "chat/reply_session_controller.h"
#include "chat/workspace_links.h"
#include "chat/publications_controller.h"
#include "workspace/workspace_controller.h"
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
  Q_MOC_INCLUDE("device/device_controller.h")
  Q_MOC_INCLUDE("workspace/workspace_controller.h")
  QML_ELEMENT
  QML_UNCREATABLE("Made by the sign-in gate for each session")
  Q_PROPERTY(bool guest READ guest NOTIFY guestChanged)
  /// The session's client, for views that download or call the service.
  Q_PROPERTY(tavro::ApiClient* api READ apiClient CONSTANT)
  Q_MOC_INCLUDE("api/api_client.h")
  /// The app-wide device controller, or the chat state's own.
  Q_PROPERTY(tavro::DeviceController* device READ device CONSTANT)
  /// The folders linked to conversations.
  Q_PROPERTY(tavro::WorkspaceController* workspace READ workspace CONSTANT)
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
  /// Opening a conversation, the draft and the deletes.
  Q_PROPERTY(tavro::ConversationOpener* opener READ opener CONSTANT)
  /// Sending, editing, regenerating, stopping and the reply in progress.
  Q_PROPERTY(tavro::ReplySessionController* replies READ replies CONSTANT)
  /// The notice above the composer (`shown` false for none).
  Q_PROPERTY(tavro::ChatNotice notice READ notice NOTIFY noticeChanged)
  Q_PROPERTY(tavro::GuestLimitsController* guestLimits READ guestLimits CONSTANT)
  /// The conversation list, its search and filter, projects, features and usage.
  Q_PROPERTY(tavro::ConversationListController* conversations READ conversations CONSTANT)
  // Each grows on a request: the focus for the sidebar's search field or the composer.
  Q_PROPERTY(int searchFocus READ searchFocus NOTIFY searchFocusChanged)
  Q_PROPERTY(int composerFocus READ composerFocus NOTIFY composerFocusChanged)
  /// The sites of the conversations, the hosting partner, ratings and generated files.
  Q_PROPERTY(tavro::PublicationsController* publications READ publications CONSTANT)
  /// The folder of a message or of the open conversation, and the decisions on proposed changes.
  Q_PROPERTY(tavro::WorkspaceLinks* workspaceLinks READ workspaceLinks CONSTANT)

 public:
  /// The key of the conversation written before it exists on the service.
  static constexpr const QString& draftKey = OpenConversation::draftKey;
  static const QString tierPreference;

  /// Without a device controller it makes one over `preferences` and owns it.
  ChatController(ApiClient& api, DeviceController* device, bool guest, Preferences& preferences,
                 QObject* parent = nullptr);
  ~ChatController() override;

  /// The first load: the list, usage and the features together, then projects
  /// when allowed. Never fails on a service error.
  QCoro::Task<> init();
  void syncAccount(bool guest);
  /// Ends the reply, the device session and what the chat state owns: a
  /// running server preview stops, unfinished chunked uploads are abandoned.
  void dispose();
  bool isDisposed() const { return disposed_; }

  // Parts and collaborators.
  ApiClient& api() const { return api_; }
  ApiClient* apiClient() const { return &api_; }
  DeviceController* device() const { return device_; }
  WorkspaceController* workspace() const { return workspace_; }
  ComposerAttachments* attachments() const { return attachments_; }
  ComposerState* composer() const { return composer_; }
  ServerPreviewController* serverPreview() const { return serverPreview_; }
  MessageListModel* messages() const { return messages_; }
  ConversationOpener* opener() const { return opener_; }
  ReplySessionController* replies() const { return replies_; }
  ConversationListController* conversations() const { return list_; }
  GuestLimitsController* guestLimits() const { return guestLimits_; }
  PublicationsController* publications() const { return publications_; }
  /// The folder of a message or of the open conversation, and the decisions on proposed changes.
  WorkspaceLinks* workspaceLinks() const { return links_; }

  // The open conversation and the cached messages.
  const std::optional<QString>& currentId() const { return opened_.id; }
  QString currentIdText() const { return opened_.currentIdText(); }
  /// The key of the open conversation: its id, or the draft key.
  QString openKey() const { return opened_.openKey(); }
  const QList<ChatMessage>& openMessages() const { return messagesOf(openKey()); }
  /// The cached messages of a conversation key (empty when none).
  const QList<ChatMessage>& messagesOf(const QString& conversationKey) const { return cache_.messagesOf(conversationKey); }
  bool isCached(const QString& conversationKey) const { return cache_.contains(conversationKey); }
  /// The first cached message with this local key, in any conversation.
  std::optional<ChatMessage> messageByKey(const QString& localKey) const { return cache_.byKey(localKey); }
  bool loadingMessages() const { return opened_.loading; }
  const std::optional<ApiException>& loadError() const { return opened_.loadError; }
  const std::optional<QString>& draftProjectId() const { return opened_.draftProjectId; }
  std::optional<Conversation> current() const;
  /// "Nouvelle conversation" for the draft.
  QString currentTitle() const;
  std::optional<QString> currentProjectId() const;
  /// The conversation (not the draft) holding a message with this server id or local key.
  std::optional<QString> conversationWith(const std::optional<QString>& serverMessageId,
                                          const std::optional<QString>& localKey = std::nullopt) const {
    return cache_.holderOf(serverMessageId, localKey, draftKey);
  }

  /// The composer takes the message's text.
  void startEditing(const ChatMessage& message);
  Q_INVOKABLE void cancelEditing();
  const ChatNotice& notice() const { return notices_.notice(); }
  Q_INVOKABLE void dismissNotice();
  bool isGuest() const { return opened_.guest; }
  bool guest() const { return opened_.guest; }
  /// False, changing nothing, when the tier is not allowed.
  bool setTier(TavroTier tier);
  Q_INVOKABLE void requestComposerFocus();
  Q_INVOKABLE void requestSearchFocus();

  /// Brings `messages` up to date and emits the NOTIFY of each changed value.
  void notify();
  int searchFocus() const { return searchFocus_; }
  int composerFocus() const { return composerFocus_; }

 signals:
  void guestChanged();
  void currentIdChanged();
  /// The reply session's, relayed for C++ listeners of the chat state.
  void replyInProgressChanged();
  /// The composer's, relayed.
  void editingChanged();
  void noticeChanged();
  void searchFocusChanged();
  void composerFocusChanged();
  /// The open conversation's record or title, the draft's project or the messages' loading state changed.
  void openConversationChanged();
  /// A creation that a reply in the open conversation finished, once per
  /// reply; delivered after the call that finished it has returned.
  void creationReady(const tavro::Creation& creation);

 private:
  /// What the screens last saw, to emit only the signals of changed values.
  struct Shown {
    bool guest = false;
    QString currentId;
    quint64 noticeSerial = 0;
    int searchFocus = 0;
    int composerFocus = 0;
    std::optional<Conversation> current;
    QString currentTitle;
    bool loadingMessages = false;
    std::optional<QString> draftProject;
    bool operator==(const Shown&) const = default;
  };

  /// The list's own changes reach the open conversation's record and title.
  void onListChanged();
  /// New usage: the tier and the guest's notice follow.
  void onUsageChanged();
  void onFeaturesLoaded();
  Shown shownNow() const;
  void syncMessageModel();
  PublicationsController* makePublications(ApiClient& api);

  ApiClient& api_;
  Preferences& preferences_;
  OpenConversation opened_;
  MessageCache cache_;
  ComposerAttachments* attachments_;
  ComposerState* composer_;
  WorkspaceController* workspace_;
  QPointer<DeviceController> device_;
  bool ownsDevice_ = false;
  ServerPreviewController* serverPreview_;
  MessageListModel* messages_;
  ConversationListController* list_;
  GuestLimitsController* guestLimits_;
  RefusalNotices notices_;
  PublicationsController* publications_ = nullptr;
  // Made once the device is known, each with the siblings it uses.
  ReplySessionController* replies_ = nullptr;
  WorkspaceLinks* links_ = nullptr;
  ConversationOpener* opener_ = nullptr;
  int searchFocus_ = 0;
  int composerFocus_ = 0;

  QTimer notifyTimer_;
  Shown shown_;
  bool notifying_ = false;
  bool disposed_ = false;
};

}  // namespace tavro
