#pragma once
// QML "MarkdownTable": a table of a reply, drawn as one texture. Columns take
// their natural width when the table fits, else share the width above their
// longest word; the head row is bold; every cell has a hairline border.

#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

#include "markdown/markdown_block.h"
#include "markdown/markdown_style.h"
#include "markdown/link_taps.h"
#include "markdown/span_layout.h"
#include "markdown/texture_item.h"

namespace tavro {

class MarkdownTableItem : public TextureItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(MarkdownTable)

  Q_PROPERTY(tavro::MarkdownTableData table READ table WRITE setTable NOTIFY tableChanged)
  Q_PROPERTY(tavro::MarkdownStyle style READ style WRITE setStyle NOTIFY styleChanged)
  /// Columns run from the right edge, and text without direction reads right to left.
  Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY styleChanged)
  /// The room the table may take; its implicit width is what it takes (more
  /// than the room only when even its narrowest columns do not fit).
  Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY availableWidthChanged)
  /// Distance from the top to the baseline of the head row's first line.
  Q_PROPERTY(double firstBaseline READ firstBaseline NOTIFY layoutChanged)

 public:
  static constexpr double cellPaddingX = 10;
  static constexpr double cellPaddingY = 6;

  explicit MarkdownTableItem(QQuickItem* parent = nullptr);
  ~MarkdownTableItem() override;

  MarkdownTableData table() const { return table_; }
  void setTable(const MarkdownTableData& table);
  MarkdownStyle style() const { return style_; }
  void setStyle(const MarkdownStyle& style);
  bool rightToLeft() const { return rtl_; }
  void setRightToLeft(bool rtl);
  double availableWidth() const { return available_; }
  void setAvailableWidth(double width);
  double firstBaseline() const;
  /// Column widths as laid out, first column first.
  const std::vector<double>& columnWidths() const { return columns_; }

  std::optional<QString> linkAt(const QPointF& point) const;

 signals:
  void tableChanged();
  void styleChanged();
  void availableWidthChanged();
  void layoutChanged();
  void linkActivated(const QString& target);

 protected:
  void paintContents(QPainter* painter) override;
  void componentComplete() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hoverMoveEvent(QHoverEvent* event) override;

 private:
  struct Cell {
    SpanLayout layout;
    QRectF box;
  };
  void rebuild();
  void relayout();
  double columnX(int column) const;

  MarkdownTableData table_;
  MarkdownStyle style_;
  bool rtl_ = false;
  std::vector<std::vector<std::unique_ptr<Cell>>> cells_;
  std::vector<double> columns_;
  double available_ = 0;
  double tableWidth_ = 0;
  LinkTaps taps_;
};

}  // namespace tavro
