#include "automations/automations_route.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>

namespace tavro {

AutomationsRoute::AutomationsRoute(QObject* parent) : QObject(parent) {}

AutomationsRoute* AutomationsRoute::instance() {
  static QPointer<AutomationsRoute> route;
  if (!route) route = new AutomationsRoute(QCoreApplication::instance());
  return route;
}

AutomationsRoute* AutomationsRoute::create(QQmlEngine*, QJSEngine*) {
  AutomationsRoute* route = instance();
  QQmlEngine::setObjectOwnership(route, QQmlEngine::CppOwnership);
  return route;
}

}  // namespace tavro
