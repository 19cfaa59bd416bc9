#pragma once
// The guest home's own values: whether the guest is blocked now (the quota
// line and the ready-made questions give way), whether a question may be
// sent with one tap (through the reply session), and the line on what guest
// mode offers. GuestHome.qml binds to it.

#include <QtQml/qqmlregistration.h>

#include "guest/guest_view_controller.h"
#include "chat/conversation_list_controller.h"
#include "chat/guest_limits_controller.h"

namespace tavro {

class ReplySessionController;

class GuestHomeController : public GuestViewController {
  Q_OBJECT
  QML_ELEMENT
  Q_MOC_INCLUDE("chat/reply_session_controller.h")
  /// Sends the ready-made questions; they wait for its reply in progress.
  Q_PROPERTY(tavro::ReplySessionController* replies READ replies WRITE setReplies NOTIFY repliesChanged)
  /// A guest block applies now.
  Q_PROPERTY(bool blocked READ blocked NOTIFY homeChanged)
  /// The ready-made questions can be sent: not blocked, no reply in progress.
  Q_PROPERTY(bool questionsEnabled READ questionsEnabled NOTIFY homeChanged)
  /// "No account · 20 free messages every 3 hours, …".
  Q_PROPERTY(QString modeLine READ modeLine NOTIFY homeChanged)

 public:
  explicit GuestHomeController(QObject* parent = nullptr);

  ReplySessionController* replies() const { return replies_; }
  void setReplies(ReplySessionController* replies);
  bool blocked() const { return blocked_; }
  bool questionsEnabled() const { return questionsEnabled_; }
  QString modeLine() const { return modeLine_; }

  /// Sends a ready-made question as a new message; the composer's text stays.
  Q_INVOKABLE void ask(const QString& question);

 signals:
  void repliesChanged();
  void homeChanged();

 protected:
  void rebuild() override;

 private:
  QPointer<ReplySessionController> replies_;
  bool blocked_ = false;
  bool questionsEnabled_ = false;
  QString modeLine_;
};

}  // namespace tavro
