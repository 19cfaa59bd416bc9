/*
 * Keeps one styled text's layout, size, selection and drawing in step with its properties. A
 * changed content or format value goes through relayout, which fills the SpanLayout, derives the
 * implicit size from it and asks for a repaint; painting, hit tests and selected text then read
 * that same layout. Before the item is complete, values are only stored. The selection is a pair
 * of positions clamped to the content, and taps and hover ask the layout which link lies under the
 * pointer.
 */
#include "markdown/span_text_item.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tavro {

SpanTextItem::SpanTextItem(QQuickItem* parent) : TextureItem(parent) {
  format_.color = Qt::black;
  setAcceptedMouseButtons(Qt::NoButton);
}

// An equal value returns before the costly layout. The signal goes out last, so its handlers
// already see the new size.
template <typename T>
void SpanTextItem::setFormatField(T SpanFormat::*field, const T& value) {
  if (format_.*field == value) return;
  format_.*field = value;
  relayout();
  emit formatChanged();
}

void SpanTextItem::setContent(const InlineText& content) {
  if (content == content_) return;
  content_ = content;
  // Only text with links takes taps; the rest lets them through.
  setAcceptedMouseButtons(content_.hasLinks() ? Qt::LeftButton : Qt::NoButton);
  setAcceptHoverEvents(content_.hasLinks());
  relayout();
  emit contentChanged();
  // A reply that is rewritten keeps what still exists of its selection.
  if (selectionEnd_ > length()) select(selectionStart_, selectionEnd_);
}

