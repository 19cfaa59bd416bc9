#include "util/motion_preference.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QJSEngine>
#include <QPointer>

namespace tavro {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGnomeGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeKey = QStringLiteral("enable-animations");
const QString kKdeGroup = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kKdeKey = QStringLiteral("AnimationDurationFactor");

QPointer<MotionPreference> gMotion;

// The portal wraps values in variants, sometimes twice.
QVariant unwrap(QVariant value) {
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
    value = value.value<QDBusVariant>().variant();
  }
  return value;
}

}  // namespace

MotionPreference::MotionPreference(QObject* parent) : QObject(parent) {
  if (!gMotion) gMotion = this;
  // Only a running session bus: no bus is started on our behalf.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") &&
      (runtime.isEmpty() || !QFileInfo::exists(runtime + QStringLiteral("/bus")))) {
    return;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
              SLOT(settingChanged(QString, QString, QVariant)));
  readPortal();
}

MotionPreference* MotionPreference::instance() {
  if (!gMotion) gMotion = new MotionPreference(qApp);
  return gMotion;
}

MotionPreference* MotionPreference::create(QQmlEngine*, QJSEngine*) {
  MotionPreference* preference = instance();
  QJSEngine::setObjectOwnership(preference, QJSEngine::CppOwnership);
  return preference;
}

bool MotionPreference::readsReduced(std::optional<bool> gnomeAnimations, std::optional<double> kdeFactor) {
  return (gnomeAnimations && !*gnomeAnimations) || (kdeFactor && *kdeFactor <= 0);
}

void MotionPreference::setOverride(std::optional<bool> reduced) {
  const bool before = this->reduced();
  override_ = reduced;
  if (before != this->reduced()) emit reducedChanged();
}

void MotionPreference::setPlatform(bool reduced) {
  const bool before = this->reduced();
  platform_ = reduced;
  if (before != this->reduced()) emit reducedChanged();
}

void MotionPreference::readPortal() {
  // Asked without waiting: a desktop without the portal leaves animations on.
  for (const auto& [group, key] : {std::pair{kGnomeGroup, kGnomeKey}, std::pair{kKdeGroup, kKdeKey}}) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << group << key;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, group, key](QDBusPendingCallWatcher* w) {
      const QDBusPendingReply<QDBusVariant> reply = *w;
      if (!reply.isError()) settingChanged(group, key, reply.value().variant());
      w->deleteLater();
    });
  }
}

void MotionPreference::settingChanged(const QString& group, const QString& key, const QVariant& value) {
  const QVariant v = unwrap(value);
  if (group == kGnomeGroup && key == kGnomeKey) {
    gnome_ = v.toBool();
  } else if (group == kKdeGroup && key == kKdeKey) {
    bool ok = false;
    const double factor = v.toDouble(&ok);
    if (ok) kde_ = factor;
  } else {
    return;
  }
  setPlatform(readsReduced(gnome_, kde_));
}

}  // namespace tavro
