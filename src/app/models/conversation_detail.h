#pragma once
// An opened conversation: its summary, its messages and what it published.

#include <QList>
#include <optional>

#include "models/chat_message.h"
#include "models/conversation.h"
#include "models/publication.h"

namespace tavro {

class ConversationDetail {
 public:
  ConversationDetail(Conversation conversation, QList<ChatMessage> messages, std::optional<Publication> publication)
      : conversation_(std::move(conversation)), messages_(std::move(messages)), publication_(std::move(publication)) {}

  const Conversation& conversation() const { return conversation_; }
  /// In the order of the answer.
  const QList<ChatMessage>& messages() const { return messages_; }
  const std::optional<Publication>& publication() const { return publication_; }

 private:
  Conversation conversation_;
  QList<ChatMessage> messages_;
  std::optional<Publication> publication_;
};

}  // namespace tavro
