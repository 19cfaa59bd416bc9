#include "markdown/markdown_parser.h"

#include <QUrl>
#include <algorithm>
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>
#include <cstring>
#include <memory>
#include <mutex>

namespace tavro {

double MarkdownMetrics::headingTop(int level) {
  static constexpr double kTop[] = {10, 8, 6, 4};
  return level >= 1 && level <= 4 ? kTop[level - 1] : 0;
}

namespace {

const QChar kLineBreak = QChar::LineSeparator;

// A quote or a list item around a leaf block; ids tell containers apart
// within one parse.
struct Frame {
  bool quote = false;
  int id = 0;
  int listId = 0;
  bool tight = false;
  QString marker;
};

struct Leaf {
  MarkdownBlock block;
  QList<Frame> frames;
  /// Goes on from the row before (a long paragraph or code block cut in rows).
  bool continued = false;
};

QString literalOf(cmark_node* node) {
  const char* text = cmark_node_get_literal(node);
  return text ? QString::fromUtf8(text) : QString();
}

QString typeOf(cmark_node* node) { return QString::fromLatin1(cmark_node_get_type_string(node)); }

// Text of a subtree without styles, soft and hard breaks as blanks. A loop,
// not recursion: the tree may be as deep as the reply is long.
QString plainOf(cmark_node* node) {
  QString out;
  cmark_iter* it = cmark_iter_new(node);
  for (cmark_event_type ev; (ev = cmark_iter_next(it)) != CMARK_EVENT_DONE;) {
    cmark_node* c = cmark_iter_get_node(it);
    if (ev != CMARK_EVENT_ENTER || c == node) continue;
    switch (cmark_node_get_type(c)) {
      case CMARK_NODE_SOFTBREAK:
      case CMARK_NODE_LINEBREAK:
        out += QLatin1Char(' ');
        break;
      default:
        if (!cmark_node_first_child(c)) out += literalOf(c);
    }
  }
  cmark_iter_free(it);
  return out;
}

// The source as cmark-gfm counts it (UTF-8 bytes, lines and columns from 1),
// for what is shown as it was written: containers nested too deep, table rows
// past the cap.
class Source {
 public:
  explicit Source(const QByteArray& utf8) : utf8_(utf8) {}

  /// From a line and column to the end of `endLine`, line breaks as U+2028.
  QString text(int line, int column, int endLine) {
    index();
    if (line < 1 || line > int(starts_.size())) return {};
    endLine = std::clamp(endLine, line, int(starts_.size()));
    qsizetype to = endLine < int(starts_.size()) ? starts_[endLine] : utf8_.size();
    while (to > 0 && (utf8_[to - 1] == '\n' || utf8_[to - 1] == '\r')) --to;
    const qsizetype from = std::min(starts_[line - 1] + std::max(column, 1) - 1, to);
    QString out = QString::fromUtf8(utf8_.constData() + from, to - from);
    out.replace(QLatin1String("\r\n"), QString(kLineBreak));
    out.replace(QLatin1Char('\r'), kLineBreak);
    out.replace(QLatin1Char('\n'), kLineBreak);
    return out;
  }

 private:
  void index() {
    if (!starts_.isEmpty()) return;
    starts_.append(0);
    for (qsizetype i = 0; i < utf8_.size(); ++i) {
      const char c = utf8_[i];
      if (c == '\r' && i + 1 < utf8_.size() && utf8_[i + 1] == '\n') continue;
      if (c == '\n' || c == '\r') starts_.append(i + 1);
    }
  }

