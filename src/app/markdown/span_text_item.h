#pragma once
// QML "SpanText": one InlineText drawn with its styles, wrapped at the item's
// width. A tap on a link reports the link's target and opens nothing. It
// shows a selection it is given (the same calls as a TextEdit: positionAt,
// select, selectedText) but takes no drags itself: the view that holds it
// selects across items. Used by Markdown paragraphs and headings and by
// tagged texts.

#include <QColor>
#include <QFont>
#include <QtQml/qqmlregistration.h>

#include "markdown/link_taps.h"
#include "markdown/span_layout.h"
#include "markdown/texture_item.h"

namespace tavro {

class SpanTextItem : public TextureItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(SpanText)

  /// The text and its styled runs.
  Q_PROPERTY(tavro::InlineText content READ content WRITE setContent NOTIFY contentChanged)
  Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY formatChanged)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY formatChanged)
  /// Line box as a multiple of the font size (0: the font's own).
  Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY formatChanged)
  /// Weight of bold runs.
  Q_PROPERTY(int boldWeight READ boldWeight WRITE setBoldWeight NOTIFY formatChanged)
  /// Colour of bold runs; unset: `color`.
  Q_PROPERTY(QColor boldColor READ boldColor WRITE setBoldColor NOTIFY formatChanged)
  Q_PROPERTY(QFont codeFont READ codeFont WRITE setCodeFont NOTIFY formatChanged)
  Q_PROPERTY(QColor codeBackground READ codeBackground WRITE setCodeBackground NOTIFY formatChanged)
  Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY formatChanged)
  /// Underline of links; unset: the link colour.
  Q_PROPERTY(QColor linkUnderlineColor READ linkUnderlineColor WRITE setLinkUnderlineColor NOTIFY formatChanged)
  Q_PROPERTY(QColor mutedColor READ mutedColor WRITE setMutedColor NOTIFY formatChanged)
  /// Text.AlignLeft, AlignRight or AlignHCenter; 0 (default) aligns each
  /// paragraph to the start of its own direction.
  Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY formatChanged)
  /// Direction of text without a strong character (the layout's direction).
  Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY formatChanged)
  /// Distance from the top to the first line's baseline.
  /// At most this many lines, the last one ending in an ellipsis when the
  /// text is longer; 0 shows every line.
  Q_PROPERTY(int maximumLineCount READ maximumLineCount WRITE setMaximumLineCount NOTIFY formatChanged)
  /// The text was cut to fit `maximumLineCount`.
  Q_PROPERTY(bool truncated READ truncated NOTIFY layoutChanged)
  /// The text as drawn: the content, or its cut with the ellipsis.
  Q_PROPERTY(QString shownText READ shownText NOTIFY layoutChanged)
  Q_PROPERTY(double firstBaseline READ firstBaseline NOTIFY layoutChanged)
  /// Length of the text in UTF-16 code units (the last cursor position).
  Q_PROPERTY(int length READ length NOTIFY contentChanged)
  /// The selected range; equal when nothing is selected.
  Q_PROPERTY(int selectionStart READ selectionStart NOTIFY selectionChanged)
  Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY selectionChanged)
  /// The selected text, line breaks as "\n".
  Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)
  /// Highlight under selected text.
  Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor NOTIFY selectionColorsChanged)
  /// Colour of selected text; unset: the text keeps its colours.
  Q_PROPERTY(QColor selectedTextColor READ selectedTextColor WRITE setSelectedTextColor NOTIFY selectionColorsChanged)

 public:
  explicit SpanTextItem(QQuickItem* parent = nullptr);

  InlineText content() const { return content_; }
  void setContent(const InlineText& content);
  QFont font() const { return format_.font; }
  void setFont(const QFont& font);
  QColor color() const { return format_.color; }
  void setColor(const QColor& color);
  double lineHeight() const { return format_.lineHeight; }
  void setLineHeight(double height);
  int boldWeight() const { return format_.boldWeight; }
  void setBoldWeight(int weight);
  QColor boldColor() const { return format_.boldColor; }
  void setBoldColor(const QColor& color);
  QFont codeFont() const { return format_.codeFont; }
  void setCodeFont(const QFont& font);
  QColor codeBackground() const { return format_.codeBackground; }
  void setCodeBackground(const QColor& color);
  QColor linkColor() const { return format_.linkColor; }
  void setLinkColor(const QColor& color);
  QColor linkUnderlineColor() const { return format_.linkUnderline; }
  void setLinkUnderlineColor(const QColor& color);
  QColor mutedColor() const { return format_.mutedColor; }
  void setMutedColor(const QColor& color);
  int horizontalAlignment() const { return format_.alignment; }
  void setHorizontalAlignment(int alignment);
  bool rightToLeft() const { return format_.fallbackDirection == Qt::RightToLeft; }
  void setRightToLeft(bool rtl);
  double firstBaseline() const { return layout_.firstBaseline(); }
  int maximumLineCount() const { return maximumLineCount_; }
  void setMaximumLineCount(int lines);
  bool truncated() const { return truncated_; }
  QString shownText() const { return layout_.content().text(); }

  /// The link target at a point of the item, or nothing (for tests and taps).
  std::optional<QString> linkAt(const QPointF& point);

  int length() const { return int(content_.text().size()); }
  int selectionStart() const { return selectionStart_; }
  int selectionEnd() const { return selectionEnd_; }
  QString selectedText() const { return layout_.textBetween(selectionStart_, selectionEnd_); }
  QColor selectionColor() const { return selectionColor_; }
  void setSelectionColor(const QColor& color);
  QColor selectedTextColor() const { return selectedTextColor_; }
  void setSelectedTextColor(const QColor& color);

  /// The cursor position nearest a point of the item.
  Q_INVOKABLE int positionAt(qreal x, qreal y) const;
  /// Selects [start, end) in either order, clamped to the text.
  Q_INVOKABLE void select(int start, int end);
  Q_INVOKABLE void selectAll();
  Q_INVOKABLE void deselect();
  /// The text between two positions, line breaks as "\n".
  Q_INVOKABLE QString getText(int start, int end) const;

 signals:
  void contentChanged();
  void formatChanged();
  void layoutChanged();
  void selectionChanged();
  void selectionColorsChanged();
  /// A link was tapped; its target (an address, a tag name) may be empty.
  void linkActivated(const QString& target);

 protected:
  void paintContents(QPainter* painter) override;
  void componentComplete() override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hoverMoveEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;

 private:
  template <typename T>
  void setFormatField(T SpanFormat::*field, const T& value);
  void relayout();
  void fitLines(double width);
  QPointF origin() const;

  InlineText content_;
  int maximumLineCount_ = 0;
  bool truncated_ = false;
  SpanFormat format_;
  SpanLayout layout_;
  LinkTaps taps_;
  int selectionStart_ = 0;
  int selectionEnd_ = 0;
  QColor selectionColor_{0x33, 0x99, 0xff, 0x66};
  QColor selectedTextColor_;
};

}  // namespace tavro
