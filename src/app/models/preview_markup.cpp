/*
 * Works on HTML as plain text with regular expressions, without building a document tree. A tag's
 * attributes go through HtmlAttributes: parse reads them into an ordered list, set and remove
 * change it, and text writes it back. Names are compared exactly against the lower-cased list, so
 * callers pass them in lower case. The free functions return new text and leave their input alone;
 * the only state kept between calls is the compiled patterns.
 */
#include "models/preview_markup.h"

#include <QStringDecoder>

namespace tavro::preview {

namespace {

// "</" + word in any letter case becomes "<\/" + the word as written, which
// an HTML parser no longer reads as the end of the element while scripts and
// style sheets read the same text.
QString escapeClosing(const QString& text, QLatin1StringView closing) {
  qsizetype at = text.indexOf(closing, 0, Qt::CaseInsensitive);
  if (at < 0) return text;
  QString out;
  out.reserve(text.size() + 16);
  qsizetype from = 0;
  while (at >= 0) {
    // Copies up to and including "<", adds the backslash and resumes at "/": "a</style>b" is built
    // from "a<", "\" and "/style>b".
    out.append(QStringView(text).mid(from, at + 1 - from));
    out.append(u'\\');
    from = at + 1;
    at = text.indexOf(closing, at + closing.size(), Qt::CaseInsensitive);
  }
  out.append(QStringView(text).mid(from));
  return out;
}

// Gives -1 for anything but a hexadecimal digit, which percentDecode takes as failure.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Values are kept as source text, with character references not decoded. A bare "defer" has no
// value while alt="" has an empty one, and text writes each back in its own form.
HtmlAttributes HtmlAttributes::parse(QStringView text) {
  static const QRegularExpression attribute(
      QStringLiteral(R"RE(([^\s"'<>/=]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))?)RE"));
  HtmlAttributes out;
  auto it = attribute.globalMatch(text);
  while (it.hasNext()) {
    const auto match = it.next();
    const QString name = match.captured(1).toLower();
    if (out.has(name)) continue;
    std::optional<QString> value;
    for (int group : {2, 3, 4}) {
      if (match.capturedStart(group) >= 0) {
        value = match.captured(group);
        break;
      }
    }
    out.entries_.append({name, value});
  }
  return out;
}

bool HtmlAttributes::has(const QString& name) const {
  for (const auto& entry : entries_) {
    if (entry.first == name) return true;
  }
  return false;
}

// A bare attribute and a missing one look alike here; has tells them apart, which is how
// inlineScripts recognises defer.
std::optional<QString> HtmlAttributes::value(const QString& name) const {
  for (const auto& entry : entries_) {
    if (entry.first == name) return entry.second;
  }
  return std::nullopt;
}

// An existing attribute keeps its position; a new one goes to the end.
void HtmlAttributes::set(const QString& name, const QString& value) {
  for (auto& entry : entries_) {
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  }
  entries_.append({name, value});
}

void HtmlAttributes::remove(const QString& name) {
  entries_.removeIf([&name](const auto& entry) { return entry.first == name; });
}

QString HtmlAttributes::text() const {
  QString out;
  for (const auto& [name, value] : entries_) {
    out += u' ' + name;
    if (value) {
      // "&" stays as it is because parse left references undecoded, and escaping it would change
      // them. A value written as 'say "hi"' comes out as "say &quot;hi&quot;".
      QString quoted = *value;
      out += QLatin1String("=\"") + quoted.replace(u'"', QLatin1String("&quot;")) + u'"';
    }
  }
  return out;
}

// "img/a:b.png" has no scheme, since the slash comes before the colon.
bool hasScheme(QStringView reference) {
  static const QRegularExpression scheme(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]*:"));
  return scheme.match(reference).hasMatch();
}

const QRegularExpression& linkTagPattern() {
  static const QRegularExpression pattern(QStringLiteral(R"(<link\b([^>]*)>)"),
                                          QRegularExpression::CaseInsensitiveOption);
  return pattern;
}

const QRegularExpression& bodyClosePattern() {
  static const QRegularExpression pattern(QStringLiteral(R"(</body\s*>)"), QRegularExpression::CaseInsensitiveOption);
  return pattern;
}

QString escapeStyle(const QString& css) { return escapeClosing(css, QLatin1StringView("</style")); }

QString escapeScript(const QString& script) { return escapeClosing(script, QLatin1StringView("</script")); }

QString escapeAttribute(const QString& value) {
  QString out = value;
  // "&" must be first: replaced later, it would also hit the "&" of "&quot;" and give
  // "&amp;quot;".
  out.replace(u'&', QLatin1String("&amp;"));
  out.replace(u'"', QLatin1String("&quot;"));
  out.replace(u'<', QLatin1String("&lt;"));
  return out;
}

// Matches are found in the original text, so what the callback returns is not scanned again. The
// callback runs in text order, which keeps deferred scripts in document order.
QString replaceMatches(const QString& text, const QRegularExpression& pattern,
                       const std::function<QString(const QRegularExpressionMatch&)>& replace) {
  auto it = pattern.globalMatch(text);
  if (!it.hasNext()) return text;
  QString out;
  out.reserve(text.size());
  qsizetype from = 0;
  while (it.hasNext()) {
    const auto match = it.next();
    out.append(QStringView(text).mid(from, match.capturedStart() - from));
    out.append(replace(match));
    from = match.capturedEnd();
  }
  out.append(QStringView(text).mid(from));
  return out;
}

QString insertBeforeLast(const QString& text, const QRegularExpression& pattern, const QString& insertion) {
  // Walks through every match to keep the last, so a "</body>" quoted earlier, as in a script's
  // text, does not attract the insertion.
  qsizetype at = -1;
  auto it = pattern.globalMatch(text);
  while (it.hasNext()) at = it.next().capturedStart();
  if (at < 0) return text + insertion;
  QString out = text;
  out.insert(at, insertion);
  return out;
}

std::optional<QString> percentDecode(QStringView text) {
  if (!text.contains(u'%')) return text.toString();
  const QByteArray bytes = text.toUtf8();
  QByteArray decoded;
  decoded.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '%') {
      decoded.append(bytes[i]);
      continue;
    }
    // Two more bytes must follow the "%": "%41" passes and gives 4 * 16 + 1 = 65, the letter A,
    // while "%4" fails.
    if (i + 2 >= bytes.size()) return std::nullopt;
    const int high = hexValue(bytes[i + 1]);
    const int low = hexValue(bytes[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded.append(static_cast<char>(high * 16 + low));
    i += 2;
  }
  // Decoding waits until all bytes are gathered because one character may span several escapes, as
  // "%C3%A9" does for "é". Stateless makes a sequence cut off at the end an error instead of
  // waiting for more input.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString out = utf8.decode(decoded);
  if (utf8.hasError()) return std::nullopt;
  return out;
}

// "css/site/a.css" gives "css/site"; "a.css" gives the empty text, which resolve treats as the
// project root.
QString dirOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  return slash < 0 ? QString() : path.left(slash);
}

}  // namespace tavro::preview
