/*
 * Turns two desktop settings into one "reduced" answer. Portal values arrive in settingChanged,
 * which remembers them per desktop and recomputes the platform answer; an override, while set,
 * hides that answer. Listeners are notified only when the visible result changes.
 */
#include "util/motion_preference.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

namespace tavro {

namespace {

const QString kGnomeGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeKey = QStringLiteral("enable-animations");
const QString kKdeGroup = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kKdeKey = QStringLiteral("AnimationDurationFactor");

QPointer<MotionPreference> gMotion;

}  // namespace

MotionPreference::MotionPreference(QObject* parent)
    : QObject(parent), portal_({{kGnomeGroup, kGnomeKey}, {kKdeGroup, kKdeKey}}) {
  // The first instance made becomes the shared one, even when it was constructed directly and not
  // through instance().
  if (!gMotion) gMotion = this;
  // Connected before the watch begins, so that no value reported from then on is missed.
  connect(&portal_, &SettingsPortal::settingChanged, this, &MotionPreference::settingChanged);
  portal_.watchSessionBus();
}

MotionPreference* MotionPreference::instance() {
  if (!gMotion) gMotion = new MotionPreference(QCoreApplication::instance());
  return gMotion;
}

MotionPreference* MotionPreference::create(QQmlEngine*, QJSEngine*) {
  MotionPreference* preference = instance();
  QJSEngine::setObjectOwnership(preference, QJSEngine::CppOwnership);
  return preference;
}

bool MotionPreference::readsReduced(std::optional<bool> gnomeAnimations, std::optional<double> kdeFactor) {
  // A value not yet received counts as no request for less motion; either desktop's setting is
  // enough by itself.
  return (gnomeAnimations && !*gnomeAnimations) || (kdeFactor && *kdeFactor <= 0);
}

void MotionPreference::setOverride(std::optional<bool> reduced) {
  const bool before = this->reduced();
  override_ = reduced;
  // Compares the effective value: forcing true while the platform already says true emits nothing.
  if (before != this->reduced()) emit reducedChanged();
}

void MotionPreference::setPlatform(bool reduced) {
  const bool before = this->reduced();
  platform_ = reduced;
  if (before != this->reduced()) emit reducedChanged();
}

void MotionPreference::settingChanged(const QString& group, const QString& key, const QVariant& value) {
  if (group == kGnomeGroup && key == kGnomeKey) {
    gnome_ = value.toBool();
  } else if (group == kKdeGroup && key == kKdeKey) {
    bool ok = false;
    const double factor = value.toDouble(&ok);
    // A value that is not a number leaves the last known factor in place.
    if (ok) kde_ = factor;
  } else {
    return;
  }
  setPlatform(readsReduced(gnome_, kde_));
}

}  // namespace tavro

#include "moc_motion_preference.cpp"
