#pragma once
// A value derived from one message object, kept until that object is
// replaced. Messages are immutable and every change makes a new object, so a
// value computed for an object stays true for it and needs no invalidation.
//
// The slot of a message is its local key, which never changes: a newer object
// of the same message (the next streamed delta, the finished reply) takes the
// slot over. The slot holds a copy of the message, so the object it was made
// for stays alive and cannot be mistaken for a later one. Each thread has its
// own memo; a memo that outgrows its bound starts over.

#include <QHash>
#include <QString>
#include <utility>

#include "models/chat_message.h"

namespace tavro {

/// Whether two messages are copies of one message object (not merely equal).
inline bool sameMessageObject(const ChatMessage& a, const ChatMessage& b) {
  // Copies share their fields, so the address of a field names the object.
  return &a.localKey() == &b.localKey();
}

template <typename V>
class MessageMemo {
 public:
  explicit MessageMemo(qsizetype bound = 20000) : bound_(bound) {}

  /// The value kept for this very object, or nothing.
  const V* find(const ChatMessage& message) const {
    const auto it = slots_.constFind(message.localKey());
    if (it == slots_.cend() || !sameMessageObject(it->message, message)) return nullptr;
    return &it->value;
  }

  const V& store(const ChatMessage& message, V value) {
    if (slots_.size() >= bound_ && !slots_.contains(message.localKey())) slots_.clear();
    Slot& slot = slots_[message.localKey()];
    slot.message = message;
    slot.value = std::move(value);
    return slot.value;
  }

  void clear() { slots_.clear(); }
  qsizetype size() const { return slots_.size(); }

 private:
  struct Slot {
    ChatMessage message;
    V value{};
  };
  QHash<QString, Slot> slots_;
  qsizetype bound_;
};

}  // namespace tavro
