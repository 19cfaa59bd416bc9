// Sending, editing, regenerating and stopping: local placeholders first,
// then the reply stream, handed to the event fold.
#include <QTimer>

#include "api/conversation_api.h"
#include "api/message_api.h"
#include "api/message_stream.h"
#include "api/sse.h"
#include "chat/message_list_model.h"
#include "chat/refusal_notices.h"
#include "chat/reply_session_controller.h"
#include "chat/conversation_list_controller.h"
#include "chat/composer_state.h"
#include "device/device_controller.h"
#include "workspace/workspace_controller.h"
#include "util/clock.h"
#include "util/memory_release.h"

namespace tavro {

// The event fold holds a reference to this controller's own `reply_`, so both work on one set of
// stream keys and flags. Members declared after `tools_`, such as the timer and `disposed_`, are
// not yet initialised when the two helpers receive `*this`; at that point they may only keep the
// reference.
ReplySessionController::ReplySessionController(Parts parts, QObject* parent)
    : QObject(parent),
      api_(parts.api),
      composer_(parts.composer),
      attachments_(parts.attachments),
      cache_(parts.cache),
      notices_(parts.notices),
      conversations_(parts.conversations),
      workspace_(parts.workspace),
      device_(parts.device),
      messages_(parts.messages),
      open_(parts.open),
      events_(*this, reply_,
              {.cache = parts.cache,
               .conversations = parts.conversations,
               .composer = parts.composer,
               .notices = parts.notices,
               .open = parts.open}),
      tools_(*this, {.api = parts.api,
                     .cache = parts.cache,
                     .workspace = parts.workspace,
                     .device = parts.device,
                     .open = parts.open,
                     .folderOf = std::move(parts.folderOf)}) {
  rowTimer_.setSingleShot(true);
  rowTimer_.setInterval(kNotifyInterval);
  connect(&rowTimer_, &QTimer::timeout, this, &ReplySessionController::changeRow);
}

ReplySessionController::~ReplySessionController() { dispose(); }

// Compares with the value last told, because several steps touch `sending_` and `stream_` without
// changing their combination: when a stream is attached, the one is set before the other falls,
// and the reply counts as in progress throughout.
void ReplySessionController::announce() {
  if (replyInProgress() == shownInProgress_) return;
  shownInProgress_ = replyInProgress();
  emit replyInProgressChanged();
}

// `disposed_` is set first, since coroutines still suspended test it when they resume. A second
// call, such as the destructor's after an explicit one, finds no stream and closes nothing twice.
void ReplySessionController::dispose() {
  disposed_ = true;
  rowTimer_.stop();
  if (!stream_) return;
  // Disconnected before the cancel, so that no signal from it can reach onStreamEnded and mark the
  // reply as interrupted.
  disconnect(stream_, nullptr, this, nullptr);
  stream_->cancel();
  stream_->deleteLater();
  stream_ = nullptr;
}

// Searches the conversation the reply is written into, which need not be the open one. The result
// is a copy: later changes to the cache do not show in it.
std::optional<ChatMessage> ReplySessionController::find(const std::optional<QString>& localKey) const {
  if (!localKey || !reply_.conversationKey) return std::nullopt;
  for (const ChatMessage& message : cache_.messagesOf(*reply_.conversationKey))
    if (message.localKey() == *localKey) return message;
  return std::nullopt;
}

void ReplySessionController::scheduleRowChange() {
  // Not restarted by later text: a steady stream changes the row every 40 ms.
  if (!rowTimer_.isActive()) rowTimer_.start();
}

void ReplySessionController::changeRow() {
  // The timer may still fire after finish has cleared the keys; there is then no row left to
  // change.
  if (disposed_ || !reply_.assistantKey || !reply_.conversationKey) return;
  // The row is shown only while its conversation is open and the list holds it.
  MessageListModel* model = &messages_;
  if (*reply_.conversationKey != open_.openKey() || model->conversationKey() != open_.currentIdText()) return;
  const std::optional<ChatMessage> reply = find(reply_.assistantKey);
  if (!reply || !model->replace(*reply)) return;
  emit replyChanged(*reply_.assistantKey);
}

// One counter serves both prefixes, so no key repeats within a controller: the first send makes
// "local-u0" and "local-a1", a regeneration after it "local-a2".
QString ReplySessionController::nextKey(const char* prefix) {
  return QLatin1String(prefix) + QString::number(localCounter_++);
}

// Id and local key start out equal. The lookups in this class go by the local key, so that one has
// to stay the same while the message is being written.
ChatMessage ReplySessionController::userMessage(const QString& key, const QString& text,
                                                const QList<Attachment>& attachments) const {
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
                      .tier = keyOf(composer_.tier()),
                      .status = QStringLiteral("pending"),
                      .startedAt = tavroNow(),
                      .research = research,
                      .localKey = key});
}

