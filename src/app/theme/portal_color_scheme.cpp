#include "theme/portal_color_scheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTheme, "tavro.theme")

namespace tavro {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
}  // namespace

PortalColorScheme::PortalColorScheme(QObject* parent) : QObject(parent) {}

std::optional<bool> PortalColorScheme::fromValue(const QVariant& value) {
  QVariant inner = value;
  // Read (the first version of the interface) wraps the value once more.
  for (int i = 0; i < 4 && inner.metaType() == QMetaType::fromType<QDBusVariant>(); ++i)
    inner = qvariant_cast<QDBusVariant>(inner).variant();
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

bool PortalColorScheme::sessionBusKnown() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

void PortalColorScheme::watch(QDBusConnection bus) {
  if (!bus.isConnected()) return;
  bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
              SLOT(settingChanged(QString, QString, QDBusVariant)));
  read(bus, QStringLiteral("ReadOne"));
}

void PortalColorScheme::read(QDBusConnection bus, const QString& method) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
  call << kGroup << kKey;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, bus, method](QDBusPendingCallWatcher* done) {
    done->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *done;
    if (reply.isError()) {
      // Portals of the first version have Read only.
      if (method == QLatin1String("ReadOne") && reply.error().type() == QDBusError::UnknownMethod) {
        read(bus, QStringLiteral("Read"));
        return;
      }
      qCDebug(lcTheme) << "no colour scheme from the portal:" << reply.error().name();
      return;
    }
    if (!followed_) adopt(fromValue(QVariant::fromValue(reply.value())));
  });
}

void PortalColorScheme::settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
  if (group != kGroup || key != kKey) return;
  followed_ = true;
  adopt(fromValue(value.variant()));
}

void PortalColorScheme::adopt(std::optional<bool> dark) {
  if (dark == dark_) return;
  dark_ = dark;
  emit changed();
}

}  // namespace tavro
