#pragma once
// A conversation folded into creations: each assistant reply applies its file
// blocks to the project left by the finished replies before it. Folds are
// kept per message object together with the project they were built on, so a
// repeated fold costs one lookup per message and only the replies from the
// first changed message on are folded again (while a reply streams, only that
// reply).

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "models/creation.h"

namespace tavro {

class ChatMessage;

class BuildHistory {
 public:
  BuildHistory() = default;
  BuildHistory(QList<Creation> creations, std::optional<QString> lastKey, BuildProject project);

  /// In conversation order, one per reply that changed the project.
  const QList<Creation>& creations() const { return creations_; }
  /// The local key of the last reply that made a creation.
  const std::optional<QString>& lastKey() const { return lastKey_; }
  /// After the last finished reply that changed it; empty when none did.
  const BuildProject& project() const { return project_; }

  /// The creation made by the message with this local key.
  const Creation* creationFor(const QString& messageKey) const;
  const Creation* creationOf(const ChatMessage& message) const;

 private:
  QList<Creation> creations_;
  /// Made on the first lookup.
  mutable std::optional<QHash<QString, qsizetype>> byKey_;
  std::optional<QString> lastKey_;
  BuildProject project_;
};

/// Folds the messages in conversation order; the person's messages are
/// skipped, and a reply that stopped or failed makes nothing. A streaming
/// reply shows its version but is never the base of later replies.
BuildHistory buildHistory(const QList<ChatMessage>& messages);

}  // namespace tavro