  const QByteArray& utf8_;
  QList<qsizetype> starts_;
};

// Receives the inline content of one block: text pieces and images.
class InlineSink {
 public:
  virtual ~InlineSink() = default;
  virtual void text(const QString& text, quint8 flags, const QString& target) = 0;
  virtual void image(const QString& address, const QString& alt) = 0;
};

// Past the inline depth cap: the text of the subtree in the styles so far
// (a loop over the subtree, which may be as deep as the text is long).
void textOf(cmark_node* node, quint8 flags, const QString& target, InlineSink& sink) {
  cmark_iter* it = cmark_iter_new(node);
  for (cmark_event_type ev; (ev = cmark_iter_next(it)) != CMARK_EVENT_DONE;) {
    cmark_node* c = cmark_iter_get_node(it);
    if (ev != CMARK_EVENT_ENTER || cmark_node_first_child(c)) continue;
    switch (cmark_node_get_type(c)) {
      case CMARK_NODE_SOFTBREAK:
      case CMARK_NODE_LINEBREAK:
        sink.text(QString(kLineBreak), flags, target);
        break;
      default:
        sink.text(literalOf(c), flags, target);
    }
  }
  cmark_iter_free(it);
}

void walkInline(cmark_node* node, quint8 flags, const QString& target, InlineSink& sink, int depth = 0) {
  // Each nested style is one level of this recursion: bounded.
  auto inner = [&](cmark_node* c, quint8 innerFlags, const QString& innerTarget) {
    if (depth + 1 < MarkdownLimits::maxInlineDepth) {
      walkInline(c, innerFlags, innerTarget, sink, depth + 1);
    } else {
      textOf(c, flags, target, sink);
    }
  };
  for (cmark_node* c = cmark_node_first_child(node); c; c = cmark_node_next(c)) {
    switch (cmark_node_get_type(c)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_HTML_INLINE:  // raw HTML stays text
        sink.text(literalOf(c), flags, target);
        break;
      case CMARK_NODE_SOFTBREAK:
      case CMARK_NODE_LINEBREAK:
        sink.text(QString(kLineBreak), flags, target);
        break;
      case CMARK_NODE_CODE:
        sink.text(literalOf(c), flags | InlineRun::code, target);
        break;
      case CMARK_NODE_EMPH:
        inner(c, flags | InlineRun::italic, target);
        break;
      case CMARK_NODE_STRONG:
        inner(c, flags | InlineRun::bold, target);
        break;
      case CMARK_NODE_LINK: {
        const char* url = cmark_node_get_url(c);
        inner(c, flags | InlineRun::link, url ? QString::fromUtf8(url) : QString());
        break;
      }
      case CMARK_NODE_IMAGE: {
        const char* url = cmark_node_get_url(c);
        sink.image(url ? QString::fromUtf8(url) : QString(), plainOf(c));
        break;
      }
      default:
        if (typeOf(c) == QLatin1String("strikethrough")) {
          inner(c, flags | InlineRun::strike, target);
        } else if (cmark_node_first_child(c)) {
          inner(c, flags, target);
        } else {
          sink.text(literalOf(c), flags, target);
        }
    }
  }
}

// Prose of a paragraph or heading; each image ends the prose before it and
// becomes a block of its own.
class BlockSink : public InlineSink {
 public:
  BlockSink(QList<Leaf>& out, const QList<Frame>& frames, MarkdownKind::Kind kind, int level)
      : out_(out), frames_(frames), kind_(kind), level_(level) {}

  void text(const QString& text, quint8 flags, const QString& target) override { prose_.append(text, flags, target); }

  void image(const QString& address, const QString& alt) override {
    flush();
    MarkdownBlock block;
    block.kind = MarkdownKind::Image;
    block.setAddress(address);
    block.setImageName(blockedImageName(address, alt));
    out_.append(Leaf{block, frames_});
  }

  void flush() {
    prose_.trim();
    if (prose_.isEmpty()) return;
    bool continued = false;
    for (const InlineText& piece : prose_.take().split(MarkdownLimits::maxProseLength)) {
      MarkdownBlock block;
      block.kind = kind_;
      block.level = level_;
      block.content = piece;
      out_.append(Leaf{block, frames_, continued});
      continued = true;
    }
  }

