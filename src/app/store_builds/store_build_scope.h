#pragma once
// Where the store-build screens start: makes the one StoreBuildController
// for the signed-in session, starts its load, and disposes it when the
// scope goes. The screens pushed above only borrow it.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>

#include "services/session_controller.h"
#include "store_builds/store_build_controller.h"

namespace tavro {

class StoreBuildScope : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The session whose client and account the controller uses; set once.
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY controllerChanged)
  /// Made when the session is set; null before.
  Q_PROPERTY(tavro::StoreBuildController* controller READ controller NOTIFY controllerChanged)

 public:
  explicit StoreBuildScope(QObject* parent = nullptr) : QObject(parent) {}
  ~StoreBuildScope() override;

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  StoreBuildController* controller() const { return controller_; }

 signals:
  void controllerChanged();
  /// The session left signedIn: the pages close.
  void sessionEnded();

 private:
  QPointer<SessionController> session_;
  QPointer<StoreBuildController> controller_;
};

}  // namespace tavro
