#pragma once
// Line diffs: comparing two versions of a text line by line, and reading the
// hunks of a unified diff into the same rows. Pure computation, no state.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavro {

enum class DiffOp {
  same,     ///< a line present in both versions
  added,    ///< only in the new version
  removed,  ///< only in the old version
  gap,      ///< hidden lines, or a note line of a unified diff
};

/// One row of a diff.
class DiffLine {
 public:
  DiffLine(DiffOp op, QString text, std::optional<int> oldLine = {}, std::optional<int> newLine = {}, int hidden = 0)
      : op_(op), text_(std::move(text)), oldLine_(oldLine), newLine_(newLine), hidden_(hidden) {}

  DiffOp op() const { return op_; }
  /// Without line break and, for parsed diffs, without the marker character.
  const QString& text() const { return text_; }
  /// Counted from 1; set for `same` and `removed`.
  std::optional<int> oldLine() const { return oldLine_; }
  /// Counted from 1; set for `same` and `added`.
  std::optional<int> newLine() const { return newLine_; }
  /// For a `gap` row, the number of lines it stands for.
  int hidden() const { return hidden_; }

  /// For debugging only.
  QString toString() const;

  bool operator==(const DiffLine&) const = default;

 private:
  DiffOp op_;
  QString text_;
  std::optional<int> oldLine_;
  std::optional<int> newLine_;
  int hidden_;
};

struct DiffStats {
  int added = 0;
  int removed = 0;
  bool operator==(const DiffStats&) const = default;
};

/// The most edits the edit script looks for before giving up.
inline constexpr int kMaxDiffEdits = 1500;

/// Lines of a text: any of CR LF, CR and LF ends a line; a final line break
/// opens no empty last line; the empty text has no lines.
QStringList splitLines(const QString& text);

/// Every line of both versions, in order, with its numbers.
QList<DiffLine> diffLines(const QStringList& oldLines, const QStringList& newLines);

/// The changes with three rows of context; hidden runs become `gap` rows.
/// Empty when nothing changed.
QList<DiffLine> withContext(const QList<DiffLine>& lines);

DiffStats diffStats(const QList<DiffLine>& lines);

/// The rows of the hunks of one file's unified diff.
QList<DiffLine> parseUnifiedDiff(const QString& text);

}  // namespace tavro

Q_DECLARE_TYPEINFO(tavro::DiffLine, Q_RELOCATABLE_TYPE);
