/*
 * Counts the connections to manageRequested on one app-wide object and announces answeredChanged
 * only when that count leaves zero or returns to it.
 */
#include "automations/automations_route.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>
#include <QQmlEngine>

namespace tavro {

AutomationsRoute::AutomationsRoute(QObject* parent) : QObject(parent) {}

AutomationsRoute* AutomationsRoute::instance() {
  // The application object owns the route and deletes it; the QPointer then reads null instead of
  // dangling.
  static QPointer<AutomationsRoute> route;
  if (!route) route = new AutomationsRoute(QCoreApplication::instance());
  return route;
}

void AutomationsRoute::connectNotify(const QMetaMethod& signal) {
  if (signal != QMetaMethod::fromSignal(&AutomationsRoute::manageRequested)) return;
  if (++listeners_ == 1) emit answeredChanged();
}

void AutomationsRoute::disconnectNotify(const QMetaMethod& signal) {
  if (signal != QMetaMethod::fromSignal(&AutomationsRoute::manageRequested)) return;
  if (--listeners_ == 0) emit answeredChanged();
}

AutomationsRoute* AutomationsRoute::create(QQmlEngine*, QJSEngine*) {
  AutomationsRoute* route = instance();
  // Otherwise the QML engine would take ownership and could delete an object that C++ callers
  // share.
  QQmlEngine::setObjectOwnership(route, QQmlEngine::CppOwnership);
  return route;
}

}  // namespace tavro

#include "moc_automations_route.cpp"
