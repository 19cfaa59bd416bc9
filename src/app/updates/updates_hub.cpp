/*
 * Gives QML and C++ callers one shared hub, made on first use as a child of the application
 * object.
 */
#include "updates/updates_hub.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

namespace tavro {

namespace {
QPointer<UpdatesHub> gUpdHub;
}  // namespace

UpdatesHub::UpdatesHub(QObject* parent) : QObject(parent) {}

UpdatesHub* UpdatesHub::instance() {
  if (!gUpdHub) gUpdHub = new UpdatesHub(QCoreApplication::instance());
  return gUpdHub;
}

UpdatesHub* UpdatesHub::create(QQmlEngine*, QJSEngine*) {
  UpdatesHub* hub = instance();
  // Without this the QML engine would own the singleton and delete it.
  QJSEngine::setObjectOwnership(hub, QJSEngine::CppOwnership);
  return hub;
}

}  // namespace tavro

#include "moc_updates_hub.cpp"
