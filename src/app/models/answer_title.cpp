// Titles of generated pages (declared in answer.h).
#include <QHash>
#include <QRegularExpression>

#include "models/answer.h"
#include "models/title_clip.h"

namespace tavro {

namespace {

constexpr auto kInsensitive = QRegularExpression::CaseInsensitiveOption;

// Tries the title tag, then an element with a logo or brand class, then the first heading; the
// first match wins. A title text over 60 characters does not match, as "<" must follow within the
// limit, and the search moves on.
QString titleSource(QStringView html) {
  static const QRegularExpression titleTag(QStringLiteral("<title[^>]*>([^<]{2,60})<"), kInsensitive);
  static const QRegularExpression brandClass(
      QStringLiteral(R"re(class="[^"]*(?:logo|brand)[^"]*"[^>]*>([^<]{2,40})<)re"), kInsensitive);
  // Unlike the other two, this may capture nested tags, which `extractTitle` removes.
  static const QRegularExpression h1(QStringLiteral(R"(<h1[^>]*>([\s\S]{2,160}?)</h1>)"), kInsensitive);
  for (const QRegularExpression* pattern : {&titleTag, &brandClass, &h1}) {
    const auto match = pattern->match(html);
    if (match.hasMatch()) return match.captured(1);
  }
  return {};
}

const QHash<QString, QString>& namedReferences() {
  static const QHash<QString, QString> table{
      {QStringLiteral("amp"), QStringLiteral("&")},         {QStringLiteral("lt"), QStringLiteral("<")},
      {QStringLiteral("gt"), QStringLiteral(">")},          {QStringLiteral("quot"), QStringLiteral("\"")},
      {QStringLiteral("apos"), QStringLiteral("'")},        {QStringLiteral("nbsp"), QStringLiteral(" ")},
      {QStringLiteral("rsquo"), QStringLiteral("\u2019")},  {QStringLiteral("lsquo"), QStringLiteral("\u2018")},
      {QStringLiteral("laquo"), QStringLiteral("\u00ab")},  {QStringLiteral("raquo"), QStringLiteral("\u00bb")},
      {QStringLiteral("eacute"), QStringLiteral("\u00e9")}, {QStringLiteral("egrave"), QStringLiteral("\u00e8")},
      {QStringLiteral("agrave"), QStringLiteral("\u00e0")}, {QStringLiteral("ccedil"), QStringLiteral("\u00e7")},
      {QStringLiteral("hellip"), QStringLiteral("\u2026")}, {QStringLiteral("mdash"), QStringLiteral("\u2014")},
      {QStringLiteral("ndash"), QStringLiteral("\u2013")},
  };
  return table;
}

/// The text of one reference (without "&" and ";"), or nothing to leave it.
std::optional<QString> decodeReference(QStringView body) {
  if (!body.startsWith(u'#')) {
    const auto it = namedReferences().constFind(body.toString().toLower());
    return it == namedReferences().cend() ? std::nullopt : std::optional<QString>(*it);
  }
  const bool hex = body.size() > 1 && (body.at(1) == u'x' || body.at(1) == u'X');
  bool ok = false;
  // "#x41" is read from index 2 in base 16 and "#65" from index 1 in base 10; both give 65, "A". A
  // number too large for the type clears `ok`.
  const qulonglong code = body.mid(hex ? 2 : 1).toULongLong(&ok, hex ? 16 : 10);
  if (!ok || code > 0x10FFFF) return std::nullopt;
  const char32_t ucs4 = char32_t(code);
  return QString::fromUcs4(&ucs4, 1);
}

}  // namespace

// Decodes in a single pass, so "&amp;lt;" becomes "&lt;" and not "<".
QString decodeHtmlEntities(QStringView text) {
  static const QRegularExpression reference(QStringLiteral("&(#[xX][0-9a-fA-F]+|#[0-9]+|[A-Za-z]+);"));
  QString out;
  qsizetype done = 0;
  auto it = reference.globalMatch(text);
  while (it.hasNext()) {
    const auto match = it.next();
    const auto decoded = decodeReference(match.capturedView(1));
    // `done` does not move, so an unknown reference is copied unchanged with the next stretch: in
    // "a &foo; &lt;" the text "a &foo; " is added when "&lt;" is reached.
    if (!decoded) continue;
    out += text.mid(done, match.capturedStart() - done);
    out += *decoded;
    done = match.capturedEnd();
  }
  // A decoded reference ends past 0, so zero means there was none.
  if (done == 0) return text.toString();
  out += text.mid(done);
  return out;
}

QString extractTitle(QStringView html) {
  static const QRegularExpression tags(QStringLiteral("<[^>]+>"));
  static const QRegularExpression spaces(QStringLiteral(R"(\s+)"), QRegularExpression::UseUnicodePropertiesOption);
  QString title = titleSource(html);
  if (title.isEmpty()) return {};
  // Tags go before decoding, otherwise "&lt;b&gt;" would turn into a tag and be lost. Blanks are
  // collapsed after it, so that decoded ones are included.
  title = decodeHtmlEntities(title.remove(tags)).replace(spaces, QStringLiteral(" ")).trimmed();
  return clipTitle(title);
}

}  // namespace tavro