 private:
  QList<Leaf>& out_;
  const QList<Frame>& frames_;
  MarkdownKind::Kind kind_;
  int level_;
  InlineTextBuilder prose_;
};

// A table cell keeps an image in its line: its name, muted, copying its address.
class CellSink : public InlineSink {
 public:
  void text(const QString& text, quint8 flags, const QString& target) override { cell.append(text, flags, target); }
  void image(const QString& address, const QString& alt) override {
    cell.append(blockedImageName(address, alt), InlineRun::muted | InlineRun::link, address);
  }
  InlineTextBuilder cell;
};

// Code in pieces of at most maxCodeLines lines and maxCodeLength code units,
// cut after a line break (a longer line is cut at the limit).
QStringList codePieces(const QString& code) {
  using namespace MarkdownLimits;
  if (code.size() <= maxCodeLength && code.count(QLatin1Char('\n')) < maxCodeLines) return {code};
  QStringList out;
  qsizetype from = 0;
  while (from < code.size()) {
    qsizetype end = from;
    qsizetype lastBreak = -1;
    int lines = 0;
    while (end < code.size() && end - from < maxCodeLength) {
      if (code.at(end++) == QLatin1Char('\n')) {
        lastBreak = end;
        if (++lines == maxCodeLines) break;
      }
    }
    if (end < code.size() && lastBreak > from) end = lastBreak;
    if (end < code.size() && QChar::isHighSurrogate(code.at(end - 1).unicode()) && end - 1 > from) --end;
    QString piece = code.mid(from, end - from);
    if (piece.endsWith(QLatin1Char('\n')) && end < code.size()) piece.chop(1);
    out.append(piece);
    from = end;
  }
  return out;
}

class Flattener {
 public:
  Flattener(QList<Leaf>& out, Source& source) : out_(out), source_(source) {}

  // Recursion over containers is bounded by maxDepth: a deeper quote or list
  // is shown as its text.
  void block(cmark_node* node, const QList<Frame>& frames) {
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_PARAGRAPH:
        prose(node, frames, MarkdownKind::Paragraph, 0);
        break;
      case CMARK_NODE_HEADING:
        prose(node, frames, MarkdownKind::Heading, cmark_node_get_heading_level(node));
        break;
      case CMARK_NODE_CODE_BLOCK: {
        QString code = literalOf(node);
        if (code.endsWith(QLatin1Char('\n'))) code.chop(1);
        const char* info = cmark_node_get_fence_info(node);
        const QString language = info ? QString::fromUtf8(info).trimmed().section(QLatin1Char(' '), 0, 0) : QString();
        bool continued = false;
        for (const QString& piece : codePieces(code)) {
          MarkdownBlock b;
          b.kind = MarkdownKind::Code;
          b.setCode(piece);
          b.setLanguage(language);
          out_.append(Leaf{b, frames, continued});
          continued = true;
        }
        break;
      }
      case CMARK_NODE_HTML_BLOCK: {
        QString text = literalOf(node);
        while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
        text.replace(QLatin1Char('\n'), kLineBreak);
        plain(text, frames);
        break;
      }
      case CMARK_NODE_THEMATIC_BREAK: {
        MarkdownBlock b;
        b.kind = MarkdownKind::Rule;
        out_.append(Leaf{b, frames});
        break;
      }
      case CMARK_NODE_BLOCK_QUOTE: {
        if (frames.size() >= MarkdownLimits::maxDepth) {
          asWritten(node, frames);
          break;
        }
        QList<Frame> inner = frames;
        inner.append(Frame{true, ++ids_, 0, false, {}});
        children(node, inner);
        break;
      }
      case CMARK_NODE_LIST:
        if (frames.size() >= MarkdownLimits::maxDepth) {
          asWritten(node, frames);
        } else {
          list(node, frames);
        }
        break;
      default:
        if (typeOf(node) == QLatin1String("table")) {
          table(node, frames);
        } else {
          children(node, frames);
        }
    }
  }

