/*
 * Value records for an account's allowance, gathered in Usage. Each class wraps a Data struct that
 * is filled first, often with designated initializers, and then handed to the explicit
 * constructor; after that there are only const getters, so a change means building a new value.
 * Equality is defaulted down to the last field, so two values are equal only when all their fields
 * are. Optional fields keep "not reported" apart from zero.
 */
#pragma once
// How much of the account's allowance has been used.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/json.h"
#include "models/user.h"

namespace tavro {

// One stretch of the allowance and how far it is used. A default-made period has 0 percent and no
// other figure.
class UsagePeriod {
 public:
  struct Data {
    /// 0 to 100.
    qint64 percent = 0;
    std::optional<QDateTime> resetsAt;
    // This and the two message counts are independent of each other and of percent: any of them
    // may be missing while the others are set.
    std::optional<qint64> minutes;
    std::optional<qint64> messagesUsed;
    std::optional<qint64> messagesLimit;
    bool operator==(const Data&) const = default;
  };
  UsagePeriod() = default;
  // Takes the data as it is. The 0 to 100 range of percent is enforced in fromJson, so code that
  // fills Data itself has to keep it.
  explicit UsagePeriod(Data data) : d_(std::move(data)) {}
  static UsagePeriod fromJson(const Json& value);

  qint64 percent() const { return d_.percent; }
  const std::optional<QDateTime>& resetsAt() const { return d_.resetsAt; }
  std::optional<qint64> minutes() const { return d_.minutes; }
  std::optional<qint64> messagesUsed() const { return d_.messagesUsed; }
  std::optional<qint64> messagesLimit() const { return d_.messagesLimit; }

  bool operator==(const UsagePeriod&) const = default;

 private:
  Data d_;
};

// When the allowance is expected to run out. There is no default constructor, as a forecast means
// nothing without its exhaustsAt.
class UsageForecast {
 public:
  struct Data {
    /// "window" or "week".
    QString scope = QStringLiteral("week");
    QDateTime exhaustsAt;
    std::optional<QDateTime> resetsAt;
    bool operator==(const Data&) const = default;
  };
  explicit UsageForecast(Data data) : d_(std::move(data)) {}
  /// Only an object with a readable "exhausts_at" is a forecast.
  static std::optional<UsageForecast> fromJson(const Json& value);

  const QString& scope() const { return d_.scope; }
  const QDateTime& exhaustsAt() const { return d_.exhaustsAt; }
  const std::optional<QDateTime>& resetsAt() const { return d_.resetsAt; }
  // Any scope other than "window", an unknown one included, counts as not being the window.
  bool isWindow() const { return d_.scope == QLatin1String("window"); }

  bool operator==(const UsageForecast&) const = default;

 private:
  Data d_;
};

// Size limits, each optional by itself. An object with neither key still gives a UsageLimits with
// both fields empty, which is not equal to having no limits at all.
class UsageLimits {
 public:
  struct Data {
    std::optional<qint64> messageMaxChars;
    std::optional<qint64> conversationMaxMessages;
    bool operator==(const Data&) const = default;
  };
  // Copied rather than moved: two optional integers gain nothing from a move.
  explicit UsageLimits(Data data) : d_(data) {}
  /// Nothing when the value is not an object.
  static std::optional<UsageLimits> fromJson(const Json& value);

  std::optional<qint64> messageMaxChars() const { return d_.messageMaxChars; }
  std::optional<qint64> conversationMaxMessages() const { return d_.conversationMaxMessages; }

  bool operator==(const UsageLimits&) const = default;

 private:
  Data d_;
};

/// A reset of the allowance that the service offers and the person may spend.
class OfferedReset {
 public:
  struct Data {
    // Not empty in a reset made by fromJson; the constructor does not check it.
    QString id;
    std::optional<QDateTime> expiresAt;
    std::optional<QString> grantedReason;
    bool operator==(const Data&) const = default;
  };
  explicit OfferedReset(Data data) : d_(std::move(data)) {}
  /// Nothing when the id reads as empty.
  static std::optional<OfferedReset> fromJson(const Json& value);

  const QString& id() const { return d_.id; }
  const std::optional<QDateTime>& expiresAt() const { return d_.expiresAt; }
  const std::optional<QString>& grantedReason() const { return d_.grantedReason; }

  bool operator==(const OfferedReset&) const = default;

 private:
  Data d_;
};

// Everything the service reports about the allowance in one value. A default-made Usage has the
// free plan, no offered resets and no allowed tiers.
class Usage {
 public:
  struct Data {
    // Optional, unlike window and week below: it is set only when the answer holds an object for
    // it.
    std::optional<UsagePeriod> complexWeek;
    std::optional<UsageForecast> forecast;
    /// The account's credit balance.
    std::optional<double> balanceCad;
    /// The first kMaxListEntries offered resets of the answer.
    QList<OfferedReset> resets;
    /// The answer offered more resets than were read.
    bool resetsCut = false;
    Plan plan;
    /// Keys of the answer tiers that the account may use.
    QStringList tiersAllowed;
    // Present even when the answer leaves it out, so a reader cannot tell a missing window from
    // one reported with the same default figures. The same holds for week.
    UsagePeriod window;
    UsagePeriod week;
    std::optional<UsageLimits> limits;
    bool operator==(const Data&) const = default;
  };
  Usage() = default;
  explicit Usage(Data data) : d_(std::move(data)) {}
  static Usage fromJson(const Json& value);

  // The getters that return references point into this object, so a reference must not outlive the
  // Usage it came from.
  const std::optional<UsagePeriod>& complexWeek() const { return d_.complexWeek; }
  const std::optional<UsageForecast>& forecast() const { return d_.forecast; }
  std::optional<double> balanceCad() const { return d_.balanceCad; }
  const QList<OfferedReset>& resets() const { return d_.resets; }
  bool resetsCut() const { return d_.resetsCut; }
  const Plan& plan() const { return d_.plan; }
  const QStringList& tiersAllowed() const { return d_.tiersAllowed; }
  const UsagePeriod& window() const { return d_.window; }
  const UsagePeriod& week() const { return d_.week; }
  const std::optional<UsageLimits>& limits() const { return d_.limits; }
  // The match is exact and case-sensitive, and an empty list allows no tier.
  bool allows(const QString& tierKey) const { return d_.tiersAllowed.contains(tierKey); }

  bool operator==(const Usage&) const = default;

 private:
  Data d_;
};

}  // namespace tavro
