#pragma once
// QML's way to the app-wide update controller.

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "updates/update_controller.h"

class QQmlEngine;
class QJSEngine;

namespace tavro {

/// QML's way to the app-wide controller: `Updates.controller`, none until
/// start-up made it.
class UpdatesHub : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Updates)
  QML_SINGLETON
  Q_PROPERTY(tavro::UpdateController* controller READ controller NOTIFY controllerChanged)

 public:
  // No default argument: the engine must take the instance from create().
  explicit UpdatesHub(QObject* parent);
  static UpdatesHub* instance();
  static UpdatesHub* create(QQmlEngine*, QJSEngine*);
  UpdateController* controller() const { return UpdateController::instance(); }

 signals:
  void controllerChanged();
};

}  // namespace tavro
