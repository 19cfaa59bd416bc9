/*
 * Turns free text into a site name and checks such names. normalizeSiteName maps each UTF-16 unit
 * to base letters, itself, a dash or nothing, then tidies the dashes and the length. Its result
 * can still be empty, too short or, while typing, end in a dash, so it does not replace
 * isValidSiteName.
 */
#include "models/site_names.h"

#include <string_view>

namespace tavro {

namespace {

constexpr int kMaxLength = 40;

struct BaseLetters {
  const char16_t* letters;
  const char* base;
};

// Only lower-case letters are listed, because the text is lowered before the lookup. A base may
// have two letters, so a name can outgrow its text: "Straße" gives "strasse".
constexpr BaseLetters kBaseLetters[] = {
    {u"àáâãäåāăąǎ", "a"}, {u"çćĉċč", "c"}, {u"ďđ", "d"},   {u"èéêëēĕėęě", "e"},  {u"ĝğġģ", "g"}, {u"ĥħ", "h"},
    {u"ìíîïĩīĭįı", "i"},  {u"ĵ", "j"},     {u"ķ", "k"},    {u"ĺļľŀł", "l"},      {u"ñńņň", "n"}, {u"òóôõöøōŏő", "o"},
    {u"ŕŗř", "r"},        {u"śŝşšș", "s"}, {u"ţťŧț", "t"}, {u"ùúûüũūŭůűų", "u"}, {u"ŵ", "w"},    {u"ýÿŷ", "y"},
    {u"źżž", "z"},        {u"æ", "ae"},    {u"œ", "oe"},   {u"ß", "ss"},
};

const char* baseOf(char16_t unit) {
  for (const auto& row : kBaseLetters) {
    for (const char16_t* p = row.letters; *p; ++p) {
      if (*p == unit) return row.base;
    }
  }
  return nullptr;
}

// White space as regular expressions of the service define it.
bool isWhiteSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) ||
         c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000 || c == 0xfeff;
}

bool isSeparator(char16_t c) {
  if (isWhiteSpace(c)) return true;
  for (const char16_t s : std::u16string_view(u"–—‐‑’‘“”«»·•…")) {
    if (s == c) return true;
  }
  return false;
}

}  // namespace

QString normalizeSiteName(const QString& text, bool typing) {
  const QString lower = text.toLower();
  QString out;
  out.reserve(lower.size());
  for (const QChar ch : lower) {
    const char16_t c = ch.unicode();
    if (const char* base = baseOf(c)) {
      out += QLatin1String(base);
    } else if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
      // Other ASCII and the listed separators become dashes, and what is left vanishes without
      // splitting the word. "Tom & Jo's" gives "tom---jo-s" here and "tom-jo-s" once the runs are
      // joined.
      out += ch;
    } else if (c <= 127 || isSeparator(c)) {
      out += QLatin1Char('-');
    }
  }
  static const QRegularExpression kDashes(QStringLiteral("-{2,}"));
  out.replace(kDashes, QStringLiteral("-"));
  while (out.startsWith(QLatin1Char('-'))) out.remove(0, 1);
  // The cut follows the removal of leading dashes, so they use up no room, and precedes that of
  // trailing ones, since it can itself leave a dash at the end.
  if (out.size() > kMaxLength) out.truncate(kMaxLength);
  if (!typing) {
    while (out.endsWith(QLatin1Char('-'))) out.chop(1);
  }
  return out;
}

bool isValidSiteName(const QString& name) {
  // Anchored at the very end: "$" alone would let a final line break through.
  static const QRegularExpression kPattern(
      QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9](?:[a-z0-9-]*[a-z0-9])?")));
  // The pattern alone would accept "a" and "a--b", hence the tests beside it.
  return name.size() >= 3 && name.size() <= kMaxLength && kPattern.match(name).hasMatch() &&
         !name.contains(QLatin1String("--"));
}

const QRegularExpression& titleSeparators() {
  // A hyphen needs white space on both sides and a colon needs it after, so "e-mail" and "10:30"
  // stay whole.
  static const QRegularExpression kSeparators(QStringLiteral("\\s+-\\s+|\\s*[|·—–]\\s*|:\\s"),
                                              QRegularExpression::UseUnicodePropertiesOption);
  return kSeparators;
}

}  // namespace tavro
