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
#include "markdown/markdown_decoration.h"
#include "markdown/markdown_table_data.h"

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

// Moved as bytes: a long reply's list of rows then grows in place (a
// reallocation) rather than through a second list as long as the first.
Q_DECLARE_TYPEINFO(tavro::MarkdownBlock, Q_RELOCATABLE_TYPE);
