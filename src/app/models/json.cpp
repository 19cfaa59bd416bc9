/*
 * Parses JSON text under a nesting limit and reads loosely typed values as texts, integers, reals,
 * dates and flags, answering an unusable value with nothing or a fallback. Text comes in through
 * parseJson; callers then pick values with field and hand them to one of the readers. The readers
 * meet in a few helpers: textForm for texts, parseIntText, parseRealText and roundToInt for
 * numbers, flagRule for the lenient flags. Calls share nothing but one constant null value, so
 * they may come in any order.
 */
#include "models/json.h"

#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tavro {

namespace {

// The library's own tree builder, refusing to open a level past the limit.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  using Builder = nlohmann::detail::json_sax_dom_parser<Json>;
  // The false turns the library's exceptions off: an error is recorded for is_errored() instead of
  // being thrown.
  explicit DepthLimitedBuilder(Json& root) : Builder(root, false) {}

  // The depth is checked before the base class builds anything; returning false makes the parser
  // stop, so no value is created for the refused level.
  bool start_object(std::size_t size) { return enter() && Builder::start_object(size); }
  bool start_array(std::size_t size) { return enter() && Builder::start_array(size); }
  bool end_object() {
    --depth_;
    return Builder::end_object();
  }
  bool end_array() {
    --depth_;
    return Builder::end_array();
  }

 private:
  // Counts the level being opened: the 512th is accepted, the 513th refused. The end handlers
  // count back down, so siblings do not add up.
  bool enter() { return ++depth_ <= kMaxJsonDepth; }
  int depth_ = 0;
};

// One lasting null, so that field can return a reference even when there is nothing to refer to.
const Json& nullJson() {
  static const Json kNull;
  return kNull;
}

std::optional<qint64> roundToInt(double d) {
  if (!std::isfinite(d)) return std::nullopt;
  const double r = std::round(d);  // halves away from zero
  // The bounds are -2^63, which fits, and 2^63, which does not, hence < on one side and >= on the
  // other. The largest qint64 has no exact double, so comparing against it would let 2^63 through
  // to an undefined cast.
  if (r < -9.2233720368547758e18 || r >= 9.2233720368547758e18) return std::nullopt;
  return static_cast<qint64>(r);
}

std::optional<qint64> parseIntText(QStringView text) {
  QStringView t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  bool negative = false;
  qsizetype i = 0;
  if (t[0] == u'+' || t[0] == u'-') {
    negative = t[0] == u'-';
    i = 1;
  }
  int base = 10;
  // Needs at least one character after the prefix; a bare "0x" stays decimal and fails below on
  // the x.
  if (t.size() - i > 2 && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i >= t.size()) return std::nullopt;
  // Checked by hand so that a second sign or an inner blank, as in "--5" or "- 5", is refused
  // here. isDigit also accepts digits of other scripts, which the test against 127 rules out.
  for (qsizetype k = i; k < t.size(); ++k) {
    const QChar c = t[k];
    const bool ok = base == 10 ? (c >= u'0' && c <= u'9') : (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'));
    if (!ok || c.unicode() > 127) return std::nullopt;
  }
  bool ok = false;
  const qulonglong magnitude = t.mid(i).toULongLong(&ok, base);
  if (!ok) return std::nullopt;
  if (negative) {
    // The negative side reaches one further: "-9223372036854775808" is valid, the same digits
    // without the sign are not. Subtracting from unsigned zero avoids negating a value that has no
    // positive qint64.
    if (magnitude > static_cast<qulonglong>(std::numeric_limits<qint64>::max()) + 1) return std::nullopt;
    return static_cast<qint64>(0 - magnitude);
  }
  if (magnitude > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) return std::nullopt;
  return static_cast<qint64>(magnitude);
}

std::optional<double> parseRealText(QStringView text) {
  const QString t = text.trimmed().toString();
  if (t.isEmpty()) return std::nullopt;
  // Only the plain decimal and exponent forms; "Infinity", "NaN" and hex floats are refused.
  for (const QChar c : t) {
    if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E') || c.unicode() > 127)
      return std::nullopt;
  }
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return d;
}

// Reads exactly `count` digits at `pos`.
bool digits(QStringView s, qsizetype& pos, int count, int& out) {
  // On failure neither pos nor out has changed, so a caller can still try another reading.
  if (pos + count > s.size()) return false;
  int v = 0;
  for (int k = 0; k < count; ++k) {
    const QChar c = s[pos + k];
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c.unicode() - '0');
  }
  out = v;
  pos += count;
  return true;
}

qsizetype digitRun(QStringView s, qsizetype pos) {
  qsizetype n = 0;
  while (pos + n < s.size() && s[pos + n] >= u'0' && s[pos + n] <= u'9') ++n;
  return n;
}

}  // namespace

std::optional<Json> parseJson(std::string_view text) {
  Json root;
  DepthLimitedBuilder builder(root);
  // The parse must use up the whole text, so anything but blanks after the value also gives
  // nothing.
  if (!Json::sax_parse(text, &builder) || builder.is_errored()) return std::nullopt;
  return root;
}