 private:
  // An empty quote or item still shows its bar or marker.
  void children(cmark_node* node, const QList<Frame>& frames) {
    const qsizetype before = out_.size();
    for (cmark_node* c = cmark_node_first_child(node); c; c = cmark_node_next(c)) block(c, frames);
    if (out_.size() == before) out_.append(Leaf{MarkdownBlock{}, frames});
  }

  void prose(cmark_node* node, const QList<Frame>& frames, MarkdownKind::Kind kind, int level) {
    BlockSink sink(out_, frames, kind, level);
    walkInline(node, 0, QString(), sink);
    sink.flush();
  }

  // Unstyled prose, in rows of at most maxProseLength.
  void plain(const QString& text, const QList<Frame>& frames, bool continued = false) {
    for (const InlineText& piece : InlineText::plain(text).split(MarkdownLimits::maxProseLength)) {
      MarkdownBlock b;
      b.content = piece;
      out_.append(Leaf{b, frames, continued});
      continued = true;
    }
  }

  // A block shown as the text it was written as, from its first line on.
  void asWritten(cmark_node* node, const QList<Frame>& frames) {
    QString text = source_.text(cmark_node_get_start_line(node), cmark_node_get_start_column(node),
                                cmark_node_get_end_line(node));
    if (text.isEmpty()) text = plainOf(node);
    if (text.isEmpty()) {
      out_.append(Leaf{MarkdownBlock{}, frames});
      return;
    }
    plain(text, frames);
  }

  void list(cmark_node* node, const QList<Frame>& frames) {
    const int listId = ++ids_;
    const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
    const bool tight = cmark_node_get_list_tight(node);
    const QString delimiter = cmark_node_get_list_delim(node) == CMARK_PAREN_DELIM ? QStringLiteral(")")
                                                                                    : QStringLiteral(".");
    int number = cmark_node_get_list_start(node);
    for (cmark_node* item = cmark_node_first_child(node); item; item = cmark_node_next(item), ++number) {
      QList<Frame> inner = frames;
      inner.append(Frame{false, ++ids_, listId, tight,
                         ordered ? QString::number(number) + delimiter : QStringLiteral("\u2022")});
      children(item, inner);
    }
  }

  // Rows past maxTableRows or maxTableCells follow the table as written.
  void table(cmark_node* node, const QList<Frame>& frames) {
    using namespace MarkdownLimits;
    const int columns = cmark_gfm_extensions_get_table_columns(node);
    const int keep = std::min(maxTableRows, columns > 0 ? maxTableCells / columns : 0);
    if (keep < 1) {
      asWritten(node, frames);
      return;
    }
    const uint8_t* marks = cmark_gfm_extensions_get_table_alignments(node);
    QList<MarkdownTableData::Align> align;
    for (int i = 0; i < columns; ++i) {
      const char m = marks ? char(marks[i]) : 0;
      align.append(m == 'l'   ? MarkdownTableData::Align::left
                   : m == 'c' ? MarkdownTableData::Align::center
                   : m == 'r' ? MarkdownTableData::Align::right
                              : MarkdownTableData::Align::none);
    }
    QList<QList<InlineText>> rows;
    QString rest;
    for (cmark_node* row = cmark_node_first_child(node); row; row = cmark_node_next(row)) {
      if (rows.size() == keep) {
        rest = source_.text(cmark_node_get_start_line(row), cmark_node_get_start_column(node),
                            cmark_node_get_end_line(node));
        break;
      }
      QList<InlineText> cells;
      for (cmark_node* cell = cmark_node_first_child(row); cell && cells.size() < columns;
           cell = cmark_node_next(cell)) {
        CellSink sink;
        walkInline(cell, 0, QString(), sink);
        sink.cell.trim();
        cells.append(sink.cell.build());
      }
      while (cells.size() < columns) cells.append(InlineText());
      rows.append(cells);
    }
    MarkdownBlock b;
    b.kind = MarkdownKind::Table;
    b.setTable(MarkdownTableData(align, rows));
    out_.append(Leaf{b, frames});
    if (!rest.isEmpty()) plain(rest, frames);
  }

