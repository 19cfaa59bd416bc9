/*
 * Turns the desktop's colour-scheme number into dark, light or unknown and keeps the latest
 * answer. SettingsPortal delivers the values, fromValue decodes them, and adopt stores the result
 * and emits changed() only when the answer differs.
 */
#include "theme/portal_color_scheme.h"

namespace tavro {

PortalColorScheme::PortalColorScheme(QObject* parent)
    : QObject(parent), portal_({{QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")}}) {
  // Only the one setting is asked for: every value that comes is its own.
  connect(&portal_, &SettingsPortal::settingChanged, this,
          [this](const QString&, const QString&, const QVariant& value) { adopt(fromValue(value)); });
}

std::optional<bool> PortalColorScheme::fromValue(const QVariant& value) {
  const QVariant inner = SettingsPortal::unwrap(value);
  // Only whole-number types count: a string "1" would convert as well, but is read as no
  // preference.
  switch (inner.metaType().id()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Short:
    case QMetaType::ULongLong:
    case QMetaType::LongLong:
      break;
    default:
      return std::nullopt;
  }
  const qlonglong scheme = inner.toLongLong();
  if (scheme == 1) return true;
  if (scheme == 2) return false;
  return std::nullopt;
}

void PortalColorScheme::adopt(std::optional<bool> dark) {
  if (dark == dark_) return;
  // Stored before the signal, so a slot that calls prefersDark() reads the new answer.
  dark_ = dark;
  emit changed();
}

}  // namespace tavro

#include "moc_portal_color_scheme.cpp"