Json asMap(const Json& value) {
  if (value.is_object()) return value;
  return Json::object();
}

// The reference points into object or to the shared null, so it must not outlive object. A
// temporary passed as object leaves it dangling once the statement ends.
const Json& field(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullJson();
  const auto it = object.find(key);
  return it == object.end() ? nullJson() : *it;
}

QString fromStd(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string toStd(const QString& text) { return text.toStdString(); }

QString textForm(const Json& value) {
  if (value.is_string()) return fromStd(value.get_ref<const std::string&>());
  if (value.is_null()) return QStringLiteral("null");
  // The serializer keeps integers as digits and reals with a fraction ("7.0").
  return fromStd(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Only null takes the fallback; an empty text stays empty. asStringOrNull differs in treating both
// as nothing.
QString asString(const Json& value, const QString& fallback) {
  if (value.is_null()) return fallback;
  return textForm(value);
}

std::optional<QString> asStringOrNull(const Json& value) {
  if (value.is_null()) return std::nullopt;
  QString text = textForm(value);
  if (text.isEmpty()) return std::nullopt;
  return text;
}

std::optional<qint64> asIntOrNull(const Json& value) {
  if (value.is_number_integer()) {
    // is_number_integer covers signed and unsigned storage. Unsigned values are compared first, as
    // those above the qint64 maximum would turn negative in the cast.
    if (value.is_number_unsigned()) {
      const auto u = value.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return std::nullopt;
      return static_cast<qint64>(u);
    }
    return value.get<std::int64_t>();
  }
  if (value.is_number_float()) return roundToInt(value.get<double>());
  if (value.is_string()) {
    const QString text = fromStd(value.get_ref<const std::string&>());
    // The integer reading comes first because a double keeps only 53 bits: "9007199254740993"
    // would otherwise come back ending in 2. Other texts go through the real reading and are
    // rounded, so "2.5" gives 3 and "-2.5" gives -3.
    if (auto i = parseIntText(text)) return i;
    if (auto d = parseRealText(text)) return roundToInt(*d);
  }
  return std::nullopt;
}

qint64 asInt(const Json& value, qint64 fallback) { return asIntOrNull(value).value_or(fallback); }

// Negative counts become 0. A number outside the qint64 range also gives 0 and not kMaxCount,
// since asInt has already fallen back before the clamp.
qint64 asCount(const Json& value) { return std::clamp<qint64>(asInt(value), 0, kMaxCount); }

std::optional<qint64> asWholeNumber(const Json& value) {
  if (value.is_number_float()) return roundToInt(value.get<double>());
  if (value.is_number()) return asIntOrNull(value);
  // Unlike asIntOrNull there is no second try as a real: the text "7.0" gives nothing here, while
  // the number 7.0 gives 7.
  if (value.is_string()) return parseIntText(fromStd(value.get_ref<const std::string&>()));
  return std::nullopt;
}

std::optional<double> asRealOrNull(const Json& value) {
  // Integers beyond 2^53 may lose their last digits in the conversion.
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return parseRealText(fromStd(value.get_ref<const std::string&>()));
  return std::nullopt;
}

std::optional<qint64> parseInteger(QStringView text) { return parseIntText(text); }

std::optional<QDateTime> asDate(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const auto& s = value.get_ref<const std::string&>();
  if (s.empty()) return std::nullopt;
  return parseIsoDate(fromStd(s));
}

std::optional<QDateTime> parseIsoDate(QStringView s) {
  qsizetype pos = 0;
  int sign = 1;
  if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) {
    sign = s[pos] == u'-' ? -1 : 1;
    ++pos;
  }
  // Year: 4 to 6 digits. With dashes the run is the year; without, the last
  // four digits of the run are month and day.
  const qsizetype run = digitRun(s, pos);
  int year = 0, month = 0, day = 0;
  // The character after the first run of digits decides the form: "2024-01-31" has a run of 4 and
  // a dash, "20240131" a run of 8 whose first 4 digits are the year.
  if (pos + run < s.size() && s[pos + run] == u'-') {
    if (run < 4 || run > 6) return std::nullopt;
    if (!digits(s, pos, int(run), year)) return std::nullopt;
    ++pos;
    if (!digits(s, pos, 2, month)) return std::nullopt;
    if (pos >= s.size() || s[pos] != u'-') return std::nullopt;
    ++pos;
    if (!digits(s, pos, 2, day)) return std::nullopt;
  } else {
    if (run < 8 || run > 10) return std::nullopt;
    if (!digits(s, pos, int(run - 4), year)) return std::nullopt;
    if (!digits(s, pos, 2, month) || !digits(s, pos, 2, day)) return std::nullopt;
  }
  year *= sign;
  const QDate date(year, month, day);
  // Days that do not exist, such as 30 February, end here, and so does the year 0, which QDate
  // does not have.
  if (!date.isValid() || date.month() != month || date.day() != day) return std::nullopt;

  int hour = 0, minute = 0, second = 0, msec = 0;
  bool hasZone = false;
  int offsetSeconds = 0;
  if (pos < s.size()) {
    if (s[pos] != u'T' && s[pos] != u' ') return std::nullopt;
    ++pos;
    if (!digits(s, pos, 2, hour)) return std::nullopt;
    // Reads two digits after an optional colon, so "10:30" and "1030" both work. It moves a copy
    // of pos and stores it only on success; otherwise the same characters are left for the zone
    // check, as with "10+02".
    auto timePart = [&](int& out) -> bool {
      qsizetype p = pos;
      if (p < s.size() && s[p] == u':') ++p;
      if (digitRun(s, p) < 2) return false;
      int v = 0;
      digits(s, p, 2, v);
      out = v;
      pos = p;
      return true;
    };
    if (timePart(minute)) {
      if (timePart(second)) {
        if (pos < s.size() && (s[pos] == u'.' || s[pos] == u',')) {
          ++pos;
          const qsizetype n = digitRun(s, pos);
          if (n == 0) return std::nullopt;
          QString frac = s.mid(pos, n).toString();
          // Padded and cut to three digits, not rounded: "5" gives 500 ms and "123456" gives 123
          // ms.
          frac = (frac + QStringLiteral("000")).left(3);
          msec = frac.toInt();
          pos += n;
        }
      }
    }
    if (pos < s.size() && s[pos] == u' ') ++pos;
    if (pos < s.size()) {
      if (s[pos] == u'Z' || s[pos] == u'z') {
        hasZone = true;
        ++pos;
      } else if (s[pos] == u'+' || s[pos] == u'-') {
        const int zsign = s[pos] == u'-' ? -1 : 1;
        ++pos;
        int zh = 0, zm = 0;
        if (!digits(s, pos, 2, zh)) return std::nullopt;
        if (pos < s.size() && s[pos] == u':') ++pos;
        // The minutes of the offset may be left out: "+05:30", "+0530" and "+05" are all read.
        if (pos < s.size() && !digits(s, pos, 2, zm)) return std::nullopt;
        hasZone = true;
        offsetSeconds = zsign * (zh * 3600 + zm * 60);
      } else {
        return std::nullopt;
      }
    }
    // Leftover characters make the whole text invalid.
    if (pos != s.size()) return std::nullopt;
  }
  int extraDays = 0;
  // 24:00:00 is midnight at the end of the day, so it becomes 00:00 of the next. Any other time
  // with hour 24 fails the QTime check.
  if (hour == 24 && minute == 0 && second == 0 && msec == 0) {
    hour = 0;
    extraDays = 1;
  }
  if (second == 60) second = 59;  // leap second, as near as a clock goes
  const QTime time(hour, minute, second, msec);
  if (!time.isValid()) return std::nullopt;
  if (hasZone) {
    QDateTime utc(date.addDays(extraDays), time, Qt::UTC);
    // The offset is how far the written clock is ahead of UTC, so it is taken away: 10:00+05:30 is
    // 19800 seconds ahead and gives 04:30 UTC.
    return utc.addSecs(-offsetSeconds);
  }
  // Without a zone the time counts as local; a bare date is local midnight.
  return QDateTime(date.addDays(extraDays), time, Qt::LocalTime);
}

QString toIsoUtc(const QDateTime& instant) {
  return instant.toUTC().toString(Qt::ISODateWithMs);
}

QStringList asStringList(const Json& value) {
  QStringList out;
  if (!value.is_array()) return out;
  out.reserve(qsizetype(value.size()));
  // Elements are converted, never dropped: a null in the list becomes the text "null".
  for (const auto& e : value) out.append(textForm(e));
  return out;
}

bool flagRule(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  // Only 1 counts among numbers, so 2 is false; the texts are compared exactly, so "True" is false
  // too.
  if (value.is_number()) return value.get<double>() == 1.0;
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    return s == "1" || s == "true";
  }
  return false;
}

std::optional<bool> flagOrNull(const Json& value) {
  if (value.is_null()) return std::nullopt;
  return flagRule(value);
}

bool flagOr(const Json& value, bool fallback) {
  if (value.is_null()) return fallback;
  return flagRule(value);
}

bool truthy(const Json& value) {
  // Lists do not count, whatever they hold; only objects get this extra case.
  if (value.is_object()) return !value.empty();
  return flagRule(value);
}

bool strictFlag(const Json& value) { return value.is_boolean() && value.get<bool>(); }
bool strictFlagDefaultTrue(const Json& value) { return !(value.is_boolean() && !value.get<bool>()); }

Json toJson(const QString& text) { return Json(text.toStdString()); }
// A missing text is written as null, so the key stays in the record.
Json toJson(const std::optional<QString>& text) { return text ? Json(text->toStdString()) : Json(nullptr); }
Json toJson(const QStringList& list) {
  // Starts as a list so that an empty input is written as [] and not as null.
  Json out = Json::array();
  for (const auto& s : list) out.push_back(s.toStdString());
  return out;
}

}  // namespace tavro
