#pragma once
// The messages of every conversation seen in a session, keyed by conversation
// key (an id, or the draft's key) and, inside a list, by each message's local
// key, which is unique in its list. Messages are immutable: a change replaces
// the record in its list. The chat state owns it; the reply session reads and
// replaces messages through it.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/chat_message.h"

namespace tavro {

class MessageCache {
 public:
  bool contains(const QString& conversationKey) const { return lists_.contains(conversationKey); }
  /// The conversation keys in the order they were cached.
  const QStringList& order() const { return order_; }

  /// The messages of a conversation key (empty when none).
  const QList<ChatMessage>& messagesOf(const QString& conversationKey) const {
    static const QList<ChatMessage> none;
    const auto it = lists_.constFind(conversationKey);
    return it == lists_.cend() ? none : *it;
  }
  /// The list of a conversation key, or nullptr when it is not cached.
  QList<ChatMessage>* find(const QString& conversationKey) {
    const auto it = lists_.find(conversationKey);
    return it == lists_.end() ? nullptr : &*it;
  }
  /// The list of a conversation key, made empty when it was not cached.
  QList<ChatMessage>& list(const QString& conversationKey) {
    if (!lists_.contains(conversationKey)) order_.append(conversationKey);
    return lists_[conversationKey];
  }
  void set(const QString& conversationKey, QList<ChatMessage> messages) { list(conversationKey) = std::move(messages); }
  std::optional<QList<ChatMessage>> take(const QString& conversationKey) {
    const auto it = lists_.find(conversationKey);
    if (it == lists_.end()) return std::nullopt;
    QList<ChatMessage> taken = std::move(*it);
    lists_.erase(it);
    order_.removeOne(conversationKey);
    return taken;
  }
  void clear() {
    lists_.clear();
    order_.clear();
  }

  /// The first message with this local key, in any conversation.
  std::optional<ChatMessage> byKey(const QString& localKey) const {
    for (const QString& key : order_)
      for (const ChatMessage& message : lists_.value(key))
        if (message.localKey() == localKey) return message;
    return std::nullopt;
  }
  /// The first conversation but `skipped` holding a message with this server id or local key.
  std::optional<QString> holderOf(const std::optional<QString>& serverMessageId, const std::optional<QString>& localKey,
                                  const QString& skipped) const {
    for (const QString& key : order_) {
      if (key == skipped) continue;
      for (const ChatMessage& m : lists_.value(key)) {
        if (serverMessageId && m.hasServerId() && m.id() == *serverMessageId) return key;
        if (localKey && m.localKey() == *localKey) return key;
      }
    }
    return std::nullopt;
  }
  /// Replaces the first message with this local key in any conversation.
  template <class Change>
  void patch(const QString& localKey, Change&& change) {
    for (const QString& key : order_) {
      QList<ChatMessage>& messages = lists_[key];
      for (qsizetype i = 0; i < messages.size(); ++i) {
        if (messages.at(i).localKey() != localKey) continue;
        ChatMessage next = change(messages.at(i));
        messages[i] = std::move(next);
        return;
      }
    }
  }
  /// Replaces the message with this local key in one conversation, searched
  /// from the end (where a streamed message is).
  template <class Change>
  void updateIn(const QString& conversationKey, const QString& localKey, Change&& change) {
    QList<ChatMessage>* messages = find(conversationKey);
    if (!messages) return;
    for (qsizetype i = messages->size() - 1; i >= 0; --i) {
      if (messages->at(i).localKey() != localKey) continue;
      ChatMessage next = change(messages->at(i));
      (*messages)[i] = std::move(next);
      return;
    }
  }

 private:
  QHash<QString, QList<ChatMessage>> lists_;
  QStringList order_;
};

}  // namespace tavro
