// Sending, editing, regenerating and stopping: local placeholders first,
// then the reply stream, handed to the event fold.
#include <QTimer>

#include "api/conversation_api.h"
#include "api/message_api.h"
#include "api/message_stream.h"
#include "chat/chat_controller.h"
#include "device_actions/device_controller.h"
#include "workspace_views/workspace_controller.h"
#include "util/clock.h"

namespace tavro {

namespace {

/// Whitespace runs made one space, cut to 60 code points.
QString titleFrom(const QString& content) {
  QString title = content.simplified();
  qsizetype points = 0;
  for (qsizetype i = 0; i < title.size(); ++i) {
    if (title.at(i).isLowSurrogate() && i > 0 && title.at(i - 1).isHighSurrogate()) continue;
    if (++points > 60) return title.left(i).trimmed();
  }
  return title;
}

}  // namespace

QString ChatController::nextKey(const char* prefix) { return QLatin1String(prefix) + QString::number(localCounter_++); }

ChatMessage ChatController::userMessage(const QString& key, const QString& text,
                                        const QList<Attachment>& attachments) const {
  return ChatMessage({.id = key,
                      .role = QStringLiteral("user"),
                      .content = text,
                      .status = QStringLiteral("complete"),
                      .attachments = attachments,
                      .localKey = key});
}

ChatMessage ChatController::placeholder(const QString& key, bool research) const {
  return ChatMessage({.id = key,
                      .role = QStringLiteral("assistant"),
                      .tier = keyOf(tier()),
                      .status = QStringLiteral("pending"),
                      .startedAt = tavroNow(),
                      .research = research,
                      .localKey = key});
}

QCoro::Task<> ChatController::send(std::optional<QString> given) {
  if (sending_ || stream_ || loadingMessages_) co_return;
  const QString text = (given ? *given : composerText()).trimmed();
  if (text.isEmpty()) co_return;
  if (isEditing()) {
    QCoro::Task<> editing = sendEdit(*composer_->editing(), text);
    co_await std::move(editing);
    co_return;
  }
  if (!attachments_->ready()) co_return;
  const QList<PendingAttachment> taken = attachments_->takeAll();
  QList<Attachment> sent;
  for (const PendingAttachment& entry : taken) sent.append(*entry.attachment);
  const TavroTier tier = this->tier();
  const bool researching = research();
  clearNotice();
  refusedRetry_.reset();
  loadError_.reset();
  if (!given) composer_->setText(QString());
  const QString userKey = nextKey("local-u");
  const QString assistantKey = nextKey("local-a");
  QString key = openKey();
  if (key == draftKey) setCache(draftKey, {});
  QList<ChatMessage>& list = cacheList(key);
  list.append(userMessage(userKey, text, sent));
  list.append(placeholder(assistantKey, researching));
  startStreaming(key, userKey, assistantKey);

  QPointer<ChatController> self(this);
  std::optional<ApiException> refusal;
  try {
    if (key == draftKey) {
      QCoro::Task<Conversation> creating = ConversationApi(api_).createConversation(draftProjectId_);
      const Conversation created = co_await std::move(creating);
      if (!self || disposed_) co_return;
      conversations_.removeIf([&](const Conversation& c) { return c.id() == created.id(); });
      conversations_.prepend(created);
      setCache(created.id(), takeCache(draftKey).value_or(QList<ChatMessage>()));
      workspace_->move(created.id());
      if (!currentId_) currentId_ = created.id();
      streamConversationKey_ = created.id();
      key = created.id();
      notify();
    }
    QCoro::Task<std::optional<Json>> describing = workspaceBody(key);
    std::optional<Json> folder = co_await std::move(describing);
    if (!self || disposed_) co_return;
    if (stopRequested_) {
      removeLocal(key, userKey, assistantKey);
      if (composerText().trimmed().isEmpty()) composer_->setText(text);
      attachments_->restore(taken);
      sending_ = false;
      finish();
      co_return;
    }
    QStringList ids;
    for (const Attachment& attachment : sent) ids.append(attachment.id());
    SendMessageArgs args{
        .attachments = ids, .content = text, .research = researching, .tier = tier, .workspace = std::move(folder)};
    QCoro::Task<std::unique_ptr<MessageStream>> posting = MessageApi(api_).sendMessage(key, std::move(args));
    std::unique_ptr<MessageStream> stream = co_await std::move(posting);
    if (!self) co_return;
    attach(std::move(stream));
    researchUsed(researching);
  } catch (const ApiException& error) {
    refusal = error;
  }
  if (!refusal || !self) co_return;
  sending_ = false;
  onRefused(*refusal, text, key, userKey, assistantKey, taken);
}

QCoro::Task<> ChatController::sendEdit(ChatMessage edited, QString text) {
  QList<ChatMessage>* list = currentId_ && cache_.contains(*currentId_) ? &cache_[*currentId_] : nullptr;
  qsizetype index = -1;
  if (list)
    for (qsizetype i = 0; i < list->size() && index < 0; ++i)
      if (list->at(i).localKey() == edited.localKey()) index = i;
  if (index < 0) {
    cancelEditing();
    co_return;
  }
  const QString key = *currentId_;
  const QList<ChatMessage> tail = list->mid(index);
  list->remove(index, list->size() - index);
  const TavroTier tier = this->tier();
  const bool researching = research();
  clearNotice();
  loadError_.reset();
  composer_->endEditing();
  const QString userKey = nextKey("local-u");
  const QString assistantKey = nextKey("local-a");
  list->append(userMessage(userKey, text, edited.attachments()));
  list->append(placeholder(assistantKey, researching));
  startStreaming(key, userKey, assistantKey);

  QPointer<ChatController> self(this);
  QCoro::Task<std::optional<ApiException>> opening =
      openReply(key, researching, [this, id = edited.id(), text, researching, tier](std::optional<Json> folder) {
        EditMessageArgs args{.content = text, .research = researching, .tier = tier, .workspace = std::move(folder)};
        return MessageApi(api_).editMessage(id, std::move(args));
      });
  const std::optional<ApiException> refusal = co_await std::move(opening);
  if (!refusal || !self) co_return;
  sending_ = false;
  removeLocal(key, userKey, assistantKey);
  cacheList(key).append(tail);
  clearStreamKeys();
  if (disposed_) co_return;
  if (!refusal->endsSession()) {
    composer_->startEditing(edited, text);
    showRefusal(*refusal);
  }
  notify();
}

bool ChatController::canRetry(const ChatMessage& message) const {
  if (replyInProgress() || loadingMessages_ || message.isUser() || message.isLive() || !message.hasServerId() ||
      !currentId_)
    return false;
  const QList<ChatMessage>& list = openMessages();
  return list.size() > 1 && list.last().localKey() == message.localKey() && list.at(list.size() - 2).isUser();
}

QCoro::Task<> ChatController::retry(ChatMessage message) {
  if (!canRetry(message)) co_return;
  const QString key = *currentId_;
  QList<ChatMessage>& list = cache_[key];
  const qsizetype index = list.size() - 1;
  const QString userKey = list.at(index - 1).localKey();
  const TavroTier tier = this->tier();
  const bool researching = research();
  const QString assistantKey = nextKey("local-a");
  clearNotice();
  list[index] = placeholder(assistantKey, researching);
  startStreaming(key, userKey, assistantKey);

  QPointer<ChatController> self(this);
  QCoro::Task<std::optional<ApiException>> opening =
      openReply(key, researching, [this, id = message.id(), researching, tier](std::optional<Json> folder) {
        RetryMessageArgs args{.research = researching, .tier = tier, .workspace = std::move(folder)};
        return MessageApi(api_).retryMessage(id, std::move(args));
      });
  const std::optional<ApiException> refusal = co_await std::move(opening);
  if (!refusal || !self) co_return;
  sending_ = false;
  QList<ChatMessage>& now = cacheList(key);
  for (ChatMessage& entry : now)
    if (entry.localKey() == assistantKey) entry = message;
  clearStreamKeys();
  if (disposed_) co_return;
  if (!refusal->endsSession()) {
    showRefusal(*refusal);
    refusedRetry_ = message;
  }
  notify();
}

QCoro::Task<> ChatController::retryRefused() {
  clearNotice();
  const std::optional<ChatMessage> taken = std::exchange(refusedRetry_, std::nullopt);
  notify();
  if (taken) {
    QCoro::Task<> retrying = retry(*taken);
    co_await std::move(retrying);
  } else {
    QCoro::Task<> sending = send();
    co_await std::move(sending);
  }
}

void ChatController::startStreaming(const QString& conversationKey, const QString& userKey,
                                    const QString& assistantKey) {
  sending_ = true;
  stopRequested_ = false;
  streamEnded_ = false;
  streamFence_ = false;
  streamConversationKey_ = conversationKey;
  streamUserKey_ = userKey;
  streamAssistantKey_ = assistantKey;
  notify();
}

void ChatController::clearStreamKeys() {
  streamConversationKey_.reset();
  streamUserKey_.reset();
  streamAssistantKey_.reset();
}

void ChatController::removeLocal(const QString& conversationKey, const QString& userKey, const QString& assistantKey) {
  const QString key = cache_.contains(conversationKey) ? conversationKey : draftKey;
  if (!cache_.contains(key)) return;
  cache_[key].removeIf([&](const ChatMessage& m) { return m.localKey() == userKey || m.localKey() == assistantKey; });
}

void ChatController::onRefused(const ApiException& error, const QString& text, const QString& conversationKey,
                               const QString& userKey, const QString& assistantKey,
                               const QList<PendingAttachment>& taken) {
  removeLocal(conversationKey, userKey, assistantKey);
  clearStreamKeys();
  if (disposed_) return;
  attachments_->restore(taken);
  if (!error.endsSession()) {
    if (composerText().trimmed().isEmpty()) composer_->setText(text);
    showRefusal(error);
  }
  notify();
}

void ChatController::attach(std::unique_ptr<MessageStream> stream) {
  if (disposed_) {
    stream->cancel();
    return;
  }
  if (stopRequested_) {
    stream->cancel();
    sending_ = false;
    finish(kStopRefreshDelay);
    return;
  }
  stream_ = stream.release();
  sending_ = false;
  connect(stream_, &MessageStream::received, this, &ChatController::onEvent);
  connect(stream_, &MessageStream::failed, this, &ChatController::onStreamEnded);
  connect(stream_, &MessageStream::ended, this, &ChatController::onStreamEnded);
  stream_->listen();
}

void ChatController::onStreamEnded() {
  // The end that follows a "done", an "error" or a stop changes nothing.
  if (stopRequested_ || streamEnded_ || !stream_) return;
  updateStreaming([](const ChatMessage& m) {
    return m.copyWith({.note = MessageNote::interrupted(), .status = QStringLiteral("error")});
  });
  finish();
}

void ChatController::finish(std::chrono::milliseconds refreshDelay) {
  const std::optional<QString> assistantKey = streamAssistantKey_;
  if (stream_) {
    disconnect(stream_, nullptr, this, nullptr);
    stream_->cancel();
    // It may be in the middle of delivering this very event.
    stream_->deleteLater();
    stream_ = nullptr;
  }
  sending_ = false;
  clearStreamKeys();
  // A reply that never had a server id has nowhere to post them.
  postHeldToolResults(assistantKey);
  if (assistantKey) heldToolResults_.remove(*assistantKey);
  flushChangeStatuses(assistantKey);
  if (device_) device_->cancelPending();
  notify();
  QTimer::singleShot(refreshDelay, this, [this] {
    if (disposed_) return;
    refreshUsage();
    loadConversations(true);
  });
}

void ChatController::stop() {
  if (!replyInProgress() || stopRequested_) return;
  stopRequested_ = true;
  updateStreaming([](const ChatMessage& m) {
    return m.copyWith({.note = MessageNote::stopped(), .status = QStringLiteral("cancelled")});
  });
  // Without a stream yet, the send sees the flag after its folder
  // description, or the stream is cancelled when it arrives.
  if (!stream_) {
    notify();
    return;
  }
  finish(kStopRefreshDelay);
}

bool ChatController::canEdit(const ChatMessage& message) const {
  return message.isUser() && message.hasServerId() && !replyInProgress() && !loadingMessages_ && currentId_;
}

void ChatController::startEditing(const ChatMessage& message) {
  if (!canEdit(message)) return;
  composer_->startEditing(message, message.content());
  clearNotice();
  notify();
}

void ChatController::cancelEditing() {
  if (!isEditing()) return;
  dropEditing();
  notify();
}

void ChatController::dropEditing() { composer_->endEditing(); }

void ChatController::researchUsed(bool sent) {
  // Research goes with one message.
  if (sent) composer_->setResearch(false);
}

void ChatController::applyLocalTitle() {
  if (!streamConversationKey_ || *streamConversationKey_ == draftKey) return;
  const QString& id = *streamConversationKey_;
  std::optional<QString> firstQuestion;
  for (const ChatMessage& m : messagesOf(id))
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
  std::stable_sort(conversations_.begin(), conversations_.end(), [](const Conversation& a, const Conversation& b) {
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    return a.updatedAt().value_or(epoch) > b.updatedAt().value_or(epoch);
  });
}

QCoro::Task<std::optional<ApiException>> ChatController::openReply(QString conversationKey, bool researching,
                                                                    ReplyPoster post) {
  QPointer<ChatController> self(this);
  try {
    QCoro::Task<std::optional<Json>> describing = workspaceBody(conversationKey);
    std::optional<Json> folder = co_await std::move(describing);
    if (!self || disposed_) co_return std::nullopt;
    QCoro::Task<std::unique_ptr<MessageStream>> posting = post(std::move(folder));
    std::unique_ptr<MessageStream> stream = co_await std::move(posting);
    if (!self) co_return std::nullopt;
    attach(std::move(stream));
    researchUsed(researching);
  } catch (const ApiException& error) {
    co_return error;
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> ChatController::workspaceBody(QString conversationKey) {
  if (isGuest_ || !features_ || !features_->workspace()) co_return std::nullopt;
  try {
    QCoro::Task<std::optional<Json>> describing = workspace_->requestBody(conversationKey);
    co_return co_await std::move(describing);
  } catch (...) {
    co_return std::nullopt;
  }
}

void ChatController::sendComposer() { send(); }

void ChatController::sendText(const QString& text) { send(text); }

void ChatController::retryKey(const QString& localKey) {
  if (const std::optional<ChatMessage> message = messageByKey(localKey)) retry(*message);
}

void ChatController::repeatRefused() { retryRefused(); }

}  // namespace tavro
