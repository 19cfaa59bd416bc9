#pragma once
// The guest home's own values: whether the guest is blocked now (the quota
// line and the ready-made questions give way), whether a question may be
// sent with one tap, and the line on what guest mode offers. GuestHome.qml
// binds to it.

#include <QtQml/qqmlregistration.h>

#include "guest/guest_view_controller.h"

namespace tavro {

class GuestHomeController : public GuestViewController {
  Q_OBJECT
  QML_ELEMENT
  /// A guest block applies now.
  Q_PROPERTY(bool blocked READ blocked NOTIFY homeChanged)
  /// The ready-made questions can be sent: not blocked, no reply in progress.
  Q_PROPERTY(bool questionsEnabled READ questionsEnabled NOTIFY homeChanged)
  /// "No account · 20 free messages every 3 hours, …".
  Q_PROPERTY(QString modeLine READ modeLine NOTIFY homeChanged)

 public:
  explicit GuestHomeController(QObject* parent = nullptr);

  bool blocked() const { return blocked_; }
  bool questionsEnabled() const { return questionsEnabled_; }
  QString modeLine() const { return modeLine_; }

  /// Sends a ready-made question as a new message; the composer's text stays.
  Q_INVOKABLE void ask(const QString& question);

 signals:
  void homeChanged();

 protected:
  void rebuild() override;

 private:
  bool blocked_ = false;
  bool questionsEnabled_ = false;
  QString modeLine_;
};

}  // namespace tavro
