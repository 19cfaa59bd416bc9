#include "markdown/markdown_parser.h"

#include <QUrl>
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
};

QString literalOf(cmark_node* node) {
  const char* text = cmark_node_get_literal(node);
  return text ? QString::fromUtf8(text) : QString();
}

QString typeOf(cmark_node* node) { return QString::fromLatin1(cmark_node_get_type_string(node)); }

QString plainOf(cmark_node* node) {
  QString out;
  for (cmark_node* c = cmark_node_first_child(node); c; c = cmark_node_next(c)) {
    switch (cmark_node_get_type(c)) {
      case CMARK_NODE_SOFTBREAK:
      case CMARK_NODE_LINEBREAK:
        out += QLatin1Char(' ');
        break;
      default:
        out += cmark_node_first_child(c) ? plainOf(c) : literalOf(c);
    }
  }
  return out;
}

// Receives the inline content of one block: text pieces and images.
class InlineSink {
 public:
  virtual ~InlineSink() = default;
  virtual void text(const QString& text, quint8 flags, const QString& target) = 0;
  virtual void image(const QString& address, const QString& alt) = 0;
};

void walkInline(cmark_node* node, quint8 flags, const QString& target, InlineSink& sink) {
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
        walkInline(c, flags | InlineRun::italic, target, sink);
        break;
      case CMARK_NODE_STRONG:
        walkInline(c, flags | InlineRun::bold, target, sink);
        break;
      case CMARK_NODE_LINK: {
        const char* url = cmark_node_get_url(c);
        walkInline(c, flags | InlineRun::link, url ? QString::fromUtf8(url) : QString(), sink);
        break;
      }
      case CMARK_NODE_IMAGE: {
        const char* url = cmark_node_get_url(c);
        sink.image(url ? QString::fromUtf8(url) : QString(), plainOf(c));
        break;
      }
      default:
        if (typeOf(c) == QLatin1String("strikethrough")) {
          walkInline(c, flags | InlineRun::strike, target, sink);
        } else if (cmark_node_first_child(c)) {
          walkInline(c, flags, target, sink);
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
    block.address = address;
    block.imageName = blockedImageName(address, alt);
    out_.append(Leaf{block, frames_});
  }

  void flush() {
    prose_.trim();
    if (prose_.isEmpty()) return;
    MarkdownBlock block;
    block.kind = kind_;
    block.level = level_;
    block.content = prose_.build();
    out_.append(Leaf{block, frames_});
    prose_.clear();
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

MarkdownTableData tableOf(cmark_node* table) {
  const int columns = cmark_gfm_extensions_get_table_columns(table);
  const uint8_t* marks = cmark_gfm_extensions_get_table_alignments(table);
  QList<MarkdownTableData::Align> align;
  for (int i = 0; i < columns; ++i) {
    const char m = marks ? char(marks[i]) : 0;
    align.append(m == 'l'   ? MarkdownTableData::Align::left
                 : m == 'c' ? MarkdownTableData::Align::center
                 : m == 'r' ? MarkdownTableData::Align::right
                            : MarkdownTableData::Align::none);
  }
  QList<QList<InlineText>> rows;
  for (cmark_node* row = cmark_node_first_child(table); row; row = cmark_node_next(row)) {
    QList<InlineText> cells;
    for (cmark_node* cell = cmark_node_first_child(row); cell; cell = cmark_node_next(cell)) {
      CellSink sink;
      walkInline(cell, 0, QString(), sink);
      sink.cell.trim();
      cells.append(sink.cell.build());
    }
    while (cells.size() < columns) cells.append(InlineText());
    rows.append(cells);
  }
  return MarkdownTableData(align, rows);
}

class Flattener {
 public:
  explicit Flattener(QList<Leaf>& out) : out_(out) {}

  void block(cmark_node* node, const QList<Frame>& frames) {
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_PARAGRAPH:
        prose(node, frames, MarkdownKind::Paragraph, 0);
        break;
      case CMARK_NODE_HEADING:
        prose(node, frames, MarkdownKind::Heading, cmark_node_get_heading_level(node));
        break;
      case CMARK_NODE_CODE_BLOCK: {
        MarkdownBlock b;
        b.kind = MarkdownKind::Code;
        b.code = literalOf(node);
        if (b.code.endsWith(QLatin1Char('\n'))) b.code.chop(1);
        const char* info = cmark_node_get_fence_info(node);
        b.language = info ? QString::fromUtf8(info).trimmed().section(QLatin1Char(' '), 0, 0) : QString();
        out_.append(Leaf{b, frames});
        break;
      }
      case CMARK_NODE_HTML_BLOCK: {
        QString text = literalOf(node);
        while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
        text.replace(QLatin1Char('\n'), kLineBreak);
        MarkdownBlock b;
        b.content = InlineText::plain(text);
        out_.append(Leaf{b, frames});
        break;
      }
      case CMARK_NODE_THEMATIC_BREAK: {
        MarkdownBlock b;
        b.kind = MarkdownKind::Rule;
        out_.append(Leaf{b, frames});
        break;
      }
      case CMARK_NODE_BLOCK_QUOTE: {
        QList<Frame> inner = frames;
        inner.append(Frame{true, ++ids_, 0, false, {}});
        children(node, inner);
        break;
      }
      case CMARK_NODE_LIST:
        list(node, frames);
        break;
      default:
        if (typeOf(node) == QLatin1String("table")) {
          MarkdownBlock b;
          b.kind = MarkdownKind::Table;
          b.table = tableOf(node);
          out_.append(Leaf{b, frames});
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

  QList<Leaf>& out_;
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

void layOut(QList<Leaf>& leaves, const MarkdownContext& context) {
  using namespace MarkdownMetrics;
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

ParsedMarkdown parseMarkdown(QStringView source, const MarkdownContext& context) {
  static std::once_flag registered;
  std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });

  ParsedMarkdown out;
  countSourceLines(source, out);
  const QByteArray utf8 = source.toUtf8();
  std::unique_ptr<cmark_parser, ParserFree> parser(cmark_parser_new(CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE));
  for (const char* name : {"table", "strikethrough"}) {
    cmark_parser_attach_syntax_extension(parser.get(), cmark_find_syntax_extension(name));
  }
  cmark_parser_feed(parser.get(), utf8.constData(), size_t(utf8.size()));
  std::unique_ptr<cmark_node, NodeFree> document(cmark_parser_finish(parser.get()));

  QList<Leaf> leaves;
  Flattener flatten(leaves);
  for (cmark_node* top = cmark_node_first_child(document.get()); top; top = cmark_node_next(top)) {
    ParsedMarkdown::Top entry;
    entry.startLine = cmark_node_get_start_line(top);
    entry.firstRow = int(leaves.size());
    flatten.block(top, {});
    entry.rowCount = int(leaves.size()) - entry.firstRow;
    if (entry.rowCount > 0) entry.endQuotes = quotesFrom(leaves.last().frames, 0);
    out.tops.append(entry);
  }
  layOut(leaves, context);
  out.rows.reserve(leaves.size());
  for (Leaf& leaf : leaves) {
    leaf.block.index = int(out.rows.size());
    out.rows.append(std::move(leaf.block));
  }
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
