#pragma once
// Our own block model of a reply: the parser flattens Markdown into leaf
// blocks (paragraph, heading, code, table, rule, blocked image), each with the
// containers around it already turned into an inset, a space above and
// decorations (quote bars, list markers). A view draws one row per block.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "markdown/inline_text.h"

namespace tavro {

namespace MarkdownKind {
Q_NAMESPACE
QML_NAMED_ELEMENT(MarkdownKind)
enum Kind {
  Paragraph,  ///< prose (also a raw HTML block, shown as its text)
  Heading,    ///< prose at a heading level
  Code,       ///< a code block, plain monospace text
  Table,      ///< a table with a head row
  Rule,       ///< a horizontal rule
  Image,      ///< an image that is never loaded: its name and address
};
Q_ENUM_NS(Kind)
}  // namespace MarkdownKind

/// A quote bar or a list marker beside a block, placed from the start edge.
class MarkdownDecoration {
  Q_GADGET
  QML_VALUE_TYPE(markdownDecoration)

  /// True for a list marker, false for a quote bar.
  Q_PROPERTY(bool marker MEMBER marker CONSTANT)
  /// Distance from the start edge of the view.
  Q_PROPERTY(double x MEMBER x CONSTANT)
  Q_PROPERTY(double width MEMBER width CONSTANT)
  /// The marker's text ("•", "3.").
  Q_PROPERTY(QString text MEMBER text CONSTANT)
  /// How far a bar reaches above and below its block (through the gaps of one quote).
  Q_PROPERTY(double extendAbove MEMBER extendAbove CONSTANT)
  Q_PROPERTY(double extendBelow MEMBER extendBelow CONSTANT)

 public:
  bool marker = false;
  double x = 0;
  double width = 0;
  QString text;
  double extendAbove = 0;
  double extendBelow = 0;

  bool operator==(const MarkdownDecoration&) const = default;
};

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

struct MarkdownBlock {
  /// Its row: a block is known by where it stands (a reply grows at its end).
  int index = 0;
  MarkdownKind::Kind kind = MarkdownKind::Paragraph;
  /// Paragraph and heading prose.
  InlineText content;
  /// Code block text (no final line break).
  QString code;
  /// First word of a code block's info string.
  QString language;
  /// Heading level 1 to 6, else 0.
  int level = 0;
  MarkdownTableData table;
  /// Image: its address as written (the copy target) and the name shown.
  QString address;
  QString imageName;
  /// Layout from the containers: space above, start inset, bars and markers.
  double spacing = 0;
  double inset = 0;
  QList<MarkdownDecoration> decorations;
  /// Inside a block quote (muted text).
  bool quoted = false;

  bool operator==(const MarkdownBlock&) const = default;
};

}  // namespace tavro

Q_DECLARE_METATYPE(tavro::MarkdownDecoration)
Q_DECLARE_METATYPE(tavro::MarkdownTableData)
// Moved as bytes: a long reply's list of rows then grows in place (a
// reallocation) rather than through a second list as long as the first.
Q_DECLARE_TYPEINFO(tavro::MarkdownTableData, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(tavro::MarkdownBlock, Q_RELOCATABLE_TYPE);
