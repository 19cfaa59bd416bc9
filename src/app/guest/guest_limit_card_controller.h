#pragma once
// The card that takes the composer's place while a guest is blocked: why,
// a countdown ring in the last hour, and when the free messages come back.
// The block is the one the chat state gave at its last notification; the
// countdown is rebuilt every 15 s while shown, and once the block's end has
// passed usage is refreshed once, which lifts the block. GuestLimitCard.qml
// binds to it.

#include <QtQml/qqmlregistration.h>

#include "chat/chat_notice.h"
#include "guest/guest_view_controller.h"
#include "guest/guest_views.h"
#include "chat/conversation_list_controller.h"
#include "chat/guest_limits_controller.h"

namespace tavro {

class GuestLimitCardController : public GuestViewController {
  Q_OBJECT
  QML_ELEMENT
  /// Why the guest is blocked.
  Q_PROPERTY(QString reason READ reason NOTIFY cardChanged)
  /// The countdown ring shows (an hour or less left), else the sparkle circle.
  Q_PROPERTY(bool ring READ ring NOTIFY cardChanged)
  /// The ring's share, 0 to 1.
  Q_PROPERTY(double progress READ progress NOTIFY cardChanged)
  /// The minutes left, in the ring's centre.
  Q_PROPERTY(QString ringLabel READ ringLabel NOTIFY cardChanged)
  /// When the free messages come back; empty when unknown.
  Q_PROPERTY(QString backLine READ backLine NOTIFY cardChanged)

 public:
  explicit GuestLimitCardController(QObject* parent = nullptr);

  QString reason() const { return view_.reason; }
  bool ring() const { return view_.ring; }
  double progress() const { return view_.progress; }
  QString ringLabel() const { return view_.ringLabel; }
  QString backLine() const { return view_.backLine; }

 signals:
  void cardChanged();

 protected:
  void follow() override;
  void rebuild() override;
  std::optional<QDateTime> resetMoment() const override;

 private:
  /// Kept when the block lapses by time, until the refreshed usage removes the card.
  std::optional<GuestBlock> block_;
  GuestLimitView view_;
};

}  // namespace tavro
