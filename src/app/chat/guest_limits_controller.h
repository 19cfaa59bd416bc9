#pragma once
// The guest's limits of one chat state: what blocks a guest now, the
// questions left in the usage window, the conversations that are full, the
// tiers allowed and the limits of a message and a conversation. It reads the
// account, the usage and the open conversation through inputs the chat state
// sets, and keeps what only refusals tell: the block of the guest's network
// address and the conversations the service called full.
//
// `sync` emits the signals of the values that changed since the last one;
// the chat state calls it after its own changes and on every usage change.
// The rules are in chat/guest_limits.h.

#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "chat/chat_notice.h"
#include "models/usage.h"
#include "models/user.h"

namespace tavro {

class GuestLimitsController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by the chat state")
  /// Why a guest may not write now (`active` false when nothing blocks).
  Q_PROPERTY(tavro::GuestBlock guestBlock READ currentBlock NOTIFY blockChanged)
  /// Questions a guest has left in the usage window; -1 when unknown or not a guest.
  Q_PROPERTY(int questionsLeft READ questionsLeftValue NOTIFY questionsLeftChanged)
  /// The open conversation is full for a guest.
  Q_PROPERTY(bool conversationFull READ conversationFull NOTIFY conversationFullChanged)
  /// The longest question that may be sent (the usage limit, else 4000).
  Q_PROPERTY(qint64 messageCharacterLimit READ messageCharacterLimit NOTIFY limitsChanged)
  /// The messages a conversation may hold (the usage limit, else 60).
  Q_PROPERTY(qint64 conversationLimit READ conversationLimit NOTIFY limitsChanged)

 public:
  /// What the limits are worked out from, read when needed.
  struct Inputs {
    std::function<bool()> guest;
    std::function<const std::optional<Usage>&()> usage;
    /// The open conversation's id; nothing for the draft.
    std::function<std::optional<QString>()> currentId;
    /// The number of cached messages of a conversation.
    std::function<qsizetype(const QString&)> messageCount;
  };

  /// The inputs are first read at the first `sync`: their owner may still be under construction.
  explicit GuestLimitsController(Inputs inputs, QObject* parent = nullptr);

  bool guest() const { return inputs_.guest(); }
  const std::optional<Usage>& usage() const { return inputs_.usage(); }

  /// What blocks a guest at `now` (default: the current time).
  std::optional<GuestBlock> guestBlock(std::optional<QDateTime> now = std::nullopt) const;
  GuestBlock currentBlock() const { return guestBlock().value_or(GuestBlock()); }
  std::optional<qint64> questionsLeft() const;
  int questionsLeftValue() const { return int(questionsLeft().value_or(-1)); }
  bool conversationFull() const;
  bool isTierAllowed(TavroTier tier) const;
  qint64 messageCharacterLimit() const;
  qint64 conversationLimit() const;

  bool ipBlocked() const { return ipBlocked_; }
  const std::optional<QDateTime>& ipResetsAt() const { return ipResetsAt_; }
  const QSet<QString>& fullConversations() const { return fullConversations_; }
  /// The service refused the guest's network address until `resetsAt`.
  void blockIp(std::optional<QDateTime> resetsAt);
  /// The service called this conversation full.
  void markFull(const QString& conversationId);
  /// Forgets what refusals told (the account changed).
  void reset();

  /// Emits the signals of the values changed since the last call.
  void sync();

 signals:
  void blockChanged();
  void questionsLeftChanged();
  void conversationFullChanged();
  void limitsChanged();
  /// The tiers allowed changed.
  void tiersChanged();
  /// Once after any of the values above changed, for C++ views that follow them all.
  void changed();

 private:
  struct Shown {
    GuestBlock block;
    int questionsLeft = -1;
    bool conversationFull = false;
    qint64 characterLimit = 0;
    qint64 conversationLimit = 0;
    int tiersAllowed = 0;
    /// What a view that reads the usage as a whole sees.
    std::optional<Usage> usage;
    bool guest = false;
  };
  Shown shownNow() const;

  Inputs inputs_;
  bool ipBlocked_ = false;
  std::optional<QDateTime> ipResetsAt_;
  QSet<QString> fullConversations_;
  Shown shown_;
};

}  // namespace tavro
