#pragma once
// The time picker's wheels in the interface language's clock: 24 hours, or
// 12 hours and a day period (AM, PM) where the language writes its times
// so, as the picker row beside them does. Converts between a time of day
// and the wheels' positions.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QStringList>

namespace tavro {

/// How a language writes an hour and a minute ("jm" in CLDR).
struct ClockForm {
  /// 12 hours and a day period.
  bool twelveHour = false;
  /// The hour wheel's labels from its top: "00"…"23", "0"…"23", or "12", "1"…"11".
  QStringList hours;
  /// Morning, then afternoon; empty on a 24-hour clock.
  QStringList periods;
  /// The day period stands left of the hours as the language shows a time.
  bool periodOnLeft = false;
};

/// The clock of a language ("en", "ar", …).
ClockForm clockForm(const QString& localeName);

class ClockWheels : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The interface language counts 12 hours and a day period.
  Q_PROPERTY(bool twelveHour READ twelveHour NOTIFY formChanged)
  /// The hour wheel's labels, from its top.
  Q_PROPERTY(QStringList hourLabels READ hourLabels NOTIFY formChanged)
  /// The minute wheel's labels, "00"…"59".
  Q_PROPERTY(QStringList minuteLabels READ minuteLabels CONSTANT)
  /// The day-period wheel's labels; empty on a 24-hour clock.
  Q_PROPERTY(QStringList periodLabels READ periodLabels NOTIFY formChanged)
  /// The day-period wheel stands left of the hours.
  Q_PROPERTY(bool periodOnLeft READ periodOnLeft NOTIFY formChanged)

 public:
  /// Follows the interface language.
  explicit ClockWheels(QObject* parent = nullptr);

  bool twelveHour() const { return form_.twelveHour; }
  QStringList hourLabels() const { return form_.hours; }
  QStringList minuteLabels() const;
  QStringList periodLabels() const { return form_.periods; }
  bool periodOnLeft() const { return form_.periodOnLeft; }

  /// The hour wheel's position of an hour of the day (0–23).
  Q_INVOKABLE int hourIndex(int hour) const;
  /// The day-period wheel's position of an hour of the day: 0 before noon, 1 after.
  Q_INVOKABLE int periodIndex(int hour) const;
  /// The hour of the day (0–23) the wheels stand at.
  Q_INVOKABLE int hourAt(int hourIndex, int periodIndex) const;

  /// Uses that language's clock (tests; the language's own changes follow it too).
  void setLocaleName(const QString& localeName);

 signals:
  void formChanged();

 private:
  ClockForm form_;
};

}  // namespace tavro
