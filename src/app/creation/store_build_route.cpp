/*
 * Decides when the store-build button appears and carries its request to whoever opens the hub.
 * openForCreation() stores the creation's details and emits a signal; the receiver collects them
 * with takeCreation(). C++ and QML share one instance, so the stored details are common to both.
 */
#include "creation/store_build_route.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <utility>

namespace tavro {

namespace storebuild {

bool creationBuildable(bool writing, const QString& messageId, const QString& stack) {
  if (writing || messageId.isEmpty()) return false;
  // The match is exact and case-sensitive; another stack, or an empty one, is not buildable.
  return stack == QLatin1String("web") || stack == QLatin1String("react") || stack == QLatin1String("flutter");
}

bool entryShown(EntrySize size, bool inAppBar) {
  if (inAppBar) return size != EntrySize::icon;
  return size == EntrySize::regular;
}

bool entryLabelled(EntrySize size, bool inAppBar) { return inAppBar && size == EntrySize::regular; }

}  // namespace storebuild

StoreBuildRoute::StoreBuildRoute(QObject* parent) : QObject(parent) {}

StoreBuildRoute* StoreBuildRoute::instance() {
  static QPointer<StoreBuildRoute> route;
  // The application owns the route and deletes it as a child; the QPointer then turns null, so no
  // dangling pointer is returned.
  if (!route) route = new StoreBuildRoute(QCoreApplication::instance());
  return route;
}

StoreBuildRoute* StoreBuildRoute::create(QQmlEngine*, QJSEngine*) {
  StoreBuildRoute* route = instance();
  // Keeps the QML engine from deleting an object that C++ callers share.
  QQmlEngine::setObjectOwnership(route, QQmlEngine::CppOwnership);
  return route;
}

void StoreBuildRoute::openForCreation(const QString& messageId, const QString& title, const QString& stack,
                                      const QString& conversationId) {
  if (!storebuild::creationBuildable(false, messageId, stack)) return;
  // Stored before the signal, so a directly connected slot can already call takeCreation(). A
  // refused request leaves the earlier value untouched.
  pending_ = {{QStringLiteral("messageId"), messageId},
              {QStringLiteral("title"), title},
              {QStringLiteral("conversationId"), conversationId}};
  emit creationOpened(messageId, title, conversationId);
}

QVariantMap StoreBuildRoute::takeCreation() { return std::exchange(pending_, {}); }

}  // namespace tavro

#include "moc_store_build_route.cpp"
