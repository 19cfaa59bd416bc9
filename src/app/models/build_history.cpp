/*
 * Carries a project and a version number from reply to reply and collects the creations along the
 * way. foldMessage computes one step, and buildHistory chains the steps, reusing a stored one when
 * its starting project and version still match. Lookups by local key go through an index over the
 * collected creations.
 */
#include "models/build_history.h"

#include "models/chat_message.h"
#include "models/message_memo.h"

namespace tavro {

namespace {

/// One message folded onto a project: valid while the same project object
/// and version count come before it.
struct MessageFold {
  BuildProject base;
  int baseVersion = 0;
  std::optional<Creation> creation;
  BuildProject after;
  int afterVersion = 0;
};

// Starts from a fold that changes nothing, so each early return passes the base and version on as
// they were. With version 3 before it, a reply that yields a creation is number 4 and leaves 4
// behind.
MessageFold foldMessage(const ChatMessage& message, const BuildProject& base, int version) {
  MessageFold fold{base, version, std::nullopt, base, version};
  const bool live = message.isLive();
  if (!live && message.status() != QLatin1String("complete")) return fold;
  const auto view = answerOf(message);
  if (!view->build()) return fold;
  FoldResult result =
      foldAnswer(base, *view->build(), live, serverMessageId(message.id()), message.localKey(), version + 1);
  if (!result.creation) return fold;
  fold.creation = std::move(result.creation);
  fold.afterVersion = version + 1;
  if (!live) fold.after = result.project;
  return fold;
}

}  // namespace

BuildHistory::BuildHistory(QList<Creation> creations, std::optional<QString> lastKey, BuildProject project)
    : creations_(std::move(creations)), lastKey_(std::move(lastKey)), project_(std::move(project)) {}

// The returned pointer reaches into creations_, so it lasts no longer than this history. If two
// creations share a key, the later one is found, because insert overwrites.
const Creation* BuildHistory::creationFor(const QString& messageKey) const {
  if (!byKey_) {
    byKey_.emplace();
    byKey_->reserve(creations_.size());
    for (qsizetype i = 0; i < creations_.size(); ++i) byKey_->insert(creations_.at(i).messageKey(), i);
  }
  const auto it = byKey_->constFind(messageKey);
  return it == byKey_->cend() ? nullptr : &creations_.at(*it);
}

const Creation* BuildHistory::creationOf(const ChatMessage& message) const { return creationFor(message.localKey()); }

BuildHistory buildHistory(const QList<ChatMessage>& messages) {
  thread_local MessageMemo<MessageFold> folds;
  BuildProject project = BuildProject::empty();
  int version = 0;
  QList<Creation> creations;
  const ChatMessage* last = nullptr;
  for (const ChatMessage& message : messages) {
    if (message.isUser()) continue;
    const MessageFold* fold = folds.find(message);
    // Projects compare by snapshot, so this is cheap. The version is checked as well because a
    // live reply raises it without changing the project.
    if (!fold || !(fold->base == project) || fold->baseVersion != version) {
      fold = &folds.store(message, foldMessage(message, project, version));
    }
    if (fold->creation) {
      creations.append(*fold->creation);
      last = &message;
    }
    project = fold->after;
    version = fold->afterVersion;
  }
  std::optional<QString> lastKey;
  if (last) lastKey = last->localKey();
  return BuildHistory(std::move(creations), std::move(lastKey), std::move(project));
}

}  // namespace tavro
