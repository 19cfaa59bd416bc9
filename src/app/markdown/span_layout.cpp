/*
 * Shapes styled text into wrapped lines, measures and draws them, and maps points to text
 * positions or links. setContent() builds the text layout and forgets earlier measurements;
 * layout() then breaks the lines for a width. draw(), positionAt() and linkAt() read those lines,
 * so layout() has to come first, and again after new content. naturalWidth() and minimumWidth()
 * measure on a temporary layout with the same formats, which leaves the placed lines alone.
 */
#include "markdown/span_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLine>
#include <algorithm>
#include <cmath>

namespace tavro {

namespace {

// Logical pixels of a font built from a style (points at 96 dpi).
double emOf(const QFont& font) {
  // A font sized in points has no pixel size set, and 12 points come to 12 / 0.75 = 16 pixels.
  return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() / 0.75;
}

}  // namespace

Qt::LayoutDirection paragraphDirection(const QString& text, Qt::LayoutDirection fallback) {
  // The first character with a strong direction decides. Digits, spaces and punctuation are passed
  // over, so "12 abc" is left to right whatever the fallback.
  for (const QChar c : text) {
    switch (c.direction()) {
      case QChar::DirL:
        return Qt::LeftToRight;
      case QChar::DirR:
      case QChar::DirAL:
        return Qt::RightToLeft;
      default:
        break;
    }
  }
  return fallback;
}

SpanLayout::SpanLayout() = default;
SpanLayout::~SpanLayout() = default;

void SpanLayout::setContent(const InlineText& text, const SpanFormat& format) {
  // Equal content keeps the placed lines and measured widths. layout_ is tested as well, since a
  // first call has to build even when the content equals the defaults.
  if (layout_ && text == text_ && format == format_) return;
  text_ = text;
  format_ = format;
  build();
}

void SpanLayout::build() {
  direction_ = format_.forceLeftToRight ? Qt::LeftToRight
                                        : paragraphDirection(text_.text(), format_.fallbackDirection);
  layout_ = std::make_unique<QTextLayout>(text_.text(), format_.font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTextDirection(direction_);
  int align = format_.alignment;
  if (align == 0) align = direction_ == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
  // The direction has already been turned into a left or right side above, so the alignment is
  // marked as a physical one.
  option.setAlignment(Qt::Alignment(align) | Qt::AlignAbsolute);
  layout_->setTextOption(option);
  layout_->setCacheEnabled(true);

  QList<QTextLayout::FormatRange> ranges;
  for (const InlineRun& run : text_.runs()) {
    QTextCharFormat f;
    if (run.flags & InlineRun::code) {
      // This sets every font property, so it has to come before bold and italic, which it would
      // otherwise overwrite.
      f.setFont(format_.codeFont, QTextCharFormat::FontPropertiesAll);
      if (format_.codeBackground.isValid()) f.setBackground(format_.codeBackground);
    }
    if (run.flags & InlineRun::bold) {
      f.setFontWeight(format_.boldWeight);
      if (format_.boldColor.isValid()) f.setForeground(format_.boldColor);
    }
    if (run.flags & InlineRun::italic) f.setFontItalic(true);
    if (run.flags & InlineRun::strike) f.setFontStrikeOut(true);
    if (run.flags & InlineRun::muted) f.setForeground(format_.mutedColor);
    if (run.flags & InlineRun::link) {
      // For the text colour, muted wins over link and both win over bold. A muted link still keeps
      // its underline.
      if (!(run.flags & InlineRun::muted)) f.setForeground(format_.linkColor);
      f.setFontUnderline(true);
      f.setUnderlineColor(format_.linkUnderline.isValid() ? format_.linkUnderline : format_.linkColor);
    }
    ranges.append(QTextLayout::FormatRange{int(run.start), int(run.length), f});
  }
  layout_->setFormats(ranges);
  // -1 stands for not computed, as real widths are never negative. If width_ kept its old value,
  // layout() would return early for that width and the new text would have no lines.
  width_ = -1;
  natural_ = -1;
  minimum_ = -1;
}

double SpanLayout::placeLines(QTextLayout& layout, double width, double* widest) const {
  const double box = format_.lineHeight > 0 ? emOf(format_.font) * format_.lineHeight : 0;
  double y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The line is broken and shaped for this width here, so its ascent and descent can be read
    // only afterwards.
    line.setLineWidth(width);
    const double natural = line.ascent() + line.descent();
    const double height = std::max(box, natural);
    // The room a taller line box adds is shared above and below the text.
    line.setPosition(QPointF(0, y + (height - natural) / 2));
    y += height;
    if (widest) *widest = std::max(*widest, line.naturalTextWidth());
  }
  layout.endLayout();
  return y;
}

void SpanLayout::layout(double width) {
  if (!layout_) build();
  width = std::max(0.0, width);
  // build() resets width_ to -1, so new content always gets past this check.
  if (width == width_) return;
  width_ = width;
  height_ = placeLines(*layout_, width, nullptr);
  firstBaseline_ = layout_->lineCount() > 0 ? layout_->lineAt(0).position().y() + layout_->lineAt(0).ascent() : 0;
  if (text_.isEmpty()) {
    // An empty paragraph still takes one line (an empty list item shows its marker).
    const QFontMetricsF metrics(format_.font);
    height_ = std::max(metrics.height(), format_.lineHeight > 0 ? emOf(format_.font) * format_.lineHeight : 0);
    firstBaseline_ = (height_ - metrics.height()) / 2 + metrics.ascent();
  }
}

int SpanLayout::lineCount() const { return layout_ ? layout_->lineCount() : 0; }

double SpanLayout::naturalWidth() {
  if (!layout_) build();
  if (natural_ < 0) {
    QTextLayout probe(text_.text(), format_.font);
    probe.setTextOption(layout_->textOption());
    probe.setFormats(layout_->formats());
    natural_ = 0;
    // The width is so large that ordinary text breaks only at its own line separators; the widest
    // line is then the natural width.
    placeLines(probe, 1e7, &natural_);
    // Rounded up, so that a fraction of a pixel lost later does not wrap the text at its natural
    // width.
    natural_ = std::ceil(natural_);
  }
  return natural_;
}

double SpanLayout::minimumWidth() {
  if (!layout_) build();
  if (minimum_ < 0) {
    QTextLayout probe(text_.text(), format_.font);
    QTextOption option = layout_->textOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    probe.setTextOption(option);
    probe.setFormats(layout_->formats());
    // QTextLayout::minimumWidth() is valid only after the lines have been laid out. The height
    // returned here is not needed.
    placeLines(probe, 0, nullptr);
    minimum_ = std::ceil(probe.minimumWidth());
  }
  return minimum_;
}

void SpanLayout::draw(QPainter* painter, const QPointF& at, const SpanSelection* selection) const {
  if (!layout_ || width_ < 0) return;
  // Text without a colour of its own takes the painter's pen. The pen is not restored, so a caller
  // that goes on drawing has to set its own again.
  painter->setPen(format_.color);
  QList<QTextLayout::FormatRange> selections;
  if (selection && selection->end > selection->start) {
    QTextCharFormat f;
    f.setBackground(selection->background);
    if (selection->foreground.isValid()) f.setForeground(selection->foreground);
    selections.append(QTextLayout::FormatRange{selection->start, selection->end - selection->start, f});
  }
  layout_->draw(painter, at, selections);
}

int SpanLayout::positionAt(const QPointF& point) const {
  if (!layout_ || width_ < 0 || layout_->lineCount() == 0) return 0;
  const int count = layout_->lineCount();
  // The last line is the default, so a point below the text lands there, while a point above it
  // lands in the first line.
  int index = count - 1;
  for (int i = 0; i + 1 < count; ++i) {
    // The boundary between two lines is halfway through the room between them.
    const QTextLine line = layout_->lineAt(i);
    // A line ending at 22 and the next starting at 26 meet at 24, so no point falls between lines.
    const double boundary = (line.y() + line.height() + layout_->lineAt(i + 1).y()) / 2;
    if (point.y() < boundary) {
      index = i;
      break;
    }
  }
  const QTextLine line = layout_->lineAt(index);
  // Past the end of a wrapped line: before the space it wrapped at.
  const int position = line.xToCursor(point.x(), QTextLine::CursorBetweenCharacters);
  return std::clamp(position, 0, int(text_.text().size()));
}

QString SpanLayout::textBetween(int start, int end) const {
  const QString& text = text_.text();
  start = std::clamp(start, 0, int(text.size()));
  // Clamped from start upwards, so a reversed range gives an empty string.
  end = std::clamp(end, start, int(text.size()));
  QString part = text.mid(start, end - start);
  part.replace(QChar(0x2028), QLatin1Char('\n'));
  return part;
}

std::pair<int, int> wordRangeAt(const QString& text, int position) {
  const int length = int(text.size());
  position = std::clamp(position, 0, length);
  if (length == 0) return {0, 0};
  // At the end of the text, the last word.
  if (position == length) --position;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
  finder.setPosition(position);
  // In "one two" the boundaries are 0, 3, 4 and 7. Position 5 gives {4, 7}, position 4 is itself a
  // boundary and gives the same, and position 3 gives the space, {3, 4}.
  int start = position;
  if (!finder.isAtBoundary()) start = int(finder.toPreviousBoundary());
  // The search backwards may have moved the finder, so the search forwards starts from the
  // position again.
  finder.setPosition(position);
  int end = int(finder.toNextBoundary());
  if (start < 0) start = 0;
  if (end < 0) end = length;
  return {start, end};
}

std::optional<QString> SpanLayout::linkAt(const QPointF& point) const {
  if (!layout_ || width_ < 0 || !text_.hasLinks()) return std::nullopt;
  for (int i = 0; i < layout_->lineCount(); ++i) {
    const QTextLine line = layout_->lineAt(i);
    const QRectF box = line.naturalTextRect();
    if (point.y() < box.top() || point.y() >= box.bottom()) continue;
    // This box covers only the text itself, so the empty room beside a short line does not count
    // as a link.
    if (point.x() < box.left() || point.x() > box.right()) return std::nullopt;
    const int position = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
    // The cursor sits before the character under the point, or after it when
    // the point is in its second half: look at both sides.
    for (const int candidate : {position, position - 1}) {
      // Either candidate may lie outside this line: position can be just past its last character,
      // and position - 1 can belong to the line before.
      if (candidate < line.textStart() || candidate >= line.textStart() + line.textLength()) continue;
      const double a = line.cursorToX(candidate);
      const double b = line.cursorToX(candidate + 1);
      // In right-to-left text the cursor moves left as the position grows, so the two edges are
      // put in order first.
      if (point.x() >= std::min(a, b) && point.x() <= std::max(a, b)) return text_.targetAt(candidate);
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace tavro
