#pragma once
// The blocks of one Markdown text as a list model, one row per leaf block.
// Text that grows (a streamed reply, a progressive reveal) is parsed from the
// start of its last unfinished top-level block only: finished blocks keep
// their rows, and a delta changes the rows at the end (usually the last one).
// A text that is rewritten rather than extended is parsed again whole, and
// only the rows that differ are signalled. With a parse step, a long text is
// parsed a step at a time, steps for a few milliseconds per turn of the
// event loop (rows arrive in order; `parsing` until the rows match the text).

#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "markdown/markdown_parser.h"
#include "util/record_list_model.h"

namespace tavro {

class MarkdownDocument : public RecordListModel<MarkdownBlock, int> {
  Q_OBJECT
  QML_ELEMENT

  /// The Markdown source, shown whole. Setting it replaces what is shown.
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  /// Code units parsed at most per step (cut after a line break; a block
  /// longer than that takes more), steps following one another for a few
  /// milliseconds per turn of the event loop; 0 parses all at once.
  Q_PROPERTY(int parseStep READ parseStep WRITE setParseStep NOTIFY parseStepChanged)
  /// Text is waiting for a later step.
  Q_PROPERTY(bool parsing READ parsing NOTIFY parsingChanged)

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

  int parseStep() const { return int(parseStep_); }
  void setParseStep(int step);
  bool parsing() const { return parsing_; }

  QHash<int, QByteArray> roleNames() const override;

  const QList<MarkdownBlock>& blocks() const { return records(); }
  /// Code units parsed by the last update (the unfinished tail).
  qsizetype lastParsedLength() const { return lastParsed_; }

 signals:
  void textChanged();
  void parseStepChanged();
  void parsingChanged();

 protected:
  int keyOf(const MarkdownBlock& block) const override { return block.index; }
  QVariant roleData(const MarkdownBlock& block, int role) const override;
  QList<int> changedRoles(const MarkdownBlock& before, const MarkdownBlock& after) const override;

 private:
  void parseNext();
  void scanForReferences();
  void replaceFrom(int from, QList<MarkdownBlock> tail);
  void commit(const ParsedMarkdown& parsed);

  // Texts parsed in steps at least this long give back what parsing freed.
  static constexpr qsizetype kReleaseAfterLength = qsizetype(1) << 20;
  // Steps of one turn of the event loop go on this long at most.
  static constexpr int kTurnMs = 6;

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
  // Rows stand for the text up to parsedTo_; the next step takes up to step_.
  qsizetype parsedTo_ = 0;
  qsizetype parseStep_ = 0;
  qsizetype step_ = 0;
  bool parsing_ = false;
  QTimer next_;
};

/// The text a reader can select in a Markdown text: its paragraphs,
/// headings and code blocks one a line, line breaks as "\n".
QString markdownSelectableText(const QString& source);

}  // namespace tavro
