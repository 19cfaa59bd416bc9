/*
 * Holds the fields of an automation form and sends them as a new automation or as a change to an
 * existing one. setup() fills the fields from the given automation, the setters ignore values out
 * of range, and schedule() packs the result for saveTask(). Whether automation_ is set decides
 * between update and create. saving_ admits one request at a time; an answer is stored in result_
 * and announced by saved(), while a refusal leaves the fields as they were.
 */
#include "automations/automation_editor_controller.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>

#include "api/api_exception.h"
#include "api/automation_api.h"
#include "automations/automation_texts.h"
#include "l10n/app_localizations.h"
#include "util/clock.h"
#include "util/format.h"

namespace tavro {

namespace {

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

AutomationEditorController::AutomationEditorController(QObject* parent) : QObject(parent) {
  // A new form starts with today's day of the month and tomorrow's date: on 31 January that is 31
  // and 1 February.
  const QDateTime now = tavroNow().toLocalTime();
  monthDay_ = now.date().day();
  date_ = now.addDays(1).date();
}

void AutomationEditorController::setup(ApiClient* api, std::optional<Automation> automation,
                                       std::optional<QString> timezone) {
  api_ = api;
  automation_ = std::move(automation);
  timezone_ = std::move(timezone);
  const QDateTime now = tavroNow().toLocalTime();
  // Without an automation the fields keep what they hold: setup() does not reset them.
  if (automation_) {
    const AutomationSchedule& s = automation_->schedule();
    reminder_ = automation_->isReminder();
    email_ = automation_->notifyEmail();
    frequency_ = s.frequency();
    hour_ = s.hour();
    minute_ = s.minute();
    weekdays_ = s.weekdays();
    // Clamped while still 64-bit, so the cast to int cannot overflow: 400 becomes 99 and -5
    // becomes -1. The range is wider than the 1 to 31 of setMonthDay(), so a loaded -1 survives a
    // save that leaves the day alone.
    monthDay_ = s.monthDay() ? int(std::clamp<qint64>(*s.monthDay(), -1, 99)) : now.date().day();
    const QDate read = s.date() ? QDate::fromString(*s.date(), Qt::ISODate) : QDate();
    date_ = read.isValid() ? read : now.addDays(1).date();
  }
  emit setupChanged();
  emit scheduleChanged();
}

void AutomationEditorController::setReminder(bool on) {
  if (reminder_ == on) return;
  reminder_ = on;
  emit scheduleChanged();
}

void AutomationEditorController::setEmail(bool on) {
  if (email_ == on) return;
  email_ = on;
  emit scheduleChanged();
}

void AutomationEditorController::setFrequency(const QString& frequency) {
  static const QStringList known = {"once", "daily", "weekly", "monthly"};
  // An unknown word is ignored here, whereas setup() takes the stored frequency as it is.
  if (!known.contains(frequency) || frequency_ == frequency) return;
  frequency_ = frequency;
  emit scheduleChanged();
}

void AutomationEditorController::setTime(int hour, int minute) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return;
  hour_ = hour;
  minute_ = minute;
  emit scheduleChanged();
}

QVariantList AutomationEditorController::weekdayList() const {
  QVariantList out;
  for (const int day : weekdays_) out << day;
  return out;
}

void AutomationEditorController::toggleWeekday(int day) {
  if (day < 1 || day > 7) return;
  if (weekdays_.contains(day)) weekdays_.removeAll(day);
  else weekdays_.append(day);
  // Sorted so the order of tapping does not matter: 5 then 1 gives 1, 5.
  std::sort(weekdays_.begin(), weekdays_.end());
  if (!weekdays_.isEmpty()) setWeekdaysError(QString());
  emit scheduleChanged();
}

void AutomationEditorController::setMonthDay(int day) {
  if (day < 1 || day > 31 || monthDay_ == day) return;
  monthDay_ = day;
  emit scheduleChanged();
}

void AutomationEditorController::setDate(const QDate& date) {
  if (!date.isValid() || date_ == date) return;
  date_ = date;
  emit scheduleChanged();
}

QString AutomationEditorController::dateText() const {
  // Noon keeps clear of the daylight-saving gaps that swallow midnight in some zones.
  return formatDateSkeleton(QDateTime(date_, QTime(12, 0)), AppLocalizations::of().localeName(),
                            QStringLiteral("yMMMd"));
}

QString AutomationEditorController::timeText() const {
  return automationTimeLabel(AppLocalizations::of(),
                             AutomationSchedule({.time = twoDigits(hour_) + u':' + twoDigits(minute_)}));
}

QStringList AutomationEditorController::weekdayNames() const {
  QStringList names;
  for (int day = 1; day <= 7; ++day) names << weekdayLabel(AppLocalizations::of(), day, true);
  return names;
}

QString AutomationEditorController::timezoneNote() const {
  // An unset and an empty zone both mean the system's.
  const QString zone =
      timezone_ && !timezone_->isEmpty() ? *timezone_ : QString::fromUtf8(QTimeZone::systemTimeZoneId());
  return AppLocalizations::of().automationTimezoneNote(zone);
}

QDate AutomationEditorController::firstDate() const { return tavroNow().toLocalTime().date(); }

AutomationSchedule AutomationEditorController::schedule() const {
  // Every part is passed whatever the frequency, so a daily schedule is built with weekdays, day
  // and date too. 7 March 2025 at 8:05 gives "2025-03-07" and "08:05".
  return AutomationSchedule({.frequency = frequency_,
                             .time = twoDigits(hour_) + u':' + twoDigits(minute_),
                             .weekdays = weekdays_,
                             .monthDay = monthDay_,
                             .date = QStringLiteral("%1-%2-%3")
                                         .arg(date_.year())
                                         .arg(twoDigits(date_.month()), twoDigits(date_.day()))});
}

void AutomationEditorController::save(const QString& prompt, const QString& title) { (void)saveTask(prompt, title); }

QCoro::Task<> AutomationEditorController::saveTask(QString prompt, QString title) {
  if (saving_ || !api_) co_return;
  // Cut first, trimmed second: leading spaces count towards the cap, and the result may be shorter
  // than it.
  const QString trimmedPrompt = prompt.left(kPromptCap).trimmed();
  if (trimmedPrompt.isEmpty()) {
    setError(AppLocalizations::of().automationPromptRequired());
    co_return;
  }
  if (frequency_ == QLatin1String("weekly") && weekdays_.isEmpty()) {
    // Said under the days, where the choice is made; an older refusal goes.
    setError(QString());
    setWeekdaysError(AppLocalizations::of().automationWeekdaysRequired());
    co_return;
  }
  // Raised before the first await, so a second save() returns at the guard above.
  setSaving(true);
  setError(QString());
  setWeekdaysError(QString());
  const QString trimmedTitle = title.left(kTitleCap).trimmed();
  const QString kind = reminder_ ? QStringLiteral("reminder") : QStringLiteral("task");
  QPointer<AutomationEditorController> self(this);
  try {
    AutomationApi api(*api_);
    Automation answered;
    if (automation_) {
      Json fields = Json::object();
      // An update sends null for an empty title, whereas a create leaves sentTitle unset.
      fields["title"] = trimmedTitle.isEmpty() ? Json(nullptr) : toJson(trimmedTitle);
      fields["prompt"] = toJson(trimmedPrompt);
      fields["kind"] = toJson(kind);
      fields["notify_email"] = email_;
      fields["schedule"] = schedule().toJson();
      QCoro::Task<Automation> call = api.updateAutomation(automation_->id(), std::move(fields));
      answered = co_await std::move(call);
    } else {
      std::optional<QString> sentTitle;
      if (!trimmedTitle.isEmpty()) sentTitle = trimmedTitle;
      QCoro::Task<Automation> call = api.createAutomation(kind, email_, trimmedPrompt, schedule(), sentTitle);
      answered = co_await std::move(call);
    }
    // The editor may be gone after the await; no member is touched before this test.
    if (!self) co_return;
    // Stored, and saving ended, before saved() is emitted: a slot can read the result, and nothing
    // here uses the editor after it.
    result_ = std::move(answered);
    setSaving(false);
    emit saved();
  } catch (const ApiException& refused) {
    if (!self) co_return;
    // 401 and 419 end the save without a message here; other codes show the refusal's own.
    if (refused.statusCode() != 401 && refused.statusCode() != 419) setError(refused.message());
    setSaving(false);
  }
}

void AutomationEditorController::setError(const QString& error) {
  if (error_ == error) return;
  error_ = error;
  emit errorChanged();
}

void AutomationEditorController::setWeekdaysError(const QString& error) {
  if (weekdaysError_ == error) return;
  weekdaysError_ = error;
  emit errorChanged();
}

void AutomationEditorController::setSaving(bool saving) {
  if (saving_ == saving) return;
  saving_ = saving;
  emit savingChanged();
}

}  // namespace tavro

#include "moc_automation_editor_controller.cpp"