  QList<Leaf>& out_;
  Source& source_;
  int ids_ = 0;
};

int sharedFrames(const QList<Frame>& a, const QList<Frame>& b) {
  int n = 0;
  while (n < a.size() && n < b.size() && a[n].id == b[n].id) ++n;
  return n;
}

int quotesFrom(const QList<Frame>& frames, int from) {
  int n = 0;
  for (int i = from; i < frames.size(); ++i) n += frames[i].quote ? 1 : 0;
  return n;
}

// Between two rows: a list's own spacing when both sit in it (tight lists
// keep their items close), else the block spacing.
double baseSpacing(const QList<Frame>& prev, const QList<Frame>& next, int shared) {
  const bool siblings = shared < prev.size() && shared < next.size() && !prev[shared].quote &&
                        !next[shared].quote && prev[shared].listId == next[shared].listId;
  if (siblings) return prev[shared].tight ? MarkdownMetrics::tightSpacing : MarkdownMetrics::blockSpacing;
  for (int i = shared - 1; i >= 0; --i) {
    if (!prev[i].quote) return prev[i].tight ? MarkdownMetrics::tightSpacing : MarkdownMetrics::blockSpacing;
  }
  return MarkdownMetrics::blockSpacing;
}

// Rows of one list or quote mostly carry equal decorations (a bullet at the
// same place): they share one copy, as a long reply has thousands of them.
class DecorationPool {
 public:
  void share(QList<MarkdownDecoration>& decorations) {
    if (decorations.isEmpty()) return;
    for (const QList<MarkdownDecoration>& known : recent_) {
      if (known == decorations) {
        decorations = known;
        return;
      }
    }
    decorations.squeeze();
    if (recent_.size() == kKept) recent_.removeFirst();
    recent_.append(decorations);
  }

 private:
  static constexpr qsizetype kKept = 16;
  QList<QList<MarkdownDecoration>> recent_;
};

void layOut(QList<Leaf>& leaves, const MarkdownContext& context) {
  using namespace MarkdownMetrics;
  DecorationPool pool;
  for (int i = 0; i < leaves.size(); ++i) {
    Leaf& leaf = leaves[i];
    const QList<Frame>* prev = i > 0 ? &leaves[i - 1].frames : nullptr;
    const QList<Frame>* next = i + 1 < leaves.size() ? &leaves[i + 1].frames : nullptr;
    const int sharedAbove = prev ? sharedFrames(*prev, leaf.frames) : 0;
    const int sharedBelow = next ? sharedFrames(leaf.frames, *next) : 0;
    MarkdownBlock& b = leaf.block;

    const int entered = quotesFrom(leaf.frames, sharedAbove);
    if (prev) {
      b.spacing = baseSpacing(*prev, leaf.frames, sharedAbove) +
                  quotePaddingY * (quotesFrom(*prev, sharedAbove) + entered);
    } else if (context.afterBlocks) {
      b.spacing = blockSpacing + quotePaddingY * (context.openQuotes + entered);
    } else {
      b.spacing = quotePaddingY * entered;
    }
    if (b.kind == MarkdownKind::Heading) b.spacing += headingTop(b.level);
    if (leaf.continued) b.spacing = 0;

    const int exited = quotesFrom(leaf.frames, sharedBelow);
    int enteredSeen = 0;
    int exitedSeen = 0;
    double x = 0;
    b.decorations.clear();
    b.quoted = false;
    for (int f = 0; f < leaf.frames.size(); ++f) {
      const Frame& frame = leaf.frames[f];
      if (frame.quote) {
        b.quoted = true;
        MarkdownDecoration bar;
        bar.x = x;
        bar.width = quoteBar;
        // Through the gap to a row of the same quote, else its padding only.
        bar.extendAbove = f < sharedAbove ? b.spacing : quotePaddingY * (entered - enteredSeen++);
        bar.extendBelow = f < sharedBelow ? 0 : quotePaddingY * (exited - exitedSeen++);
        b.decorations.append(bar);
        x += quoteBar + quotePaddingX;
      } else {
        if (f >= sharedAbove) {
          MarkdownDecoration marker;
          marker.marker = true;
          marker.x = x + bulletPadding;
          marker.width = listIndent - 2 * bulletPadding;
          marker.text = frame.marker;
          b.decorations.append(marker);
        }
        x += listIndent;
      }
    }
    b.inset = x;
    pool.share(b.decorations);
  }
}

// Line starts as the parser counts lines: "\n", "\r\n" or "\r". A final "\r"
// may still become "\r\n", so it does not complete its line yet.
void countSourceLines(QStringView text, ParsedMarkdown& out) {
  out.lineStarts = {0};
  out.completeLines = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r')) {
      if (i + 1 == text.size()) break;
      if (text[i + 1] == QLatin1Char('\n')) ++i;
    } else if (c != QLatin1Char('\n')) {
      continue;
    }
    ++out.completeLines;
    out.lineStarts.append(i + 1);
  }
}