// Runs without a break up to its first suspension, so the placeholders are cached and `sending_`
// is set before the caller gets control back; a second call then leaves at the first test. The
// text is taken by value because the coroutine can outlive the caller's string.
QCoro::Task<> ReplySessionController::send(std::optional<QString> given) {
  if (sending_ || stream_ || open_.loading) co_return;
  const QString text = (given ? *given : composer_.text()).trimmed();
  if (text.isEmpty()) co_return;
  if (composer_.isEditing()) {
    QCoro::Task<> editing = sendEdit(*composer_.editing(), text);
    co_await std::move(editing);
    co_return;
  }
  if (!attachments_.ready()) co_return;
  // Kept to the end of the coroutine, so that a stop or a refusal can put the same attachments
  // back.
  const QList<PendingAttachment> taken = attachments_.takeAll();
  QList<Attachment> sent;
  for (const PendingAttachment& entry : taken) sent.append(*entry.attachment);
  // Read before the first wait: the composer can change while the request is on its way.
  const TavroTier tier = composer_.tier();
  const bool researching = composer_.research();
  notices_.clear();
  refusedRetry_.reset();
  open_.clearLoadError();
  // Text handed in, as by sendText, leaves whatever is being typed in the composer alone.
  if (!given) composer_.setText(QString());
  const QString userKey = nextKey("local-u");
  const QString assistantKey = nextKey("local-a");
  QString key = open_.openKey();
  if (key == OpenConversation::draftKey) cache_.set(OpenConversation::draftKey, {});
  QList<ChatMessage>& list = cache_.list(key);
  list.append(userMessage(userKey, text, sent));
  list.append(placeholder(assistantKey, researching));
  startStreaming(key, userKey, assistantKey);

  // The controller can be destroyed during a wait. After one, `self` must be tested before
  // `disposed_` or any other member, as those are reached through `this`.
  QPointer<ReplySessionController> self(this);
  std::optional<ApiException> refusal;
  try {
    if (key == OpenConversation::draftKey) {
      QCoro::Task<Conversation> creating = ConversationApi(api_).createConversation(open_.draftProjectId);
      const Conversation created = co_await std::move(creating);
      if (!self || disposed_) co_return;
      // An entry already listed under this id is removed first, so the conversation appears once,
      // at the top.
      conversations_.recordsForEdit().removeIf([&](const Conversation& c) { return c.id() == created.id(); });
      conversations_.recordsForEdit().prepend(created);
      // What was filed under the draft key moves to the new id before the next wait: the messages,
      // the workspace entry, the reply's conversation key and the local `key`. updateStreaming
      // looks in the reply's conversation only, so a key left on the draft would miss the
      // placeholder.
      cache_.set(created.id(), cache_.take(OpenConversation::draftKey).value_or(QList<ChatMessage>()));
      workspace_.move(created.id());
      // If another conversation was opened during the creation, it stays open.
      if (!open_.currentId()) open_.adoptCreated(created.id());
      reply_.conversationKey = created.id();
      key = created.id();
      emit changed();
    }
    QCoro::Task<std::optional<Json>> describing = workspaceBody(key);
    std::optional<Json> folder = co_await std::move(describing);
    if (!self || disposed_) co_return;
    // A stop during the creation or the folder's description ends here, before the message is
    // posted. The placeholders go and the attachments return; the text returns only if nothing has
    // been typed since. A conversation created above remains in the list.
    if (reply_.stopRequested) {
      removeLocal(key, userKey, assistantKey);
      if (composer_.text().trimmed().isEmpty()) composer_.setText(text);
      attachments_.restore(taken);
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
    // `disposed_` is not tested here because attach does so and cancels the stream it was given.
    if (!self) co_return;
    attach(std::move(stream));
    if (researching) composer_.setResearch(false);  // research goes with one message
  } catch (const ApiException& error) {
    refusal = error;
  }
  if (!refusal || !self) co_return;
  // Lowered before onRefused, so that listeners to its `changed` already find the reply over.
  sending_ = false;
  onRefused(*refusal, text, key, userKey, assistantKey, taken);
}

QCoro::Task<> ReplySessionController::sendEdit(ChatMessage edited, QString text) {
  const std::optional<QString>& current = open_.currentId();
  QList<ChatMessage>* list = current ? cache_.find(*current) : nullptr;
  qsizetype index = -1;
  if (list)
    for (qsizetype i = 0; i < list->size() && index < 0; ++i)
      if (list->at(i).localKey() == edited.localKey()) index = i;
  // The message is no longer in the open conversation's list, or none is open: editing ends and
  // nothing is sent.
  if (index < 0) {
    if (composer_.isEditing()) {
      composer_.endEditing();
      emit changed();
    }
    co_return;
  }
  const QString key = *open_.currentId();
  // The edited message and all after it leave the cache but are kept for a refusal. With six
  // messages and an edit at index 2, `tail` holds four, and two stay in front of the new pair.
  const QList<ChatMessage> tail = list->mid(index);
  list->remove(index, list->size() - index);
  const TavroTier tier = composer_.tier();
  const bool researching = composer_.research();
  notices_.clear();
  open_.clearLoadError();
  composer_.endEditing();
  const QString userKey = nextKey("local-u");
  const QString assistantKey = nextKey("local-a");
  list->append(userMessage(userKey, text, edited.attachments()));
  list->append(placeholder(assistantKey, researching));
  startStreaming(key, userKey, assistantKey);

  QPointer<ReplySessionController> self(this);
  QCoro::Task<std::optional<ApiException>> opening =
      openReply(key, researching, [this, id = edited.id(), text, researching, tier](std::optional<Json> folder) {
        EditMessageArgs args{.content = text, .research = researching, .tier = tier, .workspace = std::move(folder)};
        return MessageApi(api_).editMessage(id, std::move(args));
      });
  const std::optional<ApiException> refusal = co_await std::move(opening);
  if (!refusal || !self) co_return;
  sending_ = false;
  // The placeholder pair goes before the tail is appended, which restores the earlier order: two
  // kept and two local messages become two, then six again. This is done even when disposed; only
  // the composer and the notice are skipped then.
  removeLocal(key, userKey, assistantKey);
  cache_.list(key).append(tail);
  clearStreamKeys();
  if (disposed_) co_return;
  if (!refusal->endsSession()) {
    // Editing reopens with the text as it was submitted, not with the message's earlier content.
    composer_.startEditing(edited, text);
    notices_.showRefusal(*refusal);
  }
  emit changed();
}

// Only the last message of the open conversation qualifies, and the one before it must be the
// user's; retry relies on this when it reads `index - 1`. In a list of user and assistant the
// assistant's message can pass, while one standing alone fails the size test.
bool ReplySessionController::canRetry(const ChatMessage& message) const {
  if (replyInProgress() || open_.loading || message.isUser() || message.isLive() || !message.hasServerId() ||
      !open_.currentId())
    return false;
  const QList<ChatMessage>& list = cache_.messagesOf(open_.openKey());
  return list.size() > 1 && list.last().localKey() == message.localKey() && list.at(list.size() - 2).isUser();
}

QCoro::Task<> ReplySessionController::retry(ChatMessage message) {
  if (!canRetry(message)) co_return;
  const QString key = *open_.currentId();
  QList<ChatMessage>& list = cache_.list(key);
  const qsizetype index = list.size() - 1;
  const QString userKey = list.at(index - 1).localKey();
  const TavroTier tier = composer_.tier();
  const bool researching = composer_.research();
  const QString assistantKey = nextKey("local-a");
  notices_.clear();
  // Takes the old reply's place in the list; `message` still holds that reply in case of a
  // refusal.
  list[index] = placeholder(assistantKey, researching);
  startStreaming(key, userKey, assistantKey);

  QPointer<ReplySessionController> self(this);
  QCoro::Task<std::optional<ApiException>> opening =
      openReply(key, researching, [this, id = message.id(), researching, tier](std::optional<Json> folder) {
        RetryMessageArgs args{.research = researching, .tier = tier, .workspace = std::move(folder)};
        return MessageApi(api_).retryMessage(id, std::move(args));
      });
  const std::optional<ApiException> refusal = co_await std::move(opening);
  if (!refusal || !self) co_return;
  sending_ = false;
  // Fetched again, as a reference taken before the wait may no longer be valid.
  QList<ChatMessage>& now = cache_.list(key);
  for (ChatMessage& entry : now)
    if (entry.localKey() == assistantKey) entry = message;
  clearStreamKeys();
  if (disposed_) co_return;
  if (!refusal->endsSession()) {
    notices_.showRefusal(*refusal);
    refusedRetry_ = message;
  }
  emit changed();
}

// The remembered reply is taken out first, so a second refusal can store it anew. With none
// remembered the composer is sent, which becomes another edit while it is in editing mode.
QCoro::Task<> ReplySessionController::retryRefused() {
  notices_.clear();
  const std::optional<ChatMessage> taken = std::exchange(refusedRetry_, std::nullopt);
  emit changed();
  if (taken) {
    QCoro::Task<> retrying = retry(*taken);
    co_await std::move(retrying);
  } else {
    QCoro::Task<> sending = send();
    co_await std::move(sending);
  }
}

// Raises `sending_` before the caller's first wait, which keeps a second send out, and clears the
// flags so that the stop or end of an earlier reply does not count for this one.
void ReplySessionController::startStreaming(const QString& conversationKey, const QString& userKey,
                                            const QString& assistantKey) {
  sending_ = true;
  reply_.stopRequested = false;
  reply_.ended = false;
  reply_.fence = false;
  reply_.conversationKey = conversationKey;
  reply_.userKey = userKey;
  reply_.assistantKey = assistantKey;
  emit changed();
}

void ReplySessionController::clearStreamKeys() {
  reply_.conversationKey.reset();
  reply_.userKey.reset();
  reply_.assistantKey.reset();
}

void ReplySessionController::removeLocal(const QString& conversationKey, const QString& userKey,
                                         const QString& assistantKey) {
  // Falls back to the draft list when the given conversation is not cached.
  const QString key = cache_.contains(conversationKey) ? conversationKey : OpenConversation::draftKey;
  if (!cache_.contains(key)) return;
  cache_.find(key)->removeIf(
      [&](const ChatMessage& m) { return m.localKey() == userKey || m.localKey() == assistantKey; });
}

// The attachments return after any refusal, but the text and the notice only when the session goes
// on. Text typed in the meantime is not overwritten.
void ReplySessionController::onRefused(const ApiException& error, const QString& text, const QString& conversationKey,
                                       const QString& userKey, const QString& assistantKey,
                                       const QList<PendingAttachment>& taken) {
  removeLocal(conversationKey, userKey, assistantKey);
  clearStreamKeys();
  if (disposed_) return;
  attachments_.restore(taken);
  if (!error.endsSession()) {
    if (composer_.text().trimmed().isEmpty()) composer_.setText(text);
    notices_.showRefusal(error);
  }
  emit changed();
}

void ReplySessionController::attach(std::unique_ptr<MessageStream> stream) {
  if (disposed_) {
    stream->cancel();
    return;
  }
  // The stop came while the request was out and has already marked the message as cancelled; what
  // remains is to close the stream and clean up.
  if (reply_.stopRequested) {
    stream->cancel();
    sending_ = false;
    finish(kStopRefreshDelay);
    return;
  }
  // From here the raw pointer owns the stream, until finish or dispose hands it to deleteLater.
  // The signals are connected before listen, so nothing it delivers is missed.
  stream_ = stream.release();
  sending_ = false;
  connect(stream_, &MessageStream::received, this, [this](const SseEvent& event) { events_.onEvent(event); });
  connect(stream_, &MessageStream::failed, this, &ReplySessionController::onStreamEnded);
  connect(stream_, &MessageStream::ended, this, &ReplySessionController::onStreamEnded);
  stream_->listen();
}

void ReplySessionController::onStreamEnded() {
  // The end that follows a "done", an "error" or a stop changes nothing.
  if (reply_.stopRequested || reply_.ended || !stream_) return;
  // A stream that closes without a closing event leaves the reply as an interrupted error. Of
  // `failed` and `ended` the first to come acts, since finish disconnects the other.
  updateStreaming([](const ChatMessage& m) {
    return m.copyWith({.note = MessageNote::interrupted(), .status = QStringLiteral("error")});
  });
  finish();
}

void ReplySessionController::finish(std::chrono::milliseconds refreshDelay) {
  // Copied because clearStreamKeys empties the original and the tool calls below still need the
  // key.
  const std::optional<QString> assistantKey = reply_.assistantKey;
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
  if (device_) device_->cancelPending();
  emit changed();
  // The stream's buffers are freed; the reveal ends within a few seconds.
  releaseFreedMemoryLater(std::chrono::seconds(3));
  // With `this` as context the call is dropped once the controller is destroyed; the `disposed_`
  // test covers the time between dispose and destruction. A zero delay still waits for the event
  // loop.
  QTimer::singleShot(refreshDelay, this, [this] {
    if (disposed_) return;
    conversations_.refreshUsage();
    conversations_.loadConversations(true);
  });
}

void ReplySessionController::stop() {
  if (!replyInProgress() || reply_.stopRequested) return;
  reply_.stopRequested = true;
  updateStreaming([](const ChatMessage& m) {
    return m.copyWith({.note = MessageNote::stopped(), .status = QStringLiteral("cancelled")});
  });
  // Without a stream yet, the send sees the flag after its folder
  // description, or the stream is cancelled when it arrives.
  if (!stream_) {
    // `sending_` stays set, so no new send can start until the waiting coroutine has seen the
    // flag.
    emit changed();
    return;
  }
  finish(kStopRefreshDelay);
}

bool ReplySessionController::canEdit(const ChatMessage& message) const {
  return message.isUser() && message.hasServerId() && !replyInProgress() && !open_.loading &&
         open_.currentId();
}

// Nothing is returned both when the stream was handed to attach and when the controller is gone,
// so callers roll back only on a value. A service error comes back as that value instead of being
// thrown.
QCoro::Task<std::optional<ApiException>> ReplySessionController::openReply(QString conversationKey, bool researching,
                                                                           ReplyPoster post) {
  QPointer<ReplySessionController> self(this);
  try {
    QCoro::Task<std::optional<Json>> describing = workspaceBody(conversationKey);
    std::optional<Json> folder = co_await std::move(describing);
    if (!self || disposed_) co_return std::nullopt;
    QCoro::Task<std::unique_ptr<MessageStream>> posting = post(std::move(folder));
    std::unique_ptr<MessageStream> stream = co_await std::move(posting);
    if (!self) co_return std::nullopt;
    attach(std::move(stream));
    if (researching) composer_.setResearch(false);  // research goes with one message
  } catch (const ApiException& error) {
    co_return error;
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> ReplySessionController::workspaceBody(QString conversationKey) {
  if (open_.guest || !conversations_.features() || !conversations_.features()->workspace()) co_return std::nullopt;
  try {
    QCoro::Task<std::optional<Json>> describing = workspace_.requestBody(conversationKey);
    // Awaited inside the `try`, so a failure during the description is caught here too and the
    // message goes out without a folder.
    co_return co_await std::move(describing);
  } catch (...) {
    co_return std::nullopt;
  }
}

// The task can be dropped: a QCoro coroutine starts at once and runs on without its handle.
void ReplySessionController::sendComposer() { send(); }

void ReplySessionController::sendText(const QString& text) { send(text); }

void ReplySessionController::retryKey(const QString& localKey) {
  // An unknown key does nothing.
  if (const std::optional<ChatMessage> message = cache_.byKey(localKey)) retry(*message);
}

void ReplySessionController::repeatRefused() { retryRefused(); }

}  // namespace tavro

#include "moc_reply_session_controller.cpp"
