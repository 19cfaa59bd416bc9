/*
 * Builds the sign-in name from a platform label fixed at compile time and the host name read from
 * the system; deviceNameFor gets both as arguments, so its result depends on nothing else.
 */
#include "util/device_name.h"

#include <QSysInfo>

namespace tavro {

namespace {

constexpr qsizetype kMaxDeviceNameLength = 120;

QString platformLabel() {
#if defined(Q_OS_WIN)
  return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
  return QStringLiteral("macOS");
#else
  return QStringLiteral("Linux");
#endif
}

}  // namespace

QString deviceNameFor(const QString& platformLabel, const QString& hostName) {
  QString name = QStringLiteral("Tavro ") + platformLabel;
  // The dot keeps names such as "localhost.localdomain" out but lets "localhost2" through.
  const bool local = hostName == QLatin1String("localhost") || hostName.startsWith(QLatin1String("localhost."));
  if (!hostName.isEmpty() && !local) name += QStringLiteral(" (") + hostName + QLatin1Char(')');
  return name.left(kMaxDeviceNameLength);
}

QString deviceName() { return deviceNameFor(platformLabel(), QSysInfo::machineHostName()); }

}  // namespace tavro
