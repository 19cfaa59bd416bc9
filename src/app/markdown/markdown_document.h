#pragma once
// The blocks of one Markdown text as a list model, one row per leaf block.
// Text that grows (a streamed reply, a progressive reveal) is parsed from the
// start of its last unfinished top-level block only: finished blocks keep
// their rows, and a delta changes the rows at the end (usually the last one).
// A text that is rewritten rather than extended is parsed again whole, and
// only the rows that differ are signalled.

#include <QString>
#include <QtQml/qqmlregistration.h>

#include "markdown/markdown_parser.h"
#include "state/record_list_model.h"

namespace tavro {

class MarkdownDocument : public RecordListModel<MarkdownBlock, int> {
  Q_OBJECT
  QML_ELEMENT

  /// The Markdown source, shown whole. Setting it replaces what is shown.
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

 public:
  enum Role {
    KindRole = Qt::UserRole + 1,  ///< "kind": MarkdownKind.Kind
    ContentRole,                  ///< "content": the prose of a paragraph or heading (InlineText)
    CodeRole,                     ///< "code": the text of a code block
    LanguageRole,                 ///< "language": first word of a code block's info string
    LevelRole,                    ///< "level": heading level 1 to 6, else 0
    TableRole,                    ///< "table": the cells of a table (MarkdownTableData)
    AddressRole,                  ///< "address": an image's address, the copy target
    ImageNameRole,                ///< "imageName": the name a blocked image shows
    SpacingRole,                  ///< "spacing": space above the block
    InsetRole,                    ///< "inset": distance of the content from the start edge
    DecorationsRole,              ///< "decorations": quote bars and list markers (MarkdownDecoration list)
    QuotedRole,                   ///< "quoted": inside a block quote
  };
  Q_ENUM(Role)

  explicit MarkdownDocument(QObject* parent = nullptr);

  QString text() const { return source_.left(length_); }
  void setText(const QString& text) { setSource(text, text.size()); }
  /// Shows the first `length` code units of `text` without copying it.
  void setSource(const QString& text, qsizetype length);

  QHash<int, QByteArray> roleNames() const override;

  const QList<MarkdownBlock>& blocks() const { return records(); }
  /// Code units parsed by the last update (the unfinished tail).
  qsizetype lastParsedLength() const { return lastParsed_; }

 signals:
  void textChanged();

 protected:
  int keyOf(const MarkdownBlock& block) const override { return block.index; }
  QVariant roleData(const MarkdownBlock& block, int role) const override;
  QList<int> changedRoles(const MarkdownBlock& before, const MarkdownBlock& after) const override;

 private:
  void scanForReferences();
  void replaceFrom(int from, QList<MarkdownBlock> tail);
  void commit(const ParsedMarkdown& parsed);

  QString source_;
  qsizetype length_ = 0;
  // The parsed tail starts at stable_; rows before committedRows_ are final.
  qsizetype stable_ = 0;
  int committedRows_ = 0;
  MarkdownContext committedContext_;
  // A reference definition makes earlier text depend on later text.
  bool wholeParse_ = false;
  qsizetype scannedTo_ = 0;
  qsizetype lastParsed_ = 0;
};

/// The text a reader can select in a Markdown text: its paragraphs,
/// headings and code blocks one a line, line breaks as "\n".
QString markdownSelectableText(const QString& source);

}  // namespace tavro
