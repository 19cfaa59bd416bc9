#pragma once
// The desktop's settings portal ("org.freedesktop.portal.Settings") over
// D-Bus: reads the settings asked for once, then follows its change signal.
// Qt 6.4 reads none of them. A desktop without the portal sends nothing.

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

class QDBusVariant;

namespace tavro {

class SettingsPortal : public QObject {
  Q_OBJECT

 public:
  struct Setting {
    QString group;
    QString key;
  };

  explicit SettingsPortal(QList<Setting> settings, QObject* parent = nullptr);

  /// Reads and follows the settings on this bus; one not connected sends nothing.
  void watch(QDBusConnection bus);
  /// The session bus, where this session has one: its address is set, or the
  /// user bus exists. Connecting without one would launch a bus on X11.
  void watchSessionBus();
  static bool sessionBusKnown();

  /// A value without the variants the portal wraps it in (Read wraps twice).
  static QVariant unwrap(QVariant value);

 signals:
  /// A setting asked for, its value unwrapped: the first answer, then each change.
  void settingChanged(const QString& group, const QString& key, const QVariant& value);

 private slots:
  void announced(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  void read(QDBusConnection bus, const Setting& setting, bool readOne);
  bool asked(const QString& group, const QString& key) const;

  QList<Setting> settings_;
  QSet<QString> followed_;  // group/key whose change came: a late first answer is stale
};

}  // namespace tavro
