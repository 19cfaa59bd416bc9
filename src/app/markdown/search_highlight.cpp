/*
 * Finds a query in a text regardless of case and of the accents in a fold table, and turns the
 * result into styled runs. Text and query are folded alike, the folded query is looked up in the
 * folded text, and the offsets found cut the original text unchanged. This holds only while
 * foldForSearch() keeps the length of its input.
 */
#include "markdown/search_highlight.h"

#include <QHash>
#include <QRegularExpression>

namespace tavro {

namespace {

// Built once, on first use. foldForSearch() lowers a unit before the lookup, so an upper-case
// letter added as a key would never be reached.
const QHash<char16_t, char16_t>& searchFoldTable() {
  static const QHash<char16_t, char16_t> table = [] {
    QHash<char16_t, char16_t> t;
    const auto add = [&t](char16_t to, std::initializer_list<char16_t> from) {
      for (const char16_t unit : from) t.insert(unit, to);
    };
    add(u'a', {0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x0101});
    add(u'c', {0x00E7, 0x010D, 0x0107});
    add(u'e', {0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0113, 0x0119, 0x011B});
    add(u'i', {0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x012B});
    add(u'n', {0x00F1, 0x0144});
    add(u'o', {0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F8, 0x014D});
    add(u'u', {0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x016B});
    add(u'y', {0x00FD, 0x00FF});
    // One s, not two, because a unit must fold to one unit: "straße" becomes "strase".
    add(u's', {0x00DF});
    add(0x0627, {0x0623, 0x0625, 0x0622});
    return t;
  }();
  return table;
}

}  // namespace

QString foldForSearch(const QString& text) {
  const QHash<char16_t, char16_t>& table = searchFoldTable();
  QString out;
  out.reserve(text.size());
  for (const QChar unit : text) {
    // Full case mapping: a letter whose lower case is longer stays as it is.
    const QString lower = QString(unit).toLower();
    // An example is U+0130, whose lower case takes two units. Appending both would shift the
    // offsets of everything after it.
    if (lower.size() != 1) {
      out.append(unit);
      continue;
    }
    const char16_t low = lower.at(0).unicode();
    // A unit without an entry falls back to its lower case.
    out.append(QChar(table.value(low, low)));
  }
  return out;
}

QList<HighlightSpan> highlightSpans(const QString& text, const QString& query) {
  const QString needle = foldForSearch(query.trimmed());
  if (needle.isEmpty() || text.isEmpty()) return {{0, text.size(), false}};
  const QString hay = foldForSearch(text);
  QList<HighlightSpan> spans;
  qsizetype at = 0;
  // The needle is not empty here, so each match moves the search forward. "Café cafe" searched for
  // "cafe" gives a match at 0 of length 4, a plain span at 4 of length 1 and a match at 5 of
  // length 4.
  while (true) {
    const qsizetype found = hay.indexOf(needle, at);
    if (found < 0) break;
    if (found > at) spans.append({at, found - at, false});
    spans.append({found, needle.size(), true});
    at = found + needle.size();
  }
  if (at < text.size()) spans.append({at, text.size() - at, false});
  return spans;
}

InlineText highlightedText(const QString& text, const QString& query) {
  InlineTextBuilder builder;
  for (const HighlightSpan& span : highlightSpans(text, query))
    builder.append(text.mid(span.start, span.length), span.match ? quint8(InlineRun::bold | InlineRun::code) : 0);
  return builder.build();
}

QString collapseSnippet(const QString& snippet) {
  // With Unicode properties on, \s also matches blanks such as the no-break space.
  static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
  return QString(snippet).replace(blanks, QStringLiteral(" ")).trimmed();
}

}  // namespace tavro

#include "moc_search_highlight.cpp"
