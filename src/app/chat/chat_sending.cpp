// Sending, editing, regenerating and stopping: local placeholders first,
// then the reply stream, handed to the event fold.
#include <QTimer>

#include "api/conversation_api.h"
#include "api/message_api.h"
#include "api/message_stream.h"
#include "api/sse.h"
#include "chat/chat_controller.h"
#include "chat/reply_session_controller.h"
#include "device_actions/device_controller.h"
#include "workspace_views/workspace_controller.h"
#include "util/clock.h"
#include "util/memory_release.h"

namespace tavro {

// The single-shot timer gathers the text that streams in, so the shown row is replaced at most
// once per interval instead of at each piece.
ReplySessionController::ReplySessionController(ChatController& chat)
    : QObject(&chat), chat_(chat), events_(chat, *this), tools_(chat, *this) {
  rowTimer_.setSingleShot(true);
  rowTimer_.setInterval(kNotifyInterval);
  connect(&rowTimer_, &QTimer::timeout, this, &ReplySessionController::changeRow);
}

ReplySessionController::~ReplySessionController() { dispose(); }

// The new state is stored before the signal, so a listener that leads back here finds nothing left
// to announce.
void ReplySessionController::announce() {
  if (replyInProgress() == shownInProgress_) return;
  shownInProgress_ = replyInProgress();
  emit replyInProgressChanged();
}

// Can be called repeatedly, as the destructor does after an earlier call: the second time there is
// no stream. The signals are cut before the cancel so that an end reported by it does not reach
// this controller.
void ReplySessionController::dispose() {
  rowTimer_.stop();
  if (!stream_) return;
  disconnect(stream_, nullptr, this, nullptr);
  stream_->cancel();
  stream_->deleteLater();
  stream_ = nullptr;
}

// Looks only in the conversation the stream belongs to, which need not be the open one, and
// returns a copy: changing it does not change the list.
std::optional<ChatMessage> ReplySessionController::find(const std::optional<QString>& localKey) const {
  if (!localKey || !streamConversationKey_) return std::nullopt;
  for (const ChatMessage& message : chat_.messagesOf(*streamConversationKey_))
    if (message.localKey() == *localKey) return message;
  return std::nullopt;
}

void ReplySessionController::scheduleRowChange() {
  // Not restarted by later text: a steady stream changes the row every 40 ms.
  if (!rowTimer_.isActive()) rowTimer_.start();
}

void ReplySessionController::changeRow() {
  // The timer may fire after the reply has finished; the keys are cleared by then and nothing
  // happens.
  if (chat_.isDisposed() || !streamAssistantKey_ || !streamConversationKey_) return;
  // The row is shown only while its conversation is open and the list holds it.
  MessageListModel* model = chat_.messages();
  if (*streamConversationKey_ != chat_.openKey() || model->conversationKey() != chat_.currentIdText()) return;
  const std::optional<ChatMessage> reply = find(streamAssistantKey_);
  if (!reply || !model->replace(*reply)) return;
  emit replyChanged(*streamAssistantKey_);
}

// One counter serves both prefixes, so numbers are not reused: with the counter at 4, a message
// and its reply become local-u4 and local-a5.
QString ReplySessionController::nextKey(const char* prefix) {
  return QLatin1String(prefix) + QString::number(localCounter_++);
}

ChatMessage ReplySessionController::userMessage(const QString& key, const QString& text,
                                                const QList<Attachment>& attachments) const {
  // The local key doubles as the id, since the server has not given one yet. Later lookups go by
  // the local key.
  return ChatMessage({.id = key,
                      .role = QStringLiteral("user"),
                      .content = text,
                      .status = QStringLiteral("complete"),
                      .attachments = attachments,
                      .localKey = key});
}

ChatMessage ReplySessionController::placeholder(const QString& key, bool research) const {
  return ChatMessage({.id = key,
                      .role = QStringLiteral("assistant"),
                      .tier = keyOf(chat_.composer()->tier()),
                      .status = QStringLiteral("pending"),
                      .startedAt = tavroNow(),
                      .research = research,
                      .localKey = key});
}

// Sends the given text, or the composer's when none is given. The message and an empty reply are
// shown first; then a draft gets its conversation, the folder is described and the message is
// posted. Each of these steps waits, so after each one the controller may be gone, the chat closed
// or a stop requested. A refusal undoes the local part in onRefused().
QCoro::Task<> ReplySessionController::send(std::optional<QString> given) {
  // sending_ covers the time until the stream arrives and stream_ the time after it, so together
  // they keep a second message from starting.
  if (sending_ || stream_ || chat_.loadingMessages()) co_return;
  const QString text = (given ? *given : chat_.composer()->text()).trimmed();
  if (text.isEmpty()) co_return;
  if (chat_.composer()->isEditing()) {
    QCoro::Task<> editing = sendEdit(*chat_.composer()->editing(), text);
    co_await std::move(editing);
    co_return;
  }
  if (!chat_.attachments()->ready()) co_return;
  // The entries are kept until the outcome is known, because a refusal or an early stop puts them
  // back.
  const QList<PendingAttachment> taken = chat_.attachments()->takeAll();
  QList<Attachment> sent;
  for (const PendingAttachment& entry : taken) sent.append(*entry.attachment);
  // Tier and research are read before the waits, so switching them meanwhile does not alter this
  // message.
  const TavroTier tier = chat_.composer()->tier();
  const bool researching = chat_.composer()->research();
  chat_.notices().clear();
  refusedRetry_.reset();
  chat_.opener()->clearLoadError();
  if (!given) chat_.composer()->setText(QString());
  const QString userKey = nextKey("local-u");
  const QString assistantKey = nextKey("local-a");
  QString key = chat_.openKey();
  // A new conversation starts from an empty draft, without messages an earlier one left there.
  if (key == ChatController::draftKey) chat_.cache().set(ChatController::draftKey, {});
  // This reference is used only before the first wait. Later steps go through the key, as the
  // cache may have changed by then.
  QList<ChatMessage>& list = chat_.cache().list(key);
  list.append(userMessage(userKey, text, sent));
  list.append(placeholder(assistantKey, researching));
  startStreaming(key, userKey, assistantKey);

  QPointer<ReplySessionController> self(this);
  std::optional<ApiException> refusal;
  try {
    if (key == ChatController::draftKey) {
      QCoro::Task<Conversation> creating = ConversationApi(chat_.api()).createConversation(chat_.draftProjectId());
      const Conversation created = co_await std::move(creating);
      if (!self || chat_.isDisposed()) co_return;
      // A reload during the wait may already have brought this conversation, and prepending it
      // again would list it twice.
      chat_.conversations()->recordsForEdit().removeIf([&](const Conversation& c) { return c.id() == created.id(); });
      chat_.conversations()->recordsForEdit().prepend(created);
      // The two local messages move from the draft to the new id, where the stream and any
      // rollback will look for them.
      chat_.cache().set(created.id(), chat_.cache().take(ChatController::draftKey).value_or(QList<ChatMessage>()));
      chat_.workspace()->move(created.id());
      // If another conversation was opened during the wait, it stays open and the reply runs on in
      // the background.
      if (!chat_.currentId()) chat_.opener()->adoptCreated(created.id());
      // Both the member and the local key must follow the move: find() searches by the first, the
      // request and the rollback by the second.
      streamConversationKey_ = created.id();
      key = created.id();
      chat_.notify();
    }
    QCoro::Task<std::optional<Json>> describing = workspaceBody(key);
    std::optional<Json> folder = co_await std::move(describing);
    if (!self || chat_.isDisposed()) co_return;
    // Stopped before the post, so the server has no message yet: the local pair is removed, and
    // text and attachments go back. Text typed in the meantime is kept.
    if (stopRequested_) {
      removeLocal(key, userKey, assistantKey);
      if (chat_.composer()->text().trimmed().isEmpty()) chat_.composer()->setText(text);
      chat_.attachments()->restore(taken);
      sending_ = false;
      finish();
      co_return;
    }
    QStringList ids;
    for (const Attachment& attachment : sent) ids.append(attachment.id());
    SendMessageArgs args{
        .attachments = ids, .content = text, .research = researching, .tier = tier, .workspace = std::move(folder)};
    QCoro::Task<std::unique_ptr<MessageStream>> posting = MessageApi(chat_.api()).sendMessage(key, std::move(args));
    std::unique_ptr<MessageStream> stream = co_await std::move(posting);
    // A closed chat is not tested here, because attach() has to cancel the stream in that case.
    if (!self) co_return;
    attach(std::move(stream));
    if (researching) chat_.composer()->setResearch(false);  // research goes with one message
  } catch (const ApiException& error) {
    refusal = error;
  }
  if (!refusal || !self) co_return;
  // Cleared before onRefused() notifies, so that the chat no longer shows a reply in progress.
  sending_ = false;
  onRefused(*refusal, text, key, userKey, assistantKey, taken);
}

// Replaces a message and all that follows it with the edited text and a new reply. With six
// messages and the edit at index 2, four are cut, two stay and two local ones are added. A refusal
// removes those two and appends the four again.
QCoro::Task<> ReplySessionController::sendEdit(ChatMessage edited, QString text) {
  const std::optional<QString>& current = chat_.currentId();
  QList<ChatMessage>* list = current ? chat_.cache().find(*current) : nullptr;
  qsizetype index = -1;
  if (list)
    for (qsizetype i = 0; i < list->size() && index < 0; ++i)
      if (list->at(i).localKey() == edited.localKey()) index = i;
  // The message is no longer in the open conversation, so editing ends and nothing is sent.
  if (index < 0) {
    chat_.cancelEditing();
    co_return;
  }
  const QString key = *chat_.currentId();
  const QList<ChatMessage> tail = list->mid(index);
  list->remove(index, list->size() - index);
  const TavroTier tier = chat_.composer()->tier();
  const bool researching = chat_.composer()->research();
  chat_.notices().clear();
  chat_.opener()->clearLoadError();
  chat_.composer()->endEditing();
  const QString userKey = nextKey("local-u");
  const QString assistantKey = nextKey("local-a");
  list->append(userMessage(userKey, text, edited.attachments()));
  list->append(placeholder(assistantKey, researching));
  startStreaming(key, userKey, assistantKey);

  QPointer<ReplySessionController> self(this);
  QCoro::Task<std::optional<ApiException>> opening =
      openReply(key, researching, [this, id = edited.id(), text, researching, tier](std::optional<Json> folder) {
        EditMessageArgs args{.content = text, .research = researching, .tier = tier, .workspace = std::move(folder)};
        return MessageApi(chat_.api()).editMessage(id, std::move(args));
      });
  const std::optional<ApiException> refusal = co_await std::move(opening);
  if (!refusal || !self) co_return;
  sending_ = false;
  removeLocal(key, userKey, assistantKey);
  // The cut messages return even when the chat is closed or the session has ended; only the notice
  // and the editing depend on those.
  chat_.cache().list(key).append(tail);
  clearStreamKeys();
  if (chat_.isDisposed()) co_return;
  if (!refusal->endsSession()) {
    // Editing opens again with the new text, not the message's old one, so repeating the refused
    // action sends the same edit.
    chat_.composer()->startEditing(edited, text);
    chat_.notices().showRefusal(*refusal);
  }
  chat_.notify();
}

// Only the last reply, standing directly after a user's message, can be made again. retry() relies
// on this when it reads the last two entries without checking the length.
bool ReplySessionController::canRetry(const ChatMessage& message) const {
  if (replyInProgress() || chat_.loadingMessages() || message.isUser() || message.isLive() || !message.hasServerId() ||
      !chat_.currentId())
    return false;
  const QList<ChatMessage>& list = chat_.openMessages();
  return list.size() > 1 && list.last().localKey() == message.localKey() && list.at(list.size() - 2).isUser();
}

QCoro::Task<> ReplySessionController::retry(ChatMessage message) {
  if (!canRetry(message)) co_return;
  const QString key = *chat_.currentId();
  QList<ChatMessage>& list = chat_.cache().list(key);
  const qsizetype index = list.size() - 1;
  const QString userKey = list.at(index - 1).localKey();
  const TavroTier tier = chat_.composer()->tier();
  const bool researching = chat_.composer()->research();
  const QString assistantKey = nextKey("local-a");
  chat_.notices().clear();
  // The new reply takes the old one's place and the user's message stays as it is, so a refusal
  // has just this entry to restore.
  list[index] = placeholder(assistantKey, researching);
  startStreaming(key, userKey, assistantKey);

  QPointer<ReplySessionController> self(this);
  QCoro::Task<std::optional<ApiException>> opening =
      openReply(key, researching, [this, id = message.id(), researching, tier](std::optional<Json> folder) {
        RetryMessageArgs args{.research = researching, .tier = tier, .workspace = std::move(folder)};
        return MessageApi(chat_.api()).retryMessage(id, std::move(args));
      });
  const std::optional<ApiException> refusal = co_await std::move(opening);
  if (!refusal || !self) co_return;
  sending_ = false;
  // The list is fetched again after the wait and searched by key, as the entry need not be where
  // it was.
  QList<ChatMessage>& now = chat_.cache().list(key);
  for (ChatMessage& entry : now)
    if (entry.localKey() == assistantKey) entry = message;
  clearStreamKeys();
  if (chat_.isDisposed()) co_return;
  if (!refusal->endsSession()) {
    chat_.notices().showRefusal(*refusal);
    // Kept so that the notice's button repeats this retry rather than sending the composer's text.
    refusedRetry_ = message;
  }
  chat_.notify();
}

QCoro::Task<> ReplySessionController::retryRefused() {
  chat_.notices().clear();
  // Taken out before it is used, so one refusal is repeated once. When none is kept, the refused
  // send or edit has left its text in the composer, and send() picks it up from there.
  const std::optional<ChatMessage> taken = std::exchange(refusedRetry_, std::nullopt);
  chat_.notify();
  if (taken) {
    QCoro::Task<> retrying = retry(*taken);
    co_await std::move(retrying);
  } else {
    QCoro::Task<> sending = send();
    co_await std::move(sending);
  }
}

// Runs before the first wait of a send, edit or retry. It marks the chat busy and clears the stop
// flag of the reply before, which would otherwise cancel the new stream on arrival.
void ReplySessionController::startStreaming(const QString& conversationKey, const QString& userKey,
                                            const QString& assistantKey) {
  sending_ = true;
  stopRequested_ = false;
  streamEnded_ = false;
  streamFence_ = false;
  streamConversationKey_ = conversationKey;
  streamUserKey_ = userKey;
  streamAssistantKey_ = assistantKey;
  chat_.notify();
}

void ReplySessionController::clearStreamKeys() {
  streamConversationKey_.reset();
  streamUserKey_.reset();
  streamAssistantKey_.reset();
}

void ReplySessionController::removeLocal(const QString& conversationKey, const QString& userKey,
                                         const QString& assistantKey) {
  // A conversation without a list in the cache has its local messages looked for under the draft.
  const QString key = chat_.cache().contains(conversationKey) ? conversationKey : ChatController::draftKey;
  if (!chat_.cache().contains(key)) return;
  chat_.cache().find(key)->removeIf(
      [&](const ChatMessage& m) { return m.localKey() == userKey || m.localKey() == assistantKey; });
}

void ReplySessionController::onRefused(const ApiException& error, const QString& text, const QString& conversationKey,
                                       const QString& userKey, const QString& assistantKey,
                                       const QList<PendingAttachment>& taken) {
  // The local pair is removed even when the chat is closed. The text returns only to an empty
  // composer, so newer typing is not overwritten.
  removeLocal(conversationKey, userKey, assistantKey);
  clearStreamKeys();
  if (chat_.isDisposed()) return;
  chat_.attachments()->restore(taken);
  if (!error.endsSession()) {
    if (chat_.composer()->text().trimmed().isEmpty()) chat_.composer()->setText(text);
    chat_.notices().showRefusal(error);
  }
  chat_.notify();
}

// Takes over the stream that a post returned. If the chat was closed or the reply stopped while
// the post was under way, the stream is cancelled instead.
void ReplySessionController::attach(std::unique_ptr<MessageStream> stream) {
  if (chat_.isDisposed()) {
    stream->cancel();
    return;
  }
  // Unlike a stop before the post, the message has already been sent, so it and the cancelled
  // reply stay in the list.
  if (stopRequested_) {
    stream->cancel();
    sending_ = false;
    finish(kStopRefreshDelay);
    return;
  }
  // From here the stream is a plain pointer, and finish() or dispose() has to release it.
  stream_ = stream.release();
  sending_ = false;
  connect(stream_, &MessageStream::received, this, [this](const SseEvent& event) { events_.onEvent(event); });
  connect(stream_, &MessageStream::failed, this, &ReplySessionController::onStreamEnded);
  connect(stream_, &MessageStream::ended, this, &ReplySessionController::onStreamEnded);
  // Listening starts after the signals are connected, so no event is missed.
  stream_->listen();
}

void ReplySessionController::onStreamEnded() {
  // The end that follows a "done", an "error" or a stop changes nothing.
  if (stopRequested_ || streamEnded_ || !stream_) return;
  // The stream ended or failed without a closing event, so the text received so far stays and is
  // marked as interrupted.
  updateStreaming([](const ChatMessage& m) {
    return m.copyWith({.note = MessageNote::interrupted(), .status = QStringLiteral("error")});
  });
  finish();
}

// The common end of a reply, with or without a stream. The assistant's key is copied first because
// clearStreamKeys() empties it while the tools still need it.
void ReplySessionController::finish(std::chrono::milliseconds refreshDelay) {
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
  tools_.postHeldToolResults(assistantKey);
  if (assistantKey) tools_.dropHeldToolResults(*assistantKey);
  tools_.flushChangeStatuses(assistantKey);
  if (chat_.device()) chat_.device()->cancelPending();
  chat_.notify();
  // The stream's buffers are freed; the reveal ends within a few seconds.
  releaseFreedMemoryLater(std::chrono::seconds(3));
  // The timer is bound to this object, so it does not fire once that is destroyed. A stop passes
  // its own delay before usage and conversations are loaded again.
  QTimer::singleShot(refreshDelay, this, [this] {
    if (chat_.isDisposed()) return;
    chat_.conversations()->refreshUsage();
    chat_.conversations()->loadConversations(true);
  });
}

void ReplySessionController::stop() {
  if (!replyInProgress() || stopRequested_) return;
  // Set before anything else, so an end reported by the stream is ignored and cannot mark the
  // reply as interrupted.
  stopRequested_ = true;
  updateStreaming([](const ChatMessage& m) {
    return m.copyWith({.note = MessageNote::stopped(), .status = QStringLiteral("cancelled")});
  });
  // Without a stream yet, the send sees the flag after its folder
  // description, or the stream is cancelled when it arrives.
  if (!stream_) {
    chat_.notify();
    return;
  }
  finish(kStopRefreshDelay);
}

bool ReplySessionController::canEdit(const ChatMessage& message) const {
  return message.isUser() && message.hasServerId() && !replyInProgress() && !chat_.loadingMessages() &&
         chat_.currentId();
}

// The part that edit and retry share: describes the folder, posts, and attaches the stream. A
// returned error means the caller must undo its local changes. No error means the stream was
// handed over or the controller is gone or closed, so callers have nothing to undo.
QCoro::Task<std::optional<ApiException>> ReplySessionController::openReply(QString conversationKey, bool researching,
                                                                           ReplyPoster post) {
  QPointer<ReplySessionController> self(this);
  try {
    QCoro::Task<std::optional<Json>> describing = workspaceBody(conversationKey);
    std::optional<Json> folder = co_await std::move(describing);
    if (!self || chat_.isDisposed()) co_return std::nullopt;
    QCoro::Task<std::unique_ptr<MessageStream>> posting = post(std::move(folder));
    std::unique_ptr<MessageStream> stream = co_await std::move(posting);
    if (!self) co_return std::nullopt;
    attach(std::move(stream));
    if (researching) chat_.composer()->setResearch(false);  // research goes with one message
  } catch (const ApiException& error) {
    co_return error;
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> ReplySessionController::workspaceBody(QString conversationKey) {
  if (chat_.isGuest() || !chat_.conversations()->features() || !chat_.conversations()->features()->workspace()) co_return std::nullopt;
  try {
    QCoro::Task<std::optional<Json>> describing = chat_.workspace()->requestBody(conversationKey);
    co_return co_await std::move(describing);
  } catch (...) {
    // The folder is an extra: if describing it fails, the message goes without it instead of being
    // refused.
    co_return std::nullopt;
  }
}

// The task is not awaited. A QCoro task starts at once and runs on after its handle is dropped.
void ReplySessionController::sendComposer() { send(); }

void ReplySessionController::sendText(const QString& text) { send(text); }

void ReplySessionController::retryKey(const QString& localKey) {
  if (const std::optional<ChatMessage> message = chat_.messageByKey(localKey)) retry(*message);
}

void ReplySessionController::repeatRefused() { retryRefused(); }

void ChatController::startEditing(const ChatMessage& message) {
  if (!replies_->canEdit(message)) return;
  composer_->startEditing(message, message.content());
  notices_.clear();
  notify();
}

void ChatController::cancelEditing() {
  if (!composer_->isEditing()) return;
  composer_->endEditing();
  notify();
}

}  // namespace tavro
