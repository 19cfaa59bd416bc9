#pragma once
// The reply in progress of one chat state (at most one): sending, editing,
// regenerating and stopping, the stream and the keys of the two messages it
// writes, and the QML entries over them. The stream's events are folded by
// `ReplyEvents`, the tools the assistant calls are run by `ToolRelay`.
//
// The messages stay in the chat state's cache; the reply session reads and
// replaces them there. It is made with the sibling parts it uses and tells
// its other changes by `changed`, which the chat state turns into its
// notification. Streamed text and reasoning change the reply's row only: the
// cache, then one `MessageListModel::replace` of that row at most once per
// `kNotifyInterval`, and `replyChanged` with its key; the chat state notifies
// its listeners at the reply's start and end and for every other event.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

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
#include "chat/message_cache.h"
#include "chat/open_conversation.h"
#include "chat/reply_events.h"
#include "chat/reply_stream.h"
#include "chat/tool_relay.h"
#include "attachments/composer_attachments.h"
#include "models/chat_message.h"
#include "models/creation.h"

namespace tavro {

class ApiClient;
class ComposerState;
class ConversationListController;
class DeviceController;
class MessageListModel;
class MessageStream;
class RefusalNotices;
class WorkspaceController;
struct WorkspaceFolder;

class ReplySessionController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by the chat state")
  /// A send, edit or regeneration is under way or its reply is streaming.
  Q_PROPERTY(bool replyInProgress READ replyInProgress NOTIFY replyInProgressChanged)

 public:
  /// Streamed text changes the reply's row at most this often.
  static constexpr std::chrono::milliseconds kNotifyInterval{40};
  /// Usage and the list are reloaded this long after a stop.
  static constexpr std::chrono::milliseconds kStopRefreshDelay{800};

  /// What a reply reads and changes of the chat state.
  struct Parts {
    ApiClient& api;
    ComposerState& composer;
    ComposerAttachments& attachments;
    MessageCache& cache;
    RefusalNotices& notices;
    ConversationListController& conversations;
    WorkspaceController& workspace;
    QPointer<DeviceController> device;
    /// The open conversation's rows, where streamed text shows.
    MessageListModel& messages;
    OpenConversation& open;
    /// The folder linked to a message's conversation.
    std::function<std::optional<WorkspaceFolder>(const ChatMessage&)> folderOf;
  };

  ReplySessionController(Parts parts, QObject* parent);
  ~ReplySessionController() override;

  bool sending() const { return sending_; }
  bool streaming() const { return stream_ != nullptr; }
  bool replyInProgress() const { return sending_ || stream_; }
  const std::optional<ChatMessage>& refusedRetry() const { return refusedRetry_; }
  void forgetRefusedRetry() { refusedRetry_.reset(); }
  /// The conversation the reply is written into (the draft key before it exists).
  const std::optional<QString>& conversationKey() const { return reply_.conversationKey; }
  /// The local key of the reply being written.
  const std::optional<QString>& assistantKey() const { return reply_.assistantKey; }

  /// Sends `text`, or the composer's text when none is given. The two local
  /// messages are in the cache when this returns its pending task; it ends
  /// when the stream is attached or the attempt has ended, never on a
  /// service error.
  QCoro::Task<> send(std::optional<QString> text = std::nullopt);
  bool canEdit(const ChatMessage& message) const;
  bool canRetry(const ChatMessage& message) const;
  /// Regenerates the last reply of the open conversation.
  QCoro::Task<> retry(ChatMessage message);
  /// Repeats what the service refused (the notice's retry action).
  QCoro::Task<> retryRefused();
  /// Ends the reply in progress at whatever stage it is.
  Q_INVOKABLE void stop();

  // QML entries over the coroutines above; messages go by local key.
  Q_INVOKABLE void sendComposer();
  Q_INVOKABLE void sendText(const QString& text);
  Q_INVOKABLE void retryKey(const QString& localKey);
  Q_INVOKABLE void repeatRefused();

  ToolRelay& tools() { return tools_; }
  const ToolRelay& tools() const { return tools_; }

  /// Emits replyInProgressChanged when the value differs from the one last told.
  void announce();
  /// Closes the stream without a word; the chat state is going away.
  void dispose();
  bool isDisposed() const { return disposed_; }

  // What the event fold changes of the reply in progress.
  /// The message with this key in the reply's conversation.
  std::optional<ChatMessage> find(const std::optional<QString>& localKey) const;
  /// Replaces the message with this key in the reply's conversation only.
  template <class Change>
  void updateByKey(const std::optional<QString>& localKey, Change&& change) {
    if (!localKey || !reply_.conversationKey) return;
    cache_.updateIn(*reply_.conversationKey, *localKey, std::forward<Change>(change));
  }
  template <class Change>
  void updateStreaming(Change&& change) {
    updateByKey(reply_.assistantKey, std::forward<Change>(change));
  }
  /// The reply's row shows its cached message within kNotifyInterval.
  void scheduleRowChange();
  void finish(std::chrono::milliseconds refreshDelay = std::chrono::milliseconds(0));

 signals:
  void replyInProgressChanged();
  /// The row of the message with this local key changed alone (streamed text
  /// or reasoning), at most once per kNotifyInterval.
  void replyChanged(const QString& localKey);
  /// Anything else of the chat state the reply changed.
  void changed();
  /// A reply changed a memory or an automation: their screens reload.
  void memoryChanged();
  void automationsChanged();
  /// A creation that a reply in the open conversation finished, once per
  /// reply; delivered after the call that finished it has returned.
  void creationReady(const tavro::Creation& creation);

 private:
  QString nextKey(const char* prefix);
  ChatMessage userMessage(const QString& key, const QString& text, const QList<Attachment>& attachments) const;
  ChatMessage placeholder(const QString& key, bool research) const;
  QCoro::Task<> sendEdit(ChatMessage edited, QString text);
  void startStreaming(const QString& conversationKey, const QString& userKey, const QString& assistantKey);
  void clearStreamKeys();
  void attach(std::unique_ptr<MessageStream> stream);
  void onStreamEnded();
  void onRefused(const ApiException& error, const QString& text, const QString& conversationKey, const QString& userKey,
                 const QString& assistantKey, const QList<PendingAttachment>& taken);
  void removeLocal(const QString& conversationKey, const QString& userKey, const QString& assistantKey);
  QCoro::Task<std::optional<Json>> workspaceBody(QString conversationKey);
  /// Posts a reply's request with the folder's description and follows its
  /// stream; gives back the refusal, nothing once the controller is gone.
  using ReplyPoster = std::function<QCoro::Task<std::unique_ptr<MessageStream>>(std::optional<Json> workspace)>;
  QCoro::Task<std::optional<ApiException>> openReply(QString conversationKey, bool researching, ReplyPoster post);
  void changeRow();

  ApiClient& api_;
  ComposerState& composer_;
  ComposerAttachments& attachments_;
  MessageCache& cache_;
  RefusalNotices& notices_;
  ConversationListController& conversations_;
  WorkspaceController& workspace_;
  QPointer<DeviceController> device_;
  MessageListModel& messages_;
  OpenConversation& open_;
  ReplyStream reply_;
  ReplyEvents events_;
  ToolRelay tools_;
  bool sending_ = false;
  MessageStream* stream_ = nullptr;  // owned; closed and deleted later by finish
  qint64 localCounter_ = 0;
  std::optional<ChatMessage> refusedRetry_;
  QTimer rowTimer_;
  bool shownInProgress_ = false;
  bool disposed_ = false;
};

}  // namespace tavro
