#pragma once
// Our own block model of a reply: the parser flattens Markdown into leaf
// blocks (paragraph, heading, code, table, rule, blocked image), each with the
// containers around it already turned into an inset, a space above and
// decorations (quote bars, list markers). A view draws one row per block.

#include <QList>
#include <QMetaType>
#include <QSharedData>
#include <QSharedDataPointer>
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

/// A long reply holds tens of thousands of these, most of them prose: what
/// only code, table and image rows need sits behind one shared pointer,
/// absent from the others.
struct MarkdownBlock {
  /// Its row: a block is known by where it stands (a reply grows at its end).
  int index = 0;
  MarkdownKind::Kind kind = MarkdownKind::Paragraph;
  /// Heading level 1 to 6, else 0.
  int level = 0;
  /// Inside a block quote (muted text).
  bool quoted = false;
  /// Layout from the containers: space above, start inset, bars and markers.
  double spacing = 0;
  double inset = 0;
  /// Paragraph and heading prose.
  InlineText content;
  QList<MarkdownDecoration> decorations;

  /// Code block text (no final line break).
  const QString& code() const { return extra().code; }
  void setCode(const QString& code) { edit().code = code; }
  /// First word of a code block's info string.
  const QString& language() const { return extra().language; }
  void setLanguage(const QString& language) { edit().language = language; }
  const MarkdownTableData& table() const { return extra().table; }
  void setTable(const MarkdownTableData& table) { edit().table = table; }
  /// Image: its address as written (the copy target) and the name shown.
  const QString& address() const { return extra().address; }
  void setAddress(const QString& address) { edit().address = address; }
  const QString& imageName() const { return extra().imageName; }
  void setImageName(const QString& name) { edit().imageName = name; }

  bool operator==(const MarkdownBlock& other) const {
    return index == other.index && kind == other.kind && level == other.level && quoted == other.quoted &&
           spacing == other.spacing && inset == other.inset && content == other.content &&
           decorations == other.decorations && (extra_ == other.extra_ || extra() == other.extra());
  }

 private:
  struct Extra : QSharedData {
    QString code;
    QString language;
    MarkdownTableData table;
    QString address;
    QString imageName;

    bool operator==(const Extra& other) const {
      return code == other.code && language == other.language && table == other.table &&
             address == other.address && imageName == other.imageName;
    }
  };

  const Extra& extra() const {
    static const Extra kNone;
    return extra_ ? *extra_ : kNone;
  }
  Extra& edit() {
    if (!extra_) extra_ = new Extra;
    return *extra_;
  }

  QSharedDataPointer<Extra> extra_;
};

}  // namespace tavro

// Moved as bytes: a long reply's list of rows then grows in place (a
// reallocation) rather than through a second list as long as the first.
Q_DECLARE_TYPEINFO(tavro::MarkdownBlock, Q_RELOCATABLE_TYPE);
