/*
 * Passes requests to open or close the settings window on as signals, and holds the shown flag
 * that is reported back through setShown. C++ and QML share one instance, made on first use.
 */
#include "services/settings_route.h"

#include <QQmlEngine>

namespace tavro {

namespace {
SettingsRoute* g_route = nullptr;
}

SettingsRoute::SettingsRoute(QObject* parent) : QObject(parent) {}

SettingsRoute* SettingsRoute::instance() {
  if (!g_route) g_route = new SettingsRoute(nullptr);
  return g_route;
}

SettingsRoute* SettingsRoute::create(QQmlEngine*, QJSEngine*) {
  SettingsRoute* route = instance();
  // The instance has no parent, so without this the QML engine could delete it and leave g_route
  // dangling.
  QQmlEngine::setObjectOwnership(route, QQmlEngine::CppOwnership);
  return route;
}

void SettingsRoute::setShown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  emit shownChanged();
}

void SettingsRoute::open(QQuickItem* over, const QString& key) { emit openRequested(over, key); }

void SettingsRoute::close() { emit closeRequested(); }

}  // namespace tavro

#include "moc_settings_route.cpp"
