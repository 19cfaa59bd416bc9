#include "platform/app_platform_scope.h"

namespace tavro {

AppPlatformScope::AppPlatformScope(QQuickItem* parent) : QQuickItem(parent), platform_(&AppPlatform::current()) {}

void AppPlatformScope::setPlatform(const AppPlatform& platform) {
  // By identity: the same object again changes nothing below.
  if (&platform == platform_) return;
  platform_ = &platform;
  emit platformChanged();
}

}  // namespace tavro

#include "moc_app_platform_scope.cpp"
