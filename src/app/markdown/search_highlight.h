#pragma once
// Highlighting a search query in a result: the query and the text are folded
// through one table (case, Latin accents, Arabic alef forms) that keeps one
// UTF-16 unit per unit, so a match in the folded text is the same range of
// the text as written. The spans become an InlineText drawn by SpanText:
// plain text and ranges, never markup.

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "markdown/inline_text.h"

namespace tavro {

/// Lower case and the fold table, one output unit per input unit.
QString foldForSearch(const QString& text);

/// One piece of a highlighted text, in UTF-16 units.
struct HighlightSpan {
  qsizetype start = 0;
  qsizetype length = 0;
  bool match = false;
  bool operator==(const HighlightSpan&) const = default;
};

/// Spans spelling the whole text, the query's occurrences marked, taken from
/// left to right without overlap. A blank query or an empty text gives one
/// plain span.
QList<HighlightSpan> highlightSpans(const QString& text, const QString& query);

/// The spans as an InlineText: a match is a bold run that is also a code run,
/// so SpanText draws it with its bold colour and weight on the code background
/// (the sidebar sets the code font to the text's own font).
InlineText highlightedText(const QString& text, const QString& query);

/// A snippet with every run of white space made one space, trimmed.
QString collapseSnippet(const QString& snippet);

/// QML "SearchHighlight": the helpers above for the sidebar's result tiles.
class SearchHighlight : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;
  Q_INVOKABLE tavro::InlineText highlight(const QString& text, const QString& query) const {
    return highlightedText(text, query);
  }
  Q_INVOKABLE QString collapse(const QString& snippet) const { return collapseSnippet(snippet); }
};

}  // namespace tavro
