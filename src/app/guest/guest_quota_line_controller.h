#pragma once
// The guest's quota line under the composer: the free messages left and when
// they come back. Rebuilt every 15 s while shown; once the window's reset
// moment has passed, usage is refreshed once. GuestQuotaLine.qml binds to it.

#include <QtQml/qqmlregistration.h>

#include "guest/guest_view_controller.h"
#include "guest/guest_views.h"
#include "chat/conversation_list_controller.h"
#include "chat/guest_limits_controller.h"

namespace tavro {

class GuestQuotaLineController : public GuestViewController {
  Q_OBJECT
  QML_ELEMENT
  /// The line; empty when there is nothing to say (the line takes no space).
  Q_PROPERTY(QString text READ text NOTIFY lineChanged)
  /// Few messages left: the dot takes the warm colour.
  Q_PROPERTY(bool warm READ warm NOTIFY lineChanged)

 public:
  explicit GuestQuotaLineController(QObject* parent = nullptr);

  QString text() const { return view_.text; }
  bool warm() const { return view_.warm; }

 signals:
  void lineChanged();

 protected:
  void rebuild() override;
  std::optional<QDateTime> resetMoment() const override;

 private:
  GuestQuotaLineView view_;
};

}  // namespace tavro
