/*
 * Lays out the cells of a table, paints them with their borders and finds the link under a point.
 * A new table, style or direction rebuilds the cell layouts and then places them, while a new
 * available width only places the existing ones again. Nothing is built before the component is
 * complete, so properties set during creation cost one build. relayout() fills the column widths
 * and cell boxes that painting and hit testing read, so both work on the same geometry.
 */
#include "markdown/markdown_table_item.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <numeric>

namespace tavro {

namespace {

// Natural widths when they fit; else every column keeps its narrowest width
// and the rest of the room is shared in proportion to what each wants more.
std::vector<double> fitColumns(const std::vector<double>& natural, const std::vector<double>& minimum, double room) {
  const double wanted = std::accumulate(natural.begin(), natural.end(), 0.0);
  if (wanted <= room) return natural;
  const double least = std::accumulate(minimum.begin(), minimum.end(), 0.0);
  // The minimum widths are a floor, even if the table then overflows. Past this return, least <
  // room < wanted, so the divisor below is above zero.
  if (least >= room) return minimum;
  std::vector<double> out(natural.size());
  for (size_t i = 0; i < natural.size(); ++i) {
    // With natural widths 100 and 300, minimums 50 and 100 and room 250, the columns get 50 + 50 *
    // 100 / 250 = 70 and 100 + 200 * 100 / 250 = 180, which fill the room exactly.
    out[i] = minimum[i] + (natural[i] - minimum[i]) * (room - least) / (wanted - least);
  }
  return out;
}

}  // namespace

MarkdownTableItem::MarkdownTableItem(QQuickItem* parent) : TextureItem(parent) {
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptHoverEvents(true);
}

MarkdownTableItem::~MarkdownTableItem() = default;

void MarkdownTableItem::setTable(const MarkdownTableData& table) {
  if (table == table_) return;
  table_ = table;
  rebuild();
  emit tableChanged();
}

void MarkdownTableItem::setStyle(const MarkdownStyle& style) {
  if (style == style_) return;
  style_ = style;
  rebuild();
  emit styleChanged();
}

void MarkdownTableItem::setRightToLeft(bool rtl) {
  if (rtl == rtl_) return;
  rtl_ = rtl;
  rebuild();
  emit styleChanged();
}

void MarkdownTableItem::setAvailableWidth(double width) {
  if (width == available_) return;
  available_ = width;
  // The cell contents do not depend on the width, so their layouts are kept and only fitted again.
  if (isComponentComplete()) relayout();
  emit availableWidthChanged();
}

void MarkdownTableItem::componentComplete() {
  TextureItem::componentComplete();
  rebuild();
}

void MarkdownTableItem::rebuild() {
  if (!isComponentComplete()) return;
  const MarkdownSheet& sheet = style_.sheet();
  SpanFormat body;
  body.font = sheet.body.font();
  body.color = sheet.ink;
  body.lineHeight = sheet.body.height;
  body.codeFont = sheet.code.font();
  body.codeBackground = sheet.subtle;
  body.linkColor = sheet.link;
  body.mutedColor = sheet.muted;
  body.fallbackDirection = rtl_ ? Qt::RightToLeft : Qt::LeftToRight;
  SpanFormat head = body;
  head.font.setWeight(QFont::Bold);

  cells_.clear();
  const int columns = table_.columns();
  for (int r = 0; r < table_.rowCount(); ++r) {
    std::vector<std::unique_ptr<Cell>> row;
    for (int c = 0; c < columns; ++c) {
      auto cell = std::make_unique<Cell>();
      SpanFormat format = r == 0 ? head : body;
      switch (table_.align()[c]) {
        case MarkdownTableData::Align::left:
          format.alignment = Qt::AlignLeft;
          break;
        case MarkdownTableData::Align::center:
          format.alignment = Qt::AlignHCenter;
          break;
        case MarkdownTableData::Align::right:
          format.alignment = Qt::AlignRight;
          break;
        case MarkdownTableData::Align::none:
          break;
      }
      // value(c) gives an empty text where a row is shorter than the column count, so each row
      // gets a cell for each column. relayout() indexes the cells relying on that.
      cell->layout.setContent(table_.rows()[r].value(c), format);
      row.push_back(std::move(cell));
    }
    cells_.push_back(std::move(row));
  }
  relayout();
}

void MarkdownTableItem::relayout() {
  const int columns = table_.columns();
  std::vector<double> natural(columns, 0);
  std::vector<double> minimum(columns, 0);
  for (auto& row : cells_) {
    for (int c = 0; c < columns; ++c) {
      natural[c] = std::max(natural[c], row[c]->layout.naturalWidth() + 2 * cellPaddingX);
      minimum[c] = std::max(minimum[c], row[c]->layout.minimumWidth() + 2 * cellPaddingX);
    }
  }
  // One pixel before each column and one after the last: 3 columns need 4.
  const double borders = columns + 1;
  // An available width of zero or less means no limit: the room is then the natural sum, and the
  // columns keep their natural widths.
  const double room = available_ > 0 ? available_ - borders : std::accumulate(natural.begin(), natural.end(), 0.0);
  columns_ = fitColumns(natural, minimum, room);
  tableWidth_ = std::ceil(std::accumulate(columns_.begin(), columns_.end(), 0.0) + borders);
  setImplicitWidth(cells_.empty() ? 0 : tableWidth_);

  double y = 1;
  for (auto& row : cells_) {
    double tallest = 0;
    for (int c = 0; c < columns; ++c) {
      // The height of a cell is known only once its text is wrapped at the final column width, so
      // this comes before the row height.
      row[c]->layout.layout(columns_[c] - 2 * cellPaddingX);
      tallest = std::max(tallest, row[c]->layout.height());
    }
    const double height = std::ceil(tallest + 2 * cellPaddingY);
    for (int c = 0; c < columns; ++c) row[c]->box = QRectF(columnX(c), y, columns_[c], height);
    // Steps over the row and the border below it. After the last row, y is therefore the full
    // height of the table.
    y += height + 1;
  }
  setImplicitHeight(cells_.empty() ? 0 : y);
  repaint();
  emit layoutChanged();
}

double MarkdownTableItem::firstBaseline() const {
  if (cells_.empty() || cells_.front().empty()) return 0;
  return 1 + cellPaddingY + cells_.front().front()->layout.firstBaseline();
}

double MarkdownTableItem::columnX(int column) const {
  double x = 1;
  for (int c = 0; c < column; ++c) x += columns_[c] + 1;
  // Mirrors the position for right to left. With widths 50 and 80 the table is 133 wide, so column
  // 0 starts at 133 - 1 - 50 = 82 and column 1 at 133 - 52 - 80 = 1.
  return rtl_ ? tableWidth_ - x - columns_[column] : x;
}

void MarkdownTableItem::paintContents(QPainter* painter) {
  const MarkdownSheet& sheet = style_.sheet();
  painter->setPen(QPen(sheet.line, 1));
  for (const auto& row : cells_) {
    for (const auto& cell : row) {
      // Boxes leave out their borders. Growing them by half a pixel centres the pen in the gap: a
      // box ending at 51 and its neighbour starting at 52 both draw their shared line at 51.5.
      painter->drawRect(cell->box.adjusted(-0.5, -0.5, 0.5, 0.5));
      cell->layout.draw(painter, cell->box.topLeft() + QPointF(cellPaddingX, cellPaddingY));
      // Drawing the cell's text changed the pen to the text colour, so the border pen is set again
      // for the next cell.
      painter->setPen(QPen(sheet.line, 1));
    }
  }
}

std::optional<QString> MarkdownTableItem::linkAt(const QPointF& point) const {
  for (const auto& row : cells_) {
    for (const auto& cell : row) {
      if (!cell->box.contains(point)) continue;
      // Takes off the offset that paintContents() adds, since the layout expects a point relative
      // to its own text.
      return cell->layout.linkAt(point - cell->box.topLeft() - QPointF(cellPaddingX, cellPaddingY));
    }
  }
  return std::nullopt;
}

void MarkdownTableItem::mousePressEvent(QMouseEvent* event) { taps_.press(event, linkAt(event->position())); }

void MarkdownTableItem::mouseReleaseEvent(QMouseEvent* event) {
  if (const std::optional<QString> tapped = taps_.release(linkAt(event->position()))) emit linkActivated(*tapped);
}

void MarkdownTableItem::hoverMoveEvent(QHoverEvent* event) {
  LinkTaps::hover(this, linkAt(event->position()).has_value());
}

}  // namespace tavro

#include "moc_markdown_table_item.cpp"
