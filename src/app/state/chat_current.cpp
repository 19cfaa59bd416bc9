// The open conversation as the chat screen reads it: its record and title,
// returning to the draft, and starring it.
#include "api/conversation_api.h"
#include "state/chat_controller.h"
#include "state/workspace_controller.h"

namespace tavro {

namespace {

const QString kDefaultTitle = QStringLiteral("Nouvelle conversation");

}  // namespace

// Returns a copy, or nothing both for the draft (no current id) and for an id that the loaded list
// does not contain.
std::optional<Conversation> ChatController::current() const {
  if (!currentId_) return std::nullopt;
  for (const Conversation& conversation : conversations_)
    if (conversation.id() == *currentId_) return conversation;
  return std::nullopt;
}

QString ChatController::currentTitle() const {
  const std::optional<Conversation> record = current();
  return record ? record->title() : kDefaultTitle;
}

void ChatController::newConversation(std::optional<QString> projectId) {
  dropEditing();
  draftProjectId_ = std::move(projectId);
  // Already on an empty draft: only the project and the notice change, so the rest of the reset is
  // skipped.
  if (!currentId_ && messagesOf(draftKey).isEmpty()) {
    clearNotice();
    notify();
    return;
  }
  currentId_.reset();
  if (streamConversationKey_ != draftKey) takeCache(draftKey);
  workspace_->close(draftKey);
  clearNotice();
  loadError_.reset();
  loadingMessages_ = false;
  notify();
}

// Shows the new star at once, then settles it with the service's answer. The id is a by-value
// parameter, so the reference held by patch stays valid across the suspension.
QCoro::Task<> ChatController::setStarred(QString id, bool starred) {
  const auto patch = [this, &id](bool value) {
    for (Conversation& conversation : conversations_)
      if (conversation.id() == id) conversation = conversation.copyWith({.starred = value});
  };
  patch(starred);
  notify();
  QPointer<ChatController> self(this);
  try {
    QCoro::Task<Conversation> storing = ConversationApi(api_).setStarred(id, starred);
    const Conversation stored = co_await std::move(storing);
    // The controller may be destroyed during the await, so self is tested before any member is
    // read.
    if (!self || disposed_) co_return;
    // An answer for another id is not used; the requested value stays.
    patch(stored.id() == id ? stored.starred() : starred);
    notify();
  } catch (const ApiException&) {
    if (self && !disposed_) {
      // A refusal puts the opposite value back, and the rethrow lets the awaiting caller report
      // it.
      patch(!starred);
      notify();
    }
    throw;
  }
}

}  // namespace tavro
