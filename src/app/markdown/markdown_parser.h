#pragma once
// Markdown (CommonMark with tables and strikethrough) into our block model,
// through cmark-gfm. Raw HTML is kept as its text, images become blocked-image
// blocks, soft line breaks stay line breaks. Nothing here reaches the network.

#include <QList>
#include <QString>
#include <QStringView>

#include "markdown/markdown_block.h"

namespace tavro {

/// Spacing of the reply style sheet, in logical pixels (the same in every theme).
namespace MarkdownMetrics {
inline constexpr double blockSpacing = 12;
/// Between the items of a list written without blank lines.
inline constexpr double tightSpacing = 4;
inline constexpr double listIndent = 24;
inline constexpr double bulletPadding = 3;
inline constexpr double quoteBar = 3;
inline constexpr double quotePaddingX = 14;
inline constexpr double quotePaddingY = 2;
/// Extra space above headings 1 to 4 (5 and 6: none).
double headingTop(int level);
}  // namespace MarkdownMetrics

/// Bounds on what a reply can make of our rows (its text is outside input).
namespace MarkdownLimits {
/// Quotes and list items around a block; a deeper one reads as the text it was
/// written as, inside the last level kept.
inline constexpr int maxDepth = 16;
/// Emphasis, strike-through and links inside one another; deeper ones keep
/// the styles so far.
inline constexpr int maxInlineDepth = 32;
/// A table's rows (head row included) and cells; the rows past either follow
/// the table as text.
inline constexpr int maxTableRows = 200;
inline constexpr int maxTableCells = 1000;
/// Prose and code longer than this go on in further rows: one row draws one
/// texture, and rows are built only near the visible part.
inline constexpr qsizetype maxProseLength = 4000;
inline constexpr int maxCodeLines = 200;
inline constexpr qsizetype maxCodeLength = 16000;
}  // namespace MarkdownLimits

/// Where a piece of the rows past a table's caps lies in them: they read as
/// written, in pieces of whole lines, each after the first with no space above.
enum class TableRest : quint8 { none, first, more };

/// What lies before the text being parsed, for the first block's space.
struct MarkdownContext {
  bool afterBlocks = false;
  /// Quotes that the last block before it sits in (each adds its bottom padding).
  int openQuotes = 0;
  /// The text begins with rows past a table's caps.
  TableRest tableRest = TableRest::none;
};

struct ParsedMarkdown {
  /// One top-level block of the source and the rows it gave.
  struct Top {
    int startLine = 0;  ///< 1-based; 0 when the parser gave none
    int firstRow = 0;
    int rowCount = 0;
    int endQuotes = 0;  ///< quotes around its last row
    TableRest tableRest = TableRest::none;  ///< a piece of rows past a table's caps
  };
  QList<MarkdownBlock> rows;
  QList<Top> tops;
  /// Offset of the start of each line (index 0 is line 1).
  QList<qsizetype> lineStarts;
  /// Lines that end with a line break.
  int completeLines = 0;
};

ParsedMarkdown parseMarkdown(QStringView source, const MarkdownContext& context = {});

/// The name a blocked image shows: its alternative text trimmed, else the
/// address's host without "www.", else the address's scheme.
QString blockedImageName(const QString& address, const QString& alt);

/// Whether a line may be a link reference definition, which changes how
/// earlier text reads and so rules out parsing only the tail.
bool mayDefineReference(QStringView line);

}  // namespace tavro
