#pragma once
// Lenient readers of the service's JSON. None of them throws: a missing key, a
// value of the wrong type or an unparsable text gives the reader's fallback.
//
// Every wire record follows one pattern:
//   - it is an immutable value type with a static `fromJson(const Json&)` that
//     accepts any value and never fails (a value that is not an object reads as
//     an empty object, through `asMap`, and gives a record of defaults);
//   - required texts are read with `asString`, optional ones with
//     `asStringOrNull`, dates with `asDate`, lists of records only from a JSON
//     list, dropping elements whose "id" reads as empty where an id is needed;
//   - fields are the lowerCamelCase forms of their keys;
//   - records that are cached or sent have `toJson()` writing the same keys;
//     records the interface changes have `copyWith(...)` whose omitted
//     (std::nullopt) arguments keep the current value;
//   - enumerations have a text key per value and a `fromKey` giving
//     std::nullopt for an unknown key (exact, case-sensitive comparison).
// Flags: account-style records use `flagRule` (true, 1, 1.0, "1", "true");
// the message record and its parts use `strictFlag` (only the JSON true).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace tavro {

using Json = nlohmann::ordered_json;

/// The deepest nesting of lists and objects a parse accepts. The service sends a
/// handful of levels; the library copies and prints values recursively, so a
/// text nested thousands deep would overflow the stack later.
inline constexpr int kMaxJsonDepth = 512;

/// A text parsed as JSON; nothing when it does not parse or nests deeper than
/// `kMaxJsonDepth`. Every parse of outside or stored text goes through here.
std::optional<Json> parseJson(std::string_view text);

/// A copy of an object's entries in order; an empty object for anything else.
Json asMap(const Json& value);

/// The value under `key` of an object, or null when absent or not an object:
/// records read their fields straight from any value without copying it.
const Json& field(const Json& object, std::string_view key);

/// Text form of a value as decoded: "3", "2.5", "7.0", "true", "null".
QString textForm(const Json& value);

QString asString(const Json& value, const QString& fallback = QString());
std::optional<QString> asStringOrNull(const Json& value);
qint64 asInt(const Json& value, qint64 fallback = 0);
/// The largest count a screen shows or adds up (seats, messages, uses): far
/// above any real one, and three of them add up without overflow.
inline constexpr qint64 kMaxCount = 1'000'000'000;
/// A count read as `asInt` (0 when absent), clamped to 0..`kMaxCount`.
qint64 asCount(const Json& value);
std::optional<qint64> asIntOrNull(const Json& value);
/// A JSON number rounded, or a text that parses as an integer (a text with a
/// fraction gives nothing); anything else nothing.
std::optional<qint64> asWholeNumber(const Json& value);
/// A JSON number as is, or a text that parses as a finite real number.
std::optional<double> asRealOrNull(const Json& value);
std::optional<QDateTime> asDate(const Json& value);
QStringList asStringList(const Json& value);

/// An optional sign and decimal digits (or 0x and hex digits), blanks around ignored.
std::optional<qint64> parseInteger(QStringView text);

/// ISO 8601 calendar date-time; nothing when it does not parse.
std::optional<QDateTime> parseIsoDate(QStringView text);
/// UTC, ISO 8601 with the Z zone and milliseconds.
QString toIsoUtc(const QDateTime& instant);

/// The flag rule: true for the JSON true, 1, 1.0, "1" and "true".
bool flagRule(const Json& value);
/// Tri-state form: nothing when absent or null, else the rule.
std::optional<bool> flagOrNull(const Json& value);
/// With a default for absent or null values.
bool flagOr(const Json& value, bool fallback);
/// As the rule, and a non-empty object also counts as true; absent is false.
bool truthy(const Json& value);
/// Strict: only the JSON true.
bool strictFlag(const Json& value);
/// Strict, defaulting to true: false only for the JSON false.
bool strictFlagDefaultTrue(const Json& value);

/// Conversions for writing records back.
Json toJson(const QString& text);
Json toJson(const std::optional<QString>& text);
Json toJson(const QStringList& list);
QString fromStd(const std::string& text);
std::string toStd(const QString& text);

}  // namespace tavro
