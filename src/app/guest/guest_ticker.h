#pragma once
// The guest views' ticker: while its view is shown it ticks every 15 s, so
// that minutes left and the countdown advance, and at the first tick at or
// after the reset moment the view shows it asks the conversation list for
// fresh usage, once per moment however many ticks follow.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <memory>
#include <optional>

#include "util/clock.h"
#include "chat/conversation_list_controller.h"

namespace tavro {


class GuestTicker : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kPeriod{15000};

  explicit GuestTicker(QObject* parent = nullptr);
  ~GuestTicker() override;

  void setConversations(ConversationListController* conversations) { conversations_ = conversations; }
  /// The reset moment the view shows, or nothing.
  void setResetsAt(std::optional<QDateTime> resetsAt) { resetsAt_ = std::move(resetsAt); }
  /// The first showing starts the timer; hiding stops it and ticks are ignored.
  void setShown(bool shown);
  bool shown() const { return shown_; }
  const std::optional<QDateTime>& refreshedFor() const { return refreshedFor_; }

  /// What each period does.
  void tick();

 signals:
  /// The view rebuilds: relative times advance.
  void ticked();

 private:
  QPointer<ConversationListController> conversations_;
  std::optional<QDateTime> resetsAt_;
  std::optional<QDateTime> refreshedFor_;
  std::unique_ptr<Timer> timer_;
  bool shown_ = false;
};

}  // namespace tavro