void SpanTextItem::setFont(const QFont& font) { setFormatField(&SpanFormat::font, font); }
void SpanTextItem::setColor(const QColor& color) { setFormatField(&SpanFormat::color, color); }
void SpanTextItem::setLineHeight(double height) { setFormatField(&SpanFormat::lineHeight, height); }
void SpanTextItem::setBoldWeight(int weight) { setFormatField(&SpanFormat::boldWeight, weight); }
void SpanTextItem::setBoldColor(const QColor& color) { setFormatField(&SpanFormat::boldColor, color); }
void SpanTextItem::setCodeFont(const QFont& font) { setFormatField(&SpanFormat::codeFont, font); }
void SpanTextItem::setCodeBackground(const QColor& color) { setFormatField(&SpanFormat::codeBackground, color); }
void SpanTextItem::setLinkColor(const QColor& color) { setFormatField(&SpanFormat::linkColor, color); }
void SpanTextItem::setLinkUnderlineColor(const QColor& color) { setFormatField(&SpanFormat::linkUnderline, color); }
void SpanTextItem::setMutedColor(const QColor& color) { setFormatField(&SpanFormat::mutedColor, color); }
void SpanTextItem::setHorizontalAlignment(int alignment) {
  // Only horizontal bits are kept: AlignRight with AlignVCenter is stored as AlignRight, and
  // AlignJustify becomes 0, the paragraph's own start.
  setFormatField(&SpanFormat::alignment, int(alignment & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter)));
}
void SpanTextItem::setRightToLeft(bool rtl) {
  setFormatField(&SpanFormat::fallbackDirection, rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

void SpanTextItem::componentComplete() {
  TextureItem::componentComplete();
  // Must follow the base call, which marks the item complete; until then relayout returns at once.
  relayout();
}

void SpanTextItem::relayout() {
  // Properties set while the item is being made cost one layout, at the end.
  if (!isComponentComplete()) return;
  // The whole content goes in each time, as an earlier fitLines may have left a cut version in the
  // layout.
  layout_.setContent(content_, format_);
  setImplicitWidth(layout_.naturalWidth());
  // Without a width of its own yet, it is as wide as its longest line.
  const double width = this->width() > 0 ? this->width() : implicitWidth();
  layout_.layout(width);
  fitLines(width);
  // Read after fitLines, so a cut text reports its cut height; rounded up so that a height of 40.2
  // gets 41.
  setImplicitHeight(std::ceil(layout_.height()));
  repaint();
  emit layoutChanged();
}

void SpanTextItem::setMaximumLineCount(int lines) {
  lines = std::max(0, lines);
  if (lines == maximumLineCount_) return;
  maximumLineCount_ = lines;
  relayout();
  emit formatChanged();
}

// Expects the layout to hold the whole content, wrapped at `width`. Each try replaces what the
// layout holds.
void SpanTextItem::fitLines(double width) {
  truncated_ = maximumLineCount_ > 0 && layout_.lineCount() > maximumLineCount_;
  if (!truncated_) return;
  // The longest cut that, with its ellipsis, still fits the lines allowed.
  static const QString ellipsis(QChar(0x2026));
  const auto fits = [&](qsizetype length) {
    layout_.setContent(content_.truncated(length, ellipsis), format_);
    layout_.layout(width);
    return layout_.lineCount() <= maximumLineCount_;
  };
  qsizetype low = 0;
  // The whole text is known not to fit, so the longest candidate is one code unit shorter.
  qsizetype high = content_.text().size() - 1;
  while (low < high) {
    // Rounds up so the search ends: with low 4 and high 5, rounding down would try 4 for ever.
    const qsizetype mid = (low + high + 1) / 2;
    if (fits(mid)) low = mid;
    else high = mid - 1;
  }
  // The last try may have failed. With 9 units and room for 4, the tries are 4, 6 and 5, so 4 is
  // laid out again.
  fits(low);
}

void SpanTextItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  TextureItem::geometryChange(newGeometry, oldGeometry);
  // Height is left out because wrapping depends on width alone, and relayout itself can change the
  // height.
  if (newGeometry.width() != oldGeometry.width()) relayout();
}

// Painting adds this offset and hit tests subtract it, so both must use it to agree.
QPointF SpanTextItem::origin() const { return QPointF(0, 0); }

void SpanTextItem::paintContents(QPainter* painter) {
  const SpanSelection selection{selectionStart_, selectionEnd_, selectionColor_, selectedTextColor_};
  layout_.draw(painter, origin(), &selection);
}

void SpanTextItem::setSelectionColor(const QColor& color) {
  if (color == selectionColor_) return;
  selectionColor_ = color;
  // Without a selection the colour shows nowhere, so the texture can stay.
  if (selectionEnd_ > selectionStart_) repaint();
  emit selectionColorsChanged();
}

void SpanTextItem::setSelectedTextColor(const QColor& color) {
  if (color == selectedTextColor_) return;
  selectedTextColor_ = color;
  if (selectionEnd_ > selectionStart_) repaint();
  emit selectionColorsChanged();
}

int SpanTextItem::positionAt(qreal x, qreal y) const { return layout_.positionAt(QPointF(x, y) - origin()); }

// After a swap, the end is clamped from the start upwards. With a text of 6 units, 10 to 4 becomes
// 4 to 6; with 3 units both land on 3, and the empty range is stored as 0, 0, so that clearing
// twice signals once.
void SpanTextItem::select(int start, int end) {
  if (start > end) std::swap(start, end);
  start = std::clamp(start, 0, length());
  end = std::clamp(end, start, length());
  if (start == end) start = end = 0;
  if (start == selectionStart_ && end == selectionEnd_) return;
  selectionStart_ = start;
  selectionEnd_ = end;
  repaint();
  emit selectionChanged();
}

void SpanTextItem::selectAll() { select(0, length()); }

void SpanTextItem::deselect() { select(0, 0); }

QString SpanTextItem::getText(int start, int end) const {
  if (start > end) std::swap(start, end);
  return layout_.textBetween(start, end);
}

std::optional<QString> SpanTextItem::linkAt(const QPointF& point) { return layout_.linkAt(point - origin()); }

void SpanTextItem::mousePressEvent(QMouseEvent* event) { taps_.press(event, linkAt(event->position())); }

void SpanTextItem::mouseReleaseEvent(QMouseEvent* event) {
  // Tests for presence, not for text, so a link with an empty target is still reported.
  if (const std::optional<QString> tapped = taps_.release(linkAt(event->position()))) emit linkActivated(*tapped);
}

void SpanTextItem::hoverMoveEvent(QHoverEvent* event) { LinkTaps::hover(this, linkAt(event->position()).has_value()); }

// No more moves arrive once the pointer has left, so the cursor is reset here.
void SpanTextItem::hoverLeaveEvent(QHoverEvent*) { unsetCursor(); }

}  // namespace tavro

#include "moc_span_text_item.cpp"
