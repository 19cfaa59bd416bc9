/*
 * Turns the service's JSON about an account's allowance into a Usage, each nested record being
 * read by its own fromJson. The records treat missing input differently: a UsagePeriod comes out
 * whatever the value is, while a forecast, limits or an offered reset come out as nothing when the
 * value lacks what they need. Usage::fromJson joins the parts and decides which of them may be
 * absent.
 */
#include "models/usage.h"

#include <algorithm>

#include "models/record_lists.h"

namespace tavro {

UsagePeriod UsagePeriod::fromJson(const Json& value) {
  // Clamped to keep the 0 to 100 range: 130 reads as 100 and -5 as 0.
  return UsagePeriod({.percent = std::clamp<qint64>(asInt(field(value, "percent")), 0, 100),
                      .resetsAt = asDate(field(value, "resets_at")),
                      .minutes = asWholeNumber(field(value, "minutes")),
                      .messagesUsed = asWholeNumber(field(value, "messages_used")),
                      .messagesLimit = asWholeNumber(field(value, "messages_limit"))});
}

std::optional<UsageForecast> UsageForecast::fromJson(const Json& value) {
  auto exhaustsAt = asDate(field(value, "exhausts_at"));
  if (!value.is_object() || !exhaustsAt) return std::nullopt;
  return UsageForecast({.scope = asString(field(value, "scope"), QStringLiteral("week")),
                        .exhaustsAt = *exhaustsAt,
                        .resetsAt = asDate(field(value, "resets_at"))});
}

std::optional<UsageLimits> UsageLimits::fromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  return UsageLimits({.messageMaxChars = asWholeNumber(field(value, "message_max_chars")),
                      .conversationMaxMessages = asWholeNumber(field(value, "conversation_max_messages"))});
}

std::optional<OfferedReset> OfferedReset::fromJson(const Json& value) {
  QString id = asString(field(value, "id"));
  if (id.isEmpty()) return std::nullopt;
  return OfferedReset({.id = std::move(id),
                       .expiresAt = asDate(field(value, "expires_at")),
                       .grantedReason = asStringOrNull(field(value, "granted_reason"))});
}

Usage Usage::fromJson(const Json& value) {
  Data d;
  const Json& complexWeek = field(value, "complex_week");
  // UsagePeriod::fromJson returns a period even for a missing value, so the object test is what
  // keeps an unreported period apart from an unused one.
  if (complexWeek.is_object()) d.complexWeek = UsagePeriod::fromJson(complexWeek);
  d.forecast = UsageForecast::fromJson(field(value, "forecast"));
  d.balanceCad = asRealOrNull(field(field(value, "credits"), "balance_cad"));
  // An entry without an id parses to nothing and is filtered out here, which is why the loop below
  // can dereference each element without a test. The call also sets resetsCut through the pointer.
  const QList<std::optional<OfferedReset>> resets = listFrom<std::optional<OfferedReset>>(
      field(value, "resets"), OfferedReset::fromJson, [](const auto& reset) { return reset.has_value(); },
      kMaxListEntries, &d.resetsCut);
  for (const std::optional<OfferedReset>& reset : resets) d.resets.append(*reset);
  d.plan = Plan::fromJson(field(value, "plan"));
  d.tiersAllowed = asStringList(field(value, "tiers_allowed"));
  d.window = UsagePeriod::fromJson(field(value, "window"));
  d.week = UsagePeriod::fromJson(field(value, "week"));
  d.limits = UsageLimits::fromJson(field(value, "limits"));
  return Usage(std::move(d));
}

}  // namespace tavro
