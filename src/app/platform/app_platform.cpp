/*
 * Finds an item's platform description by walking up from the item itself to the nearest scope;
 * without a scope, or for a null item, the shared desktop one applies.
 */
#include "platform/app_platform.h"

#include "platform/app_platform_scope.h"

namespace tavro {

const AppPlatform& AppPlatform::current() {
  static const AppPlatform desktop{PlatformKind::desktop};
  return desktop;
}

const AppPlatform& AppPlatform::of(const QQuickItem* item) {
  for (const QQuickItem* at = item; at; at = at->parentItem())
    if (const auto* scope = qobject_cast<const AppPlatformScope*>(at)) return scope->platform();
  return current();
}

}  // namespace tavro

#include "moc_app_platform.cpp"
