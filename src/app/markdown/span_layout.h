#pragma once
// Lays out one InlineText with QTextLayout (a plain layout engine: no markup,
// no resources) and draws it: line boxes of the style's line height, the
// paragraph's direction from its first strong character, links found by point.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QTextLayout>
#include <memory>
#include <optional>
#include <utility>

#include "markdown/inline_text.h"

class QPainter;

namespace tavro {

/// How an InlineText is drawn.
struct SpanFormat {
  QFont font;
  QColor color;
  /// Line box as a multiple of the font size; 0 keeps the font's own height.
  double lineHeight = 0;
  int boldWeight = 700;
  /// Colour of bold runs; unset: the text's colour.
  QColor boldColor;
  QFont codeFont;
  QColor codeBackground;
  QColor linkColor;
  QColor linkUnderline;
  QColor mutedColor;
  /// Qt::AlignLeft, AlignRight or AlignHCenter; 0 aligns to the start of the
  /// paragraph's own direction.
  int alignment = 0;
  /// Direction of a text without a strong character.
  Qt::LayoutDirection fallbackDirection = Qt::LeftToRight;
  /// Lay out left to right whatever the text holds (code).
  bool forceLeftToRight = false;

  bool operator==(const SpanFormat&) const = default;
};

/// A range of an InlineText drawn as selected.
struct SpanSelection {
  int start = 0;
  int end = 0;
  QColor background;
  /// Unset: the text keeps its colours.
  QColor foreground;
};

class SpanLayout {
 public:
  SpanLayout();
  ~SpanLayout();

  void setContent(const InlineText& text, const SpanFormat& format);
  const InlineText& content() const { return text_; }
  /// Wraps at `width` (ignored when already laid out at that width).
  void layout(double width);

  double height() const { return height_; }
  /// Widest line without wrapping (the width to shrink-wrap to).
  double naturalWidth();
  /// Width of the longest unbreakable piece.
  double minimumWidth();
  /// Distance from the top to the first line's baseline.
  double firstBaseline() const { return firstBaseline_; }
  Qt::LayoutDirection direction() const { return direction_; }
  /// Lines at the width laid out last.
  int lineCount() const;

  /// Draws the text, with `selection` (when given and not empty) highlighted under it.
  void draw(QPainter* painter, const QPointF& at, const SpanSelection* selection = nullptr) const;
  /// The cursor position nearest a point (layout coordinates), 0 to the
  /// text's length: above the first line it falls on the first line, below
  /// the last on the last, beside a line at its visual edge.
  int positionAt(const QPointF& point) const;
  /// The text between two positions, line breaks as "\n".
  QString textBetween(int start, int end) const;
  /// The link under a point (in layout coordinates): its target, which may be
  /// empty; nothing when the point is not over a link.
  std::optional<QString> linkAt(const QPointF& point) const;

 private:
  void build();
  double placeLines(QTextLayout& layout, double width, double* widest) const;

  InlineText text_;
  SpanFormat format_;
  std::unique_ptr<QTextLayout> layout_;
  Qt::LayoutDirection direction_ = Qt::LeftToRight;
  double width_ = -1;
  double height_ = 0;
  double firstBaseline_ = 0;
  double natural_ = -1;
  double minimum_ = -1;
};

/// The word (or run of spaces or punctuation) around a position of a text:
/// [start, end); empty at the end of an empty text.
std::pair<int, int> wordRangeAt(const QString& text, int position);

/// The direction of a text's first strong character, or `fallback`.
Qt::LayoutDirection paragraphDirection(const QString& text, Qt::LayoutDirection fallback);

}  // namespace tavro
