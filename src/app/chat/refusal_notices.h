#pragma once
// The notice above the composer: a refusal of the service turned into its
// notice (the 429 scopes reaching the guest's limits and the usage), and the
// guest's once-per-block notice. Owned by the chat state, which shows it as
// `notice` and signals each change by its serial.

#include <QString>
#include <functional>
#include <optional>

#include "api/api_exception.h"
#include "chat/chat_notice.h"

namespace tavro {

class ConversationListController;
class GuestLimitsController;

class RefusalNotices {
 public:
  struct Inputs {
    std::function<bool()> guest;
    std::function<std::optional<QString>()> currentId;
  };
  RefusalNotices(Inputs inputs, ConversationListController& list, GuestLimitsController& limits)
      : in_(std::move(inputs)), list_(list), limits_(limits) {}

  const ChatNotice& notice() const { return notice_; }
  /// Grows with every change of the notice.
  quint64 serial() const { return serial_; }
  void set(ChatNotice notice);
  void clear() { set(ChatNotice()); }
  /// A refusal of the service as the notice (a 429 also reaches the limits).
  void showRefusal(const ApiException& error);
  /// The guest's block as a notice, once per block.
  void maybeGuestFull();
  /// The account changed: the next block shows its notice again.
  void forgetGuestFull() { guestFullShown_ = false; }

 private:
  void noteLimitRefusal(const ApiException& error);

  Inputs in_;
  ConversationListController& list_;
  GuestLimitsController& limits_;
  ChatNotice notice_;
  quint64 serial_ = 0;
  bool guestFullShown_ = false;
};

}  // namespace tavro
