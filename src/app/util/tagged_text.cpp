/*
 * Splits a tagged text into spans and rebuilds it as styled or plain text. Tags are matched on the
 * raw text and entities decoded afterwards, so an escaped bracket never counts as a tag;
 * `taggedStyledText` then escapes each span's text again before adding its own markup.
 */
#include "util/tagged_text.h"

#include <QRegularExpression>

namespace tavro {

namespace {

QString decodeEntities(QString text) {
  text.replace(QLatin1String("&lt;"), QLatin1String("<"));
  text.replace(QLatin1String("&gt;"), QLatin1String(">"));
  // The ampersand comes last: decoded first, "&amp;lt;" would become "&lt;" and then "<", though
  // it stands for the text "&lt;".
  text.replace(QLatin1String("&amp;"), QLatin1String("&"));
  return text;
}

QString escapeStyled(const QString& text) {
  // Escaping comes before the line breaks are replaced, or the inserted break tags would be
  // escaped too.
  QString out = text.toHtmlEscaped();
  out.replace(QLatin1Char('\n'), QLatin1String("<br>"));
  return out;
}

}  // namespace

QString escapeTaggedValue(const QString& value) {
  QString out = value;
  // The ampersand goes first, or those of the entities added below would be escaped again.
  out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
  out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
  out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
  return out;
}

QList<TaggedSpan> taggedSpans(const QString& text) {
  // Spans do not nest: a tag inside another span stays in its text as literal characters.
  static const QRegularExpression span(QStringLiteral("<(\\w+)>(.*?)</\\1>"),
                                       QRegularExpression::DotMatchesEverythingOption);
  QList<TaggedSpan> out;
  qsizetype at = 0;
  for (auto it = span.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    // Text between matches becomes a span with an empty tag. Words, a `b` span and a final period
    // give three spans, tagged empty, "b" and empty.
    if (match.capturedStart() > at) out.append({QString(), decodeEntities(text.mid(at, match.capturedStart() - at))});
    out.append({match.captured(1), decodeEntities(match.captured(2))});
    at = match.capturedEnd();
  }
  if (at < text.size()) out.append({QString(), decodeEntities(text.mid(at))});
  return out;
}

QString taggedStyledText(const QString& text, const QStringList& links, const QColor& boldColor) {
  QString out;
  for (const TaggedSpan& span : taggedSpans(text)) {
    const QString shown = escapeStyled(span.text);
    // Links are tested first, so a `b` listed in `links` becomes a link. A tag holds word
    // characters only, so it cannot close the quoted address.
    if (!span.tag.isEmpty() && links.contains(span.tag))
      out += QLatin1String("<a href=\"tag:") + span.tag + QLatin1String("\">") + shown + QLatin1String("</a>");
    else if (span.tag == QLatin1String("b"))
      out += QLatin1String("<b><font color=\"") + boldColor.name(QColor::HexRgb) + QLatin1String("\">") + shown +
             QLatin1String("</font></b>");
    else
      out += shown;
  }
  return out;
}

QString TaggedTextFormat::plain(const QString& text) const {
  QString out;
  for (const TaggedSpan& span : taggedSpans(text)) out += span.text;
  return out;
}

}  // namespace tavro