struct NodeFree {
  void operator()(cmark_node* n) const { cmark_node_free(n); }
};
struct ParserFree {
  void operator()(cmark_parser* p) const { cmark_parser_free(p); }
};

}  // namespace

namespace {

qsizetype indentOf(QStringView line) {
  qsizetype i = 0;
  while (i < line.size() && line[i] == QLatin1Char(' ')) ++i;
  return i;
}

bool isBlank(QStringView line) { return line.trimmed().isEmpty(); }

// Cells of a table line, split at pipes not escaped, without the outer ones.
QList<QStringView> cellsOf(QStringView line) {
  line = line.trimmed();
  if (line.startsWith(QLatin1Char('|'))) line = line.sliced(1);
  if (line.endsWith(QLatin1Char('|')) && !line.endsWith(QLatin1String("\\|"))) line.chop(1);
  QList<QStringView> cells;
  qsizetype from = 0;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (line[i] == QLatin1Char('\\')) {
      ++i;
    } else if (line[i] == QLatin1Char('|')) {
      cells.append(line.sliced(from, i - from));
      from = i + 1;
    }
  }
  cells.append(line.sliced(from));
  return cells;
}

// "|---|:-:|": its cells, or 0 when it is no delimiter row.
int delimiterCells(QStringView line) {
  if (indentOf(line) >= 4 || !line.contains(QLatin1Char('|'))) return 0;
  const QList<QStringView> cells = cellsOf(line);
  for (QStringView cell : cells) {
    cell = cell.trimmed();
    if (cell.startsWith(QLatin1Char(':'))) cell = cell.sliced(1);
    if (cell.endsWith(QLatin1Char(':'))) cell.chop(1);
    if (cell.isEmpty() || cell.count(QLatin1Char('-')) != cell.size()) return 0;
  }
  return int(cells.size());
}

bool isTableRow(QStringView line) { return !isBlank(line) && line.contains(QLatin1Char('|')); }

// Line `i` of the text without its line end.
QStringView lineOf(QStringView text, const QList<qsizetype>& starts, qsizetype i) {
  const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : text.size();
  QStringView l = text.sliced(starts[i], end - starts[i]);
  while (l.endsWith(QLatin1Char('\n')) || l.endsWith(QLatin1Char('\r'))) l.chop(1);
  return l;
}

// Lines [first, end) of the text: the rows past the caps of a table.
struct TableRows {
  qsizetype first = 0;
  qsizetype end = 0;
};

