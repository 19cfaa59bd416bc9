#pragma once
// The description of the platform the program runs on, made once and never
// changed. Views read the description from the nearest `AppPlatformScope`
// above them; controllers made at start-up get it as an argument.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QQuickItem>

#include "device/platform_kind.h"

namespace tavro {

/// The kind alone: nothing else differs between platforms here.
struct AppPlatform {
  Q_GADGET
  /// The kind as `PlatformKind`'s value (desktop 0, mobile 1, web 2).
  Q_PROPERTY(int kind READ kindValue CONSTANT)

 public:
  PlatformKind kind = PlatformKind::desktop;

  int kindValue() const { return int(kind); }
  bool operator==(const AppPlatform&) const = default;

  /// The one description of this build: a desktop.
  static const AppPlatform& current();
  /// The description of the nearest scope above `item`; `current()` when
  /// there is none.
  static const AppPlatform& of(const QQuickItem* item);
};

}  // namespace tavro
