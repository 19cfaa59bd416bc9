#pragma once
// The item that carries the platform's description to the views below it.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QQuickItem>

#include "platform/app_platform.h"

namespace tavro {

/// Carries one description to everything below it; placed once, outermost in
/// the root of the interface, with `AppPlatform::current()`.
class AppPlatformScope : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tavro::AppPlatform platform READ platform NOTIFY platformChanged)

 public:
  explicit AppPlatformScope(QQuickItem* parent = nullptr);

  const AppPlatform& platform() const { return *platform_; }
  /// Views below are told only when another description object is given.
  void setPlatform(const AppPlatform& platform);

 signals:
  void platformChanged();

 private:
  const AppPlatform* platform_;
};

}  // namespace tavro
