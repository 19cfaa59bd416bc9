/*
 * Keeps a table's cells in one immutable block that copies share. A default-constructed table has
 * no block and reads as zero columns and zero rows.
 */
#include "markdown/markdown_table_data.h"

namespace tavro {

MarkdownTableData::MarkdownTableData(QList<Align> align, QList<QList<InlineText>> rows)
    : d_(std::make_shared<const Data>(Data{std::move(align), std::move(rows)})) {}

int MarkdownTableData::columns() const { return d_ ? int(d_->align.size()) : 0; }
int MarkdownTableData::rowCount() const { return d_ ? int(d_->rows.size()) : 0; }

const QList<MarkdownTableData::Align>& MarkdownTableData::align() const {
  // Returned by reference, so the empty list has to outlive the call.
  static const QList<Align> kNone;
  return d_ ? d_->align : kNone;
}

const QList<QList<InlineText>>& MarkdownTableData::rows() const {
  static const QList<QList<InlineText>> kNone;
  return d_ ? d_->rows : kNone;
}

bool MarkdownTableData::operator==(const MarkdownTableData& other) const {
  // Copies share a block, which spares comparing their cells one by one.
  if (d_ == other.d_) return true;
  return align() == other.align() && rows() == other.rows();
}

}  // namespace tavro

#include "moc_markdown_table_data.cpp"
