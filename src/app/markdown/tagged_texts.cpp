/*
 * Turns a tagged message into styled runs in one pass: the plain text before each match, the tag's
 * content, then whatever follows the last match. Escaping swaps "<" for a placeholder that is
 * turned back only after matching, so values must be escaped before they join the message.
 */
#include "markdown/tagged_texts.h"

#include <QRegularExpression>

namespace tavro {

namespace {

// Stands for "<" inside an escaped value; turned back after the tags are read.
constexpr char16_t kEscapedLess = u'\uE03C';

// Line feeds become line breaks inside the paragraph.
QString unescape(QString text) {
  text.replace(QChar(kEscapedLess), QLatin1Char('<'));
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return text;
}

}  // namespace

QString escapeTaggedValue(const QString& value) {
  QString out = value;
  out.replace(QLatin1Char('<'), QChar(kEscapedLess));
  return out;
}

InlineText parseTaggedText(const QString& text, const QStringList& linkTags) {
  static const QRegularExpression tag(QStringLiteral("<(\\w+)>(.*?)</\\1>"),
                                      QRegularExpression::DotMatchesEverythingOption);
  InlineTextBuilder out;
  qsizetype at = 0;
  for (auto it = tag.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out.append(unescape(text.mid(at, m.capturedStart() - at)));
    const QString name = m.captured(1);
    const QString content = unescape(m.captured(2));
    if (linkTags.contains(name)) {
      out.append(content, InlineRun::link, name);
    } else if (name == QLatin1String("b")) {
      out.append(content, InlineRun::bold);
    } else {
      out.append(content);
    }
    at = m.capturedEnd();
  }
  // Without a match `at` is still 0 and the whole text goes out here, so a tag that is never
  // closed shows as written.
  out.append(unescape(text.mid(at)));
  return out.build();
}

}  // namespace tavro

#include "moc_tagged_texts.cpp"
