#pragma once
// The common ground of the guest views' controllers: the guest's limits
// they follow (and the conversation list their ticker refreshes), whether their view is shown (which runs their ticker), and a
// rebuild after every change of the guest's limits or of the reply in
// progress, every tick and every switch of the interface language.

#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <optional>

#include "guest/guest_ticker.h"
#include "chat/conversation_list_controller.h"
#include "chat/guest_limits_controller.h"

namespace tavro {


class GuestViewController : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_MOC_INCLUDE("chat/conversation_list_controller.h")
  Q_MOC_INCLUDE("chat/guest_limits_controller.h")
  /// The guest's limits shown.
  Q_PROPERTY(tavro::GuestLimitsController* guestLimits READ guestLimits WRITE setGuestLimits NOTIFY
                 guestLimitsChanged)
  /// The conversation list, whose usage the ticker refreshes when a reset comes.
  Q_PROPERTY(tavro::ConversationListController* conversations READ conversations WRITE setConversations NOTIFY
                 conversationsChanged)
  /// The view is on screen: its ticker runs.
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

 public:
  explicit GuestViewController(QObject* parent = nullptr);

  GuestLimitsController* guestLimits() const { return guestLimits_; }
  void setGuestLimits(GuestLimitsController* guestLimits);
  ConversationListController* conversations() const { return conversations_; }
  void setConversations(ConversationListController* conversations);
  bool shown() const { return ticker_.shown(); }
  void setShown(bool shown);
  GuestTicker& ticker() { return ticker_; }
  /// Ticks once, as the timer does.
  void tick() { ticker_.tick(); }

 signals:
  void guestLimitsChanged();
  void conversationsChanged();
  void shownChanged();

 protected:
  /// Recomputes what the view shows from the limits at this moment.
  virtual void rebuild() = 0;
  /// The state changed (not a mere tick): controllers that keep a value
  /// decided at a notification take it again here.
  virtual void follow() {}
  /// The reset moment the view shows, for its ticker.
  virtual std::optional<QDateTime> resetMoment() const { return std::nullopt; }
  /// Rebuilds and hands the ticker the moment now shown.
  void update();
  /// `follow` then `update`: what a change of the followed state does.
  void followed();

 private:
  QPointer<GuestLimitsController> guestLimits_;
  QPointer<ConversationListController> conversations_;
  GuestTicker ticker_;
};

}  // namespace tavro
