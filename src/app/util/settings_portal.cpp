/*
 * Asks the portal for each setting without blocking and listens for its change signal; answers and
 * changes both leave through `settingChanged`, unwrapped. `watch` subscribes and then starts the
 * reads, whose replies arrive later through the event loop. The two paths share `followed_`, which
 * lets a change win over a read that was still under way.
 */
#include "util/settings_portal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcPortal, "tavro.portal")

namespace tavro {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
constexpr int kReadTimeoutMs = 2000;

QString idOf(const QString& group, const QString& key) { return group + QLatin1Char('/') + key; }
}  // namespace

SettingsPortal::SettingsPortal(QList<Setting> settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {}

bool SettingsPortal::sessionBusKnown() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

void SettingsPortal::watchSessionBus() {
  if (sessionBusKnown()) watch(QDBusConnection::sessionBus());
}

// Peels one layer per round, at most four, so the loop is bounded whatever the nesting. A ReadOne
// answer takes one round, a Read answer two; a value that is not wrapped comes back as it is.
QVariant SettingsPortal::unwrap(QVariant value) {
  for (int i = 0; i < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++i)
    value = qvariant_cast<QDBusVariant>(value).variant();
  return value;
}

void SettingsPortal::watch(QDBusConnection bus) {
  if (!bus.isConnected()) return;
  // Subscribed before the reads go out, so that a change made while they are under way is not
  // missed.
  bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
              SLOT(announced(QString, QString, QDBusVariant)));
  for (const Setting& setting : settings_) read(bus, setting, true);
}

void SettingsPortal::read(QDBusConnection bus, const Setting& setting, bool readOne) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, readOne ? QStringLiteral("ReadOne") : QStringLiteral("Read"));
  call << setting.group << setting.key;
  // Owned by this object, so a reply that comes after its destruction calls nothing.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kReadTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, bus, setting, readOne](QDBusPendingCallWatcher* done) {
    done->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *done;
    if (reply.isError()) {
      // Portals of the first version have Read only.
      if (readOne && reply.error().type() == QDBusError::UnknownMethod) {
        // The second try passes false, so an unknown method there ends in the log line instead of
        // another round.
        read(bus, setting, false);
        return;
      }
      qCDebug(lcPortal) << "no" << setting.key << "from the portal:" << reply.error().name();
      return;
    }
    // If a change to 1 was announced while the read was pending, a late answer of 0 would
    // otherwise put the old value back.
    if (followed_.contains(idOf(setting.group, setting.key))) return;
    emit settingChanged(setting.group, setting.key, unwrap(QVariant::fromValue(reply.value())));
  });
}

bool SettingsPortal::asked(const QString& group, const QString& key) const {
  return std::any_of(settings_.begin(), settings_.end(),
                     [&](const Setting& s) { return s.group == group && s.key == key; });
}

void SettingsPortal::announced(const QString& group, const QString& key, const QDBusVariant& value) {
  // The subscription names no group or key, so the signal also comes for settings nobody asked
  // for.
  if (!asked(group, key)) return;
  followed_.insert(idOf(group, key));
  emit settingChanged(group, key, unwrap(value.variant()));
}

}  // namespace tavro

#include "moc_settings_portal.cpp"
