#pragma once
// Whether the desktop asks for animations to be turned off. Qt 6.4 has no
// such setting, so this asks the desktop's settings portal (GNOME's
// "enable-animations", KDE's animation speed of 0) and follows its changes.
// QML singleton "MotionPreference".

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "util/settings_portal.h"

class QQmlEngine;
class QJSEngine;

namespace tavro {

class MotionPreference : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  /// True when animations should stand still.
  Q_PROPERTY(bool reduced READ reduced NOTIFY reducedChanged)

 public:
  // No default argument: the engine must take the instance from create().
  explicit MotionPreference(QObject* parent);

  /// The process-wide instance (made on first use).
  static MotionPreference* instance();
  static MotionPreference* create(QQmlEngine*, QJSEngine*);

  bool reduced() const { return override_.value_or(platform_); }
  /// For tests: a fixed answer, or nothing to follow the desktop again.
  void setOverride(std::optional<bool> reduced);

  /// The portal followed (on the session bus from the start; tests give their own).
  SettingsPortal& portal() { return portal_; }

  /// The rule on the portal's values: GNOME's switch off, or KDE's factor 0.
  static bool readsReduced(std::optional<bool> gnomeAnimations, std::optional<double> kdeFactor);

 signals:
  void reducedChanged();

 private:
  void settingChanged(const QString& group, const QString& key, const QVariant& value);
  void setPlatform(bool reduced);

  SettingsPortal portal_;

  bool platform_ = false;
  std::optional<bool> override_;
  std::optional<bool> gnome_;
  std::optional<double> kde_;
};

}  // namespace tavro
