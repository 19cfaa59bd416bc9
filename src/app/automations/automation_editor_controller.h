#pragma once
// The task editor: the kind, the instruction, an optional title, the
// schedule and the e-mail notice of a new or an existing automation; saving
// sends it and hands the saved automation back (`saved`).

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>

#include "api/api_client.h"
#include "models/automations.h"

namespace tavro {

class AutomationEditorController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// An existing automation is edited; the values below are set once from it.
  Q_PROPERTY(bool editing READ editing NOTIFY setupChanged)
  Q_PROPERTY(QString initialTitle READ initialTitle NOTIFY setupChanged)
  Q_PROPERTY(QString initialPrompt READ initialPrompt NOTIFY setupChanged)
  Q_PROPERTY(bool reminder READ reminder WRITE setReminder NOTIFY scheduleChanged)
  Q_PROPERTY(bool email READ email WRITE setEmail NOTIFY scheduleChanged)
  /// "once", "daily", "weekly" or "monthly".
  Q_PROPERTY(QString frequency READ frequency WRITE setFrequency NOTIFY scheduleChanged)
  Q_PROPERTY(int hour READ hour NOTIFY scheduleChanged)
  Q_PROPERTY(int minute READ minute NOTIFY scheduleChanged)
  /// The chosen weekdays, 1 Monday … 7 Sunday, ascending.
  Q_PROPERTY(QVariantList weekdays READ weekdayList NOTIFY scheduleChanged)
  /// Kept as read; the drop-down shows it between 1 and 31.
  Q_PROPERTY(int monthDay READ monthDay WRITE setMonthDay NOTIFY scheduleChanged)
  Q_PROPERTY(int shownMonthDay READ shownMonthDay NOTIFY scheduleChanged)
  Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY scheduleChanged)
  /// The date and the time as the picker rows show them.
  Q_PROPERTY(QString dateText READ dateText NOTIFY scheduleChanged)
  Q_PROPERTY(QString timeText READ timeText NOTIFY scheduleChanged)
  /// The weekdays' short names, Monday first.
  Q_PROPERTY(QStringList weekdayNames READ weekdayNames NOTIFY setupChanged)
  /// "Times in your time zone: …".
  Q_PROPERTY(QString timezoneNote READ timezoneNote NOTIFY setupChanged)
  /// The date picker's bounds and where it opens.
  Q_PROPERTY(QDate firstDate READ firstDate NOTIFY scheduleChanged)
  Q_PROPERTY(QDate lastDate READ lastDate NOTIFY scheduleChanged)
  Q_PROPERTY(QDate pickerStart READ pickerStart NOTIFY scheduleChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
  /// The refusal shown above the bottom save button, empty for none.
  Q_PROPERTY(QString error READ error NOTIFY errorChanged)
  /// "Choose at least one day." under the days, until one is chosen; empty for none.
  Q_PROPERTY(QString weekdaysError READ weekdaysError NOTIFY errorChanged)

 public:
  /// The last day the date picker offers, counted from today.
  static constexpr int kDateRangeDays = 1830;
  static constexpr int kPromptCap = 4000;
  static constexpr int kTitleCap = 80;

  explicit AutomationEditorController(QObject* parent = nullptr);

  /// The client that saves, the automation to edit (none: a new
  /// one) and the account's time zone.
  void setup(ApiClient* api, std::optional<Automation> automation, std::optional<QString> timezone);

  bool editing() const { return automation_.has_value(); }
  QString initialTitle() const { return automation_ ? automation_->title() : QString(); }
  QString initialPrompt() const { return automation_ ? automation_->prompt() : QString(); }
  bool reminder() const { return reminder_; }
  void setReminder(bool on);
  bool email() const { return email_; }
  void setEmail(bool on);
  QString frequency() const { return frequency_; }
  void setFrequency(const QString& frequency);
  int hour() const { return hour_; }
  int minute() const { return minute_; }
  Q_INVOKABLE void setTime(int hour, int minute);
  const QList<int>& weekdays() const { return weekdays_; }
  QVariantList weekdayList() const;
  Q_INVOKABLE void toggleWeekday(int day);
  int monthDay() const { return monthDay_; }
  void setMonthDay(int day);
  int shownMonthDay() const { return std::clamp(monthDay_, 1, 31); }
  QDate date() const { return date_; }
  void setDate(const QDate& date);
  QString dateText() const;
  QString timeText() const;
  QStringList weekdayNames() const;
  QString timezoneNote() const;
  QDate firstDate() const;
  QDate lastDate() const { return firstDate().addDays(kDateRangeDays); }
  QDate pickerStart() const { return date_ < firstDate() ? firstDate() : date_; }
  /// Whether the date picker offers that day.
  Q_INVOKABLE bool selectable(const QDate& day) const { return day >= firstDate() && day <= lastDate(); }
  bool saving() const { return saving_; }
  QString error() const { return error_; }
  QString weekdaysError() const { return weekdaysError_; }

  /// The schedule as it would be sent.
  AutomationSchedule schedule() const;
  /// The saved automation, once `saved` was emitted.
  const std::optional<Automation>& result() const { return result_; }

  Q_INVOKABLE void save(const QString& prompt, const QString& title);
  QCoro::Task<> saveTask(QString prompt, QString title);

 signals:
  void setupChanged();
  void scheduleChanged();
  void savingChanged();
  void errorChanged();
  /// Saved (`result`): the page closes.
  void saved();

 private:
  void setError(const QString& error);
  void setWeekdaysError(const QString& error);
  void setSaving(bool saving);

  QPointer<ApiClient> api_;
  std::optional<Automation> automation_;
  std::optional<QString> timezone_;
  bool reminder_ = false;
  bool email_ = true;
  QString frequency_ = QStringLiteral("daily");
  int hour_ = 8;
  int minute_ = 0;
  QList<int> weekdays_;
  int monthDay_ = 1;
  QDate date_;
  bool saving_ = false;
  QString error_;
  QString weekdaysError_;
  std::optional<Automation> result_;
};

}  // namespace tavro
