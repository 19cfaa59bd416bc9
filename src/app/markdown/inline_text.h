#pragma once
// A line of prose with styled runs: what a paragraph, a heading, a table cell
// or a tagged catalog text draws. Plain text plus ranges; there is no markup
// to interpret, so nothing in it can load or run anything.

#include <QList>
#include <QMetaType>
#include <QSharedData>
#include <QStringList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tavro {

/// One styled range of an InlineText.
struct InlineRun {
  enum Flag : quint8 {
    bold = 1 << 0,
    italic = 1 << 1,
    strike = 1 << 2,
    code = 1 << 3,
    link = 1 << 4,
    muted = 1 << 5,
  };
  qsizetype start = 0;
  qsizetype length = 0;
  quint8 flags = 0;
  /// Index into InlineText::targets when `link` is set, else -1.
  int target = -1;

  bool operator==(const InlineRun&) const = default;
};

/// Immutable and shared: a copy is two reference counts (the text, and the
/// runs when there are any). Line breaks are U+2028 (a new line inside the
/// same paragraph).
class InlineText {
  Q_GADGET
  QML_VALUE_TYPE(inlineText)

  /// The text without styles (what a screen reader reads).
  Q_PROPERTY(QString plainText READ plainText CONSTANT)
  /// Whether the text holds at least one link.
  Q_PROPERTY(bool hasLinks READ hasLinks CONSTANT)
  /// The direction of its first strong character: Qt.LeftToRight,
  /// Qt.RightToLeft, or Qt.LayoutDirectionAuto when it has none.
  Q_PROPERTY(Qt::LayoutDirection direction READ direction CONSTANT)

 public:
  InlineText() = default;
  InlineText(QString text, QList<InlineRun> runs, QStringList targets);
  /// Unstyled text.
  static InlineText plain(const QString& text);

  const QString& text() const { return text_; }
  const QList<InlineRun>& runs() const;
  /// Link targets (addresses for Markdown, tag names for tagged texts).
  const QStringList& targets() const;
  QString plainText() const;
  bool hasLinks() const;
  Qt::LayoutDirection direction() const;
  bool isEmpty() const { return text_.isEmpty(); }

  /// The link target under a text position, or nothing (an empty target is
  /// still a link, so the caller can tell "link without address" apart).
  std::optional<QString> targetAt(qsizetype position) const;

  /// Pieces of at most `maxLength` code units, in order, that join to this
  /// text: each ends after a line break or a blank in its second half when
  /// there is one, else at the limit (never inside a surrogate pair). Runs
  /// are cut to match; targets are kept.
  QList<InlineText> split(qsizetype maxLength) const&;
  /// The same, using up this text.
  QList<InlineText> split(qsizetype maxLength) &&;
  /// The first `length` units (white space at the cut dropped, never half a
  /// surrogate pair) followed by `tail` in plain style; runs are cut to match.
  InlineText truncated(qsizetype length, const QString& tail) const;

  bool operator==(const InlineText& other) const;

 private:
  // Most prose of a long reply has no styles: it then holds its text only.
  struct Styles : QSharedData {
    QList<InlineRun> runs;
    QStringList targets;
  };
  static const Styles& noStyles();
  QList<qsizetype> pieceEnds(qsizetype maxLength) const;
  InlineText piece(qsizetype from, qsizetype end) const;

  QString text_;
  QExplicitlySharedDataPointer<const Styles> styles_;
};

/// Builds an InlineText run by run.
class InlineTextBuilder {
 public:
  /// Appends text with flags; a link target is kept when `flags` has link.
  void append(const QString& text, quint8 flags = 0, const QString& target = QString());
  bool isEmpty() const { return text_.isEmpty(); }
  const QString& text() const { return text_; }
  /// Drops blanks and line breaks at both ends (runs are cut to match).
  void trim();
  InlineText build() const;
  /// The text built so far, the builder left empty: the text is handed over
  /// rather than copied (a paragraph of megabytes is not held twice).
  InlineText take();
  void clear();

 private:
  QString text_;
  QList<InlineRun> runs_;
  QStringList targets_;
};

}  // namespace tavro

Q_DECLARE_METATYPE(tavro::InlineText)
// Shared pointers, moved as bytes (rows of a long reply grow in place).
Q_DECLARE_TYPEINFO(tavro::InlineText, Q_RELOCATABLE_TYPE);
