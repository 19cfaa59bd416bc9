#pragma once
// QML "SpanText": one InlineText drawn with its styles, wrapped at the item's
// width. Not selectable; a tap on a link reports the link's target and opens
// nothing. Used by Markdown paragraphs and headings and by tagged texts.

#include <QColor>
#include <QFont>
#include <QtQml/qqmlregistration.h>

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
  Q_PROPERTY(double firstBaseline READ firstBaseline NOTIFY layoutChanged)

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

  /// The link target at a point of the item, or nothing (for tests and taps).
  std::optional<QString> linkAt(const QPointF& point);

 signals:
  void contentChanged();
  void formatChanged();
  void layoutChanged();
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
  QPointF origin() const;

  InlineText content_;
  SpanFormat format_;
  SpanLayout layout_;
  std::optional<QString> pressed_;
};

}  // namespace tavro