// The rows past the caps of each table outside quotes and lists, up to the
// first line that is no row: cmark-gfm (about a second for a table of 2 MB)
// never reads them, they read as written, and the text after them is parsed
// afresh. Fenced code is skipped. The rows follow from the text after the
// table's head only, so a tail parsed from a block's start finds them alike;
// a tail that begins inside them (`inRest`) starts with them.
QList<TableRows> tableRests(QStringView text, const QList<qsizetype>& lineStarts, bool inRest) {
  QList<TableRows> rests;
  const qsizetype lines = lineStarts.size();
  auto line = [&](qsizetype i) { return lineOf(text, lineStarts, i); };
  auto restFrom = [&](qsizetype first) {
    qsizetype end = first;
    while (end < lines && isTableRow(line(end))) ++end;
    rests.append(TableRows{first, end});
    return end;
  };
  QChar fence;
  qsizetype fenceLength = 0;
  for (qsizetype i = inRest ? restFrom(0) : 0; i < lines; ++i) {
    const QStringView l = line(i);
    const qsizetype indent = indentOf(l);
    if (indent < 4 && indent + 3 <= l.size()) {
      const QChar c = l[indent];
      qsizetype run = 0;
      while (indent + run < l.size() && l[indent + run] == c) ++run;
      if ((c == QLatin1Char('`') || c == QLatin1Char('~')) && run >= 3) {
        if (fenceLength == 0) {
          fence = c;
          fenceLength = run;
          continue;
        }
        if (c == fence && run >= fenceLength && isBlank(l.sliced(indent + run))) {
          fenceLength = 0;
          continue;
        }
      }
    }
    if (fenceLength > 0 || i == 0) continue;
    const int columns = delimiterCells(l);
    if (columns == 0) continue;
    const QStringView head = line(i - 1);
    if (isBlank(head) || indentOf(head) >= 4 || head.trimmed().startsWith(QLatin1Char('>')) ||
        cellsOf(head).size() != columns) {
      continue;
    }
    const qsizetype keep = std::min(MarkdownLimits::maxTableRows, MarkdownLimits::maxTableCells / columns);
    if (keep < 1) continue;
    // The head row counts: keep - 1 rows of the body.
    qsizetype j = i + 1;
    while (j < lines && j - i <= keep - 1 && isTableRow(line(j))) ++j;
    if (j - i - 1 == keep - 1 && j < lines && isTableRow(line(j))) j = restFrom(j);
    i = j - 1;
  }
  return rests;
}

// Rows of one part, laid out after what came before it.
void appendRows(QList<Leaf>& leaves, const MarkdownContext& context, ParsedMarkdown& out) {
  layOut(leaves, context);
  out.rows.reserve(out.rows.size() + leaves.size());
  for (Leaf& leaf : leaves) {
    leaf.block.index = int(out.rows.size());
    out.rows.append(std::move(leaf.block));
  }
}

// Rows past a table's caps as written, in pieces of whole lines up to
// maxProseLength (a longer line alone, cut), each piece a top-level block of
// its own: a text growing through them is parsed a piece at a time.
void parseRest(QStringView text, const TableRows& rest, const MarkdownContext& context, ParsedMarkdown& out) {
  const QList<qsizetype>& starts = out.lineStarts;
  auto line = [&](qsizetype i) { return lineOf(text, starts, i); };
  QList<Leaf> leaves;
  TableRest kind = context.tableRest == TableRest::more ? TableRest::more : TableRest::first;
  for (qsizetype first = rest.first; first < rest.end;) {
    qsizetype end = first + 1;
    qsizetype length = line(first).size();
    while (end < rest.end && length + 1 + line(end).size() <= MarkdownLimits::maxProseLength)
      length += 1 + line(end++).size();
    QString piece;
    piece.reserve(length);
    for (qsizetype i = first; i < end; ++i) {
      if (i > first) piece += kLineBreak;
      piece += line(i);
    }
    ParsedMarkdown::Top top;
    top.startLine = int(first) + 1;
    top.firstRow = int(out.rows.size() + leaves.size());
    top.tableRest = kind;
    for (InlineText& row : InlineText::plain(piece).split(MarkdownLimits::maxProseLength)) {
      MarkdownBlock b;
      b.content = std::move(row);
      leaves.append(Leaf{b, {}, kind == TableRest::more || top.rowCount > 0});
      ++top.rowCount;
    }
    out.tops.append(top);
    kind = TableRest::more;
    first = end;
  }
  appendRows(leaves, context, out);
}

