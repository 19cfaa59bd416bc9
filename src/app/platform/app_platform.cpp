#include "platform/app_platform.h"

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

AppPlatformScope::AppPlatformScope(QQuickItem* parent) : QQuickItem(parent), platform_(&AppPlatform::current()) {}

void AppPlatformScope::setPlatform(const AppPlatform& platform) {
  // By identity: the same object again changes nothing below.
  if (&platform == platform_) return;
  platform_ = &platform;
  emit platformChanged();
}

}  // namespace tavro
