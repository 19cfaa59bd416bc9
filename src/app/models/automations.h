#pragma once
// Automations: prompts or reminders that the service runs on a schedule, and
// the cards a reply shows when it creates or updates one.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "models/json.h"

namespace tavro {

class AutomationSchedule {
 public:
  struct Data {
    /// "once", "daily", "weekly" or "monthly".
    QString frequency = QStringLiteral("daily");
    /// Local time of day, "HH:MM".
    QString time = QStringLiteral("08:00");
    /// 1 is Monday, 7 Sunday; ascending, each once.
    QList<int> weekdays;
    std::optional<qint64> monthDay;
    /// The day of a one-time schedule, "YYYY-MM-DD".
    std::optional<QString> date;
    std::optional<QString> timezone;
    /// The schedule's JSON as it came (cut short) when a value its frequency
    /// uses is out of range: a weekday outside 1–7, a month day outside 1–31,
    /// a time outside 00:00–23:59. Empty when it reads.
    QString unreadable;
    bool operator==(const Data&) const = default;
  };
  AutomationSchedule() = default;
  explicit AutomationSchedule(Data data) : d_(std::move(data)) {}
  static AutomationSchedule fromJson(const Json& value);
  /// Writes only the fields its frequency uses.
  Json toJson() const;

  const QString& frequency() const { return d_.frequency; }
  const QString& time() const { return d_.time; }
  const QList<int>& weekdays() const { return d_.weekdays; }
  std::optional<qint64> monthDay() const { return d_.monthDay; }
  const std::optional<QString>& date() const { return d_.date; }
  const std::optional<QString>& timezone() const { return d_.timezone; }
  /// Empty when the schedule reads; else its text as it came.
  const QString& unreadable() const { return d_.unreadable; }
  /// 8 when the hours are not a number.
  int hour() const;
  /// 0 when the minutes are missing or not a number.
  int minute() const;

  bool operator==(const AutomationSchedule&) const = default;

 private:
  Data d_;
};

class AutomationLastRun {
 public:
  struct Data {
    std::optional<QDateTime> at;
    /// "ok", "failed", "postponed" or "retrying".
    std::optional<QString> status;
    /// An error code such as "automation_limit_reached".
    std::optional<QString> error;
    /// The beginning of the last result.
    std::optional<QString> excerpt;
    bool operator==(const Data&) const = default;
  };
  explicit AutomationLastRun(Data data) : d_(std::move(data)) {}
  static AutomationLastRun fromJson(const Json& value);

  const std::optional<QDateTime>& at() const { return d_.at; }
  const std::optional<QString>& status() const { return d_.status; }
  const std::optional<QString>& error() const { return d_.error; }
  const std::optional<QString>& excerpt() const { return d_.excerpt; }

  bool operator==(const AutomationLastRun&) const = default;

 private:
  Data d_;
};

class Automation {
 public:
  struct Data {
    QString id;
    QString title;
    /// The instruction, or the reminder's text.
    QString prompt;
    /// "task" or "reminder".
    QString kind = QStringLiteral("task");
    AutomationSchedule schedule;
    /// "active", "paused" or "completed".
    QString status = QStringLiteral("active");
    bool notifyEmail = true;
    std::optional<QDateTime> nextRunAt;
    /// The conversation that receives the runs.
    std::optional<QString> conversationId;
    /// A run is in progress.
    bool running = false;
    std::optional<AutomationLastRun> lastRun;
    bool operator==(const Data&) const = default;
  };
  Automation() = default;
  explicit Automation(Data data) : d_(std::move(data)) {}
  static Automation fromJson(const Json& value);

  const QString& id() const { return d_.id; }
  const QString& title() const { return d_.title; }
  const QString& prompt() const { return d_.prompt; }
  const QString& kind() const { return d_.kind; }
  const AutomationSchedule& schedule() const { return d_.schedule; }
  const QString& status() const { return d_.status; }
  bool notifyEmail() const { return d_.notifyEmail; }
  const std::optional<QDateTime>& nextRunAt() const { return d_.nextRunAt; }
  const std::optional<QString>& conversationId() const { return d_.conversationId; }
  bool running() const { return d_.running; }
  const std::optional<AutomationLastRun>& lastRun() const { return d_.lastRun; }
  bool isActive() const { return d_.status == QLatin1String("active"); }
  bool isPaused() const { return d_.status == QLatin1String("paused"); }
  bool isReminder() const { return d_.kind == QLatin1String("reminder"); }

  bool operator==(const Automation&) const = default;

 private:
  Data d_;
};

/// The answer of the automations list.
class AutomationList {
 public:
  struct Data {
    /// The first kMaxListEntries of the answer.
    QList<Automation> data;
    /// The answer held more automations than were read.
    bool cut = false;
    /// Automations are available to the account.
    bool enabled = false;
    /// How many automations the account may have (0..kMaxCount).
    qint64 limit = 0;
    qint64 used = 0;
    /// The account's time zone.
    std::optional<QString> timezone;
    bool operator==(const Data&) const = default;
  };
  AutomationList() = default;
  explicit AutomationList(Data data) : d_(std::move(data)) {}
  static AutomationList fromJson(const Json& value);

  const QList<Automation>& data() const { return d_.data; }
  bool cut() const { return d_.cut; }
  bool enabled() const { return d_.enabled; }
  qint64 limit() const { return d_.limit; }
  qint64 used() const { return d_.used; }
  const std::optional<QString>& timezone() const { return d_.timezone; }

  bool operator==(const AutomationList&) const = default;

 private:
  Data d_;
};

/// An automation that a reply created or updated.
class AutomationCard {
 public:
  struct Data {
    QString id;
    /// "created" or "updated".
    QString action = QStringLiteral("created");
    QString title;
    QString kind = QStringLiteral("task");
    AutomationSchedule schedule;
    std::optional<QDateTime> nextRunAt;
    bool operator==(const Data&) const = default;
  };
  AutomationCard() = default;
  explicit AutomationCard(Data data) : d_(std::move(data)) {}
  static AutomationCard fromJson(const Json& value);

  const QString& id() const { return d_.id; }
  const QString& action() const { return d_.action; }
  const QString& title() const { return d_.title; }
  const QString& kind() const { return d_.kind; }
  const AutomationSchedule& schedule() const { return d_.schedule; }
  const std::optional<QDateTime>& nextRunAt() const { return d_.nextRunAt; }
  bool isReminder() const { return d_.kind == QLatin1String("reminder"); }
  bool isUpdate() const { return d_.action == QLatin1String("updated"); }

  bool operator==(const AutomationCard&) const = default;

 private:
  Data d_;
};

/// The cards of the message key "automations", without those lacking an id.
QList<AutomationCard> automationCardsFrom(const Json& value);

/// The other cards in order, then the new one: a card for an automation
/// already listed moves to the end.
QList<AutomationCard> withAutomationCard(const QList<AutomationCard>& cards, const AutomationCard& card);

}  // namespace tavro
