#pragma once
// The cells of a table of a reply, with the columns' alignment.

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "markdown/inline_text.h"

namespace tavro {

/// A table's cells; shared, so a copy costs one reference count.
class MarkdownTableData {
  Q_GADGET
  QML_VALUE_TYPE(markdownTableData)

  Q_PROPERTY(int columns READ columns CONSTANT)
  Q_PROPERTY(int rows READ rowCount CONSTANT)

 public:
  enum class Align : quint8 { none, left, center, right };

  MarkdownTableData() = default;
  MarkdownTableData(QList<Align> align, QList<QList<InlineText>> rows);

  int columns() const;
  /// Rows including the head row (row 0).
  int rowCount() const;
  const QList<Align>& align() const;
  const QList<QList<InlineText>>& rows() const;

  bool operator==(const MarkdownTableData& other) const;

 private:
  struct Data {
    QList<Align> align;
    QList<QList<InlineText>> rows;
  };
  std::shared_ptr<const Data> d_;
};

}  // namespace tavro

Q_DECLARE_METATYPE(tavro::MarkdownTableData)
// Moved as bytes (a shared pointer), so rows holding it grow in place.
Q_DECLARE_TYPEINFO(tavro::MarkdownTableData, Q_RELOCATABLE_TYPE);