void parsePart(QStringView part, const MarkdownContext& context, int lineOffset, ParsedMarkdown& out) {
  const QByteArray utf8 = part.toUtf8();
  std::unique_ptr<cmark_parser, ParserFree> parser(cmark_parser_new(CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE));
  for (const char* name : {"table", "strikethrough"}) {
    cmark_parser_attach_syntax_extension(parser.get(), cmark_find_syntax_extension(name));
  }
  cmark_parser_feed(parser.get(), utf8.constData(), size_t(utf8.size()));
  std::unique_ptr<cmark_node, NodeFree> document(cmark_parser_finish(parser.get()));

  QList<Leaf> leaves;
  Source sourceText(utf8);
  Flattener flatten(leaves, sourceText);
  const int rowsBefore = int(out.rows.size());
  for (cmark_node* top = cmark_node_first_child(document.get()); top; top = cmark_node_next(top)) {
    ParsedMarkdown::Top entry;
    const int start = cmark_node_get_start_line(top);
    entry.startLine = start > 0 ? start + lineOffset : 0;
    entry.firstRow = rowsBefore + int(leaves.size());
    flatten.block(top, {});
    entry.rowCount = rowsBefore + int(leaves.size()) - entry.firstRow;
    if (entry.rowCount > 0) entry.endQuotes = quotesFrom(leaves.last().frames, 0);
    out.tops.append(entry);
  }
  appendRows(leaves, context, out);
}

}  // namespace

ParsedMarkdown parseMarkdown(QStringView source, const MarkdownContext& context) {
  static std::once_flag registered;
  std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });

  ParsedMarkdown out;
  countSourceLines(source, out);
  const qsizetype lines = out.lineStarts.size();
  auto offsetOf = [&](qsizetype line) { return line < lines ? out.lineStarts[line] : source.size(); };
  MarkdownContext partContext = context;
  // What follows a part begins after its last block that gave rows.
  auto after = [&] {
    for (qsizetype k = out.tops.size() - 1; k >= 0; --k) {
      if (out.tops[k].rowCount == 0) continue;
      partContext = MarkdownContext{true, out.tops[k].endQuotes};
      break;
    }
  };
  qsizetype line = 0;
  for (const TableRows& rest : tableRests(source, out.lineStarts, context.tableRest != TableRest::none)) {
    if (rest.first > line) {
      parsePart(source.sliced(offsetOf(line), offsetOf(rest.first) - offsetOf(line)), partContext, int(line), out);
      after();
    }
    parseRest(source, rest, partContext, out);
    after();
    line = rest.end;
  }
  if (line < lines) parsePart(source.sliced(offsetOf(line)), partContext, int(line), out);
  return out;
}

QString blockedImageName(const QString& address, const QString& alt) {
  const QString trimmed = alt.trimmed();
  if (!trimmed.isEmpty()) return trimmed;
  const QUrl url(address);
  QString host = url.host();
  if (host.startsWith(QLatin1String("www."))) host.remove(0, 4);
  return host.isEmpty() ? url.scheme() : host;
}

bool mayDefineReference(QStringView line) {
  // Container marks and blanks may come first ("> [a]: /x", "- [a]: /x").
  qsizetype i = 0;
  while (i < line.size() && (line[i].isSpace() || QStringView(u">-+*.)").contains(line[i]) || line[i].isDigit())) ++i;
  if (i >= line.size() || line[i] != QLatin1Char('[')) return false;
  return line.indexOf(QLatin1String("]:"), i) > i;
}

}  // namespace tavro
