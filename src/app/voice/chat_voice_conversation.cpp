/*
 * Carries a spoken utterance into the open chat and reads the reply back by key. send() first
 * waits in whenReady() until the chat is idle and its attachments are ready, then checks the guest
 * limits and hands the text to the reply controller. The chat's signals, the timeout, close() and
 * destruction all settle that wait through answerWait(). Because the chat or this object can go
 * during an await, send() checks both again before it uses them.
 */
#include "voice/chat_voice_conversation.h"

#include "attachments/composer_attachments.h"
#include "chat/chat_controller.h"
#include "chat/composer_state.h"
#include "chat/guest_limits_controller.h"
#include "chat/message_list_model.h"
#include "chat/reply_session_controller.h"

namespace tavro {

ChatVoiceConversation::ChatVoiceConversation(ChatController* chat, QObject* parent)
    : VoiceConversation(parent), chat_(chat), waitTimer_(makeTimer()) {
  if (!chat) return;
  // Every change of the chat state reaches voice mode, and a waiting send.
  const auto relay = [this] {
    // A waiting send is answered before changed() goes out. Busy states leave it waiting; a failed
    // attachment ends it at once, since waiting longer would only run into the timeout.
    if (wait_ && usable()) {
      if (ready()) answerWait(true);
      else if (chat_->attachments() && chat_->attachments()->hasFailed()) answerWait(false);
    }
    emit changed();
  };
  MessageListModel* rows = chat->messages();
  connect(rows, &QAbstractItemModel::rowsInserted, this, relay);
  connect(rows, &QAbstractItemModel::rowsRemoved, this, relay);
  connect(rows, &QAbstractItemModel::dataChanged, this, relay);
  connect(rows, &QAbstractItemModel::modelReset, this, relay);
  connect(chat, &ChatController::replyInProgressChanged, this, relay);
  connect(chat, &ChatController::noticeChanged, this, relay);
  connect(chat, &ChatController::openConversationChanged, this, relay);
  connect(chat, &ChatController::currentIdChanged, this, relay);
  if (ComposerAttachments* attachments = chat->attachments()) {
    connect(attachments, &ComposerAttachments::readyChanged, this, relay);
    connect(attachments, &ComposerAttachments::hasFailedChanged, this, relay);
  }
  // A chat that is gone sends no more changes, so without this the waiting send would hang until
  // the timeout.
  connect(chat, &QObject::destroyed, this, [this] { answerWait(false); });
}

ChatVoiceConversation::~ChatVoiceConversation() { answerWait(false); }

bool ChatVoiceConversation::usable() const { return chat_ && !chat_->isDisposed(); }

// Callers check usable() first, because chat_ is dereferenced here without a test. A chat without
// attachments counts as ready on that point.
bool ChatVoiceConversation::ready() const {
  const ReplySessionController* replies = chat_->replies();
  const ComposerAttachments* attachments = chat_->attachments();
  return !replies->sending() && !replies->streaming() && !chat_->loadingMessages() &&
         (!attachments || attachments->ready());
}

QCoro::Task<bool> ChatVoiceConversation::whenReady() {
  if (ready()) co_return true;
  if (chat_->attachments() && chat_->attachments()->hasFailed()) co_return false;
  answerWait(false);  // only one send waits at a time
  wait_.emplace();
  // The coroutine awaits its own copy, because answerWait() empties wait_ before it sets the
  // value. After the await only the local result is read, so resuming during destruction touches
  // no member.
  SharedOutcome<bool> wait = *wait_;
  waitTimer_->start(kReadyTimeout, false, [this] { answerWait(false); });
  const bool ok = co_await wait;
  co_return ok;
}

void ChatVoiceConversation::answerWait(bool ready) {
  if (waitTimer_) waitTimer_->stop();
  // Emptying wait_ before setting the value means each wait is answered once: a second call, or
  // one made by the resumed coroutine, finds nothing to answer.
  if (wait_) std::exchange(wait_, std::nullopt)->setValue(ready);
}

QCoro::Task<VoiceSendOutcome> ChatVoiceConversation::send(QString text) {
  const QString utterance = text.trimmed();
  if (utterance.isEmpty() || closed_ || !usable()) co_return VoiceSendOutcome::failure(VoiceError::failed);
  if (chat_->composer()->isEditing()) chat_->cancelEditing();
  QPointer<ChatVoiceConversation> self(this);
  QCoro::Task<bool> waiting = whenReady();
  const bool isReady = co_await std::move(waiting);
  // The order matters: self is tested before any member is read. When the destructor ends the
  // wait, self may still be set, and the false answer stops the send instead.
  if (!self || !isReady || closed_ || !usable()) co_return VoiceSendOutcome::failure(VoiceError::failed);

  if (chat_->isGuest()) {
    GuestLimitsController* limits = chat_->guestLimits();
    if (limits->guestBlock(tavroNow()) || limits->conversationFull())
      co_return VoiceSendOutcome::failure(VoiceError::limit);
    // size() counts UTF-16 units, and a text exactly at the limit passes: with a limit of 100, 100
    // goes through and 101 is too long. The utterance is then kept in the composer if that is
    // empty.
    if (utterance.size() > chat_->guestLimits()->messageCharacterLimit()) {
      // Typed text is never replaced.
      if (chat_->composer()->text().trimmed().isEmpty()) chat_->composer()->setText(utterance);
      co_return VoiceSendOutcome::failure(VoiceError::tooLong);
    }
  }

  const QList<ChatMessage>& before = chat_->openMessages();
  // The key is copied out before the send, which may change the message list.
  const std::optional<QString> lastKey =
      before.isEmpty() ? std::nullopt : std::optional<QString>(before.last().localKey());
  QPointer<ChatController> chat = chat_;
  // A QCoro task starts running when called, so on return the send has reached its first
  // suspension or its end. A reply row added by then can be told from the old last row.
  QCoro::Task<> sending = chat->replies()->send(utterance);
  const QList<ChatMessage>& after = chat->openMessages();
  // Example: the last key was "a". If the last row is now a non-user message with key "b", that is
  // the new reply; if it is still "a", the send added none.
  const bool added = !after.isEmpty() && !after.last().isUser() && after.last().localKey() != lastKey.value_or(QString());
  const QString replyKey = added ? after.last().localKey() : QString();
  if (!added) {
    try {
      co_await std::move(sending);
    } catch (...) {
      // refused by its own guards: nothing was sent
    }
    co_return VoiceSendOutcome::failure(VoiceError::failed);
  }
  try {
    co_await std::move(sending);
  } catch (...) {
    co_return VoiceSendOutcome::failure(VoiceError::failed);
  }
  if (!self || !chat || chat->isDisposed()) co_return VoiceSendOutcome::failure(VoiceError::failed);
  // Success means only that the reply row still exists. A reply that failed also counts here, and
  // its error is delivered by reply(). If the row has gone, the chat's notice gives the reason.
  if (reply(replyKey)) co_return VoiceSendOutcome{replyKey, std::nullopt};
  co_return VoiceSendOutcome::failure(errorFromNotice());
}

VoiceError ChatVoiceConversation::errorFromNotice() const {
  const ChatNotice& notice = chat_->notice();
  if (!notice.shown()) return VoiceError::failed;
  // The limit is tested before the action, so a limit notice that also offers a retry is still
  // reported as a limit.
  if (notice.kind() == ChatNotice::Kind::limit) return VoiceError::limit;
  if (notice.action() == ChatNotice::Action::retry) return VoiceError::network;
  return VoiceError::failed;
}

std::optional<VoiceReply> ChatVoiceConversation::reply(const QString& key) const {
  if (!usable() || key.isEmpty()) return std::nullopt;
  const QList<ChatMessage>& messages = chat_->openMessages();
  // Searched from the end, where the newest messages are.
  for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
    if (it->localKey() != key) continue;
    if (it->isLive()) return VoiceReply{it->content(), false, std::nullopt};
    const QString& status = it->status();
    // A cancelled reply counts as finished without an error, so stopping it is not reported as a
    // failure.
    if (status == QLatin1String("complete") || status == QLatin1String("cancelled"))
      return VoiceReply{it->content(), true, std::nullopt};
    const bool cut = it->note() && it->note()->kind() == NoteKind::interrupted;
    return VoiceReply{it->content(), true, cut ? VoiceError::network : VoiceError::failed};
  }
  return std::nullopt;
}

void ChatVoiceConversation::stopReply() {
  if (usable()) chat_->replies()->stop();
}

void ChatVoiceConversation::close() {
  // Set before the wait is answered, so that a send resumed by that answer already sees the
  // conversation closed. It is not reset, so later sends fail too.
  closed_ = true;
  answerWait(false);
}

}  // namespace tavro

#include "moc_chat_voice_conversation.cpp"
