/*
 * Gives update failures a readable what() text, built from a code and an optional detail.
 */
#include "updates/desktop_updates.h"

namespace tavro {

DesktopUpdateException::DesktopUpdateException(QString code, QString detail)
    : std::runtime_error(std::string()), code_(std::move(code)), detail_(std::move(detail)) {
  // The base is built before code_ and detail_ exist, so it starts empty and gets its text here,
  // once toString() can read them.
  static_cast<std::runtime_error&>(*this) = std::runtime_error(toString().toStdString());
}

QString DesktopUpdateException::toString() const {
  if (detail_.isEmpty()) return QStringLiteral("DesktopUpdateException(") + code_ + u')';
  return QStringLiteral("DesktopUpdateException(") + code_ + QStringLiteral(": ") + detail_ + u')';
}

DesktopUpdateUnsupported::DesktopUpdateUnsupported()
    : std::runtime_error("Mise à jour de l'ordinateur non prise en charge.") {}

}  // namespace tavro

#include "moc_desktop_updates.cpp"
