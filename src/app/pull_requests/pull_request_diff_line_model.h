#pragma once
// The rows of one file's diff in a pull request, as the diff view draws them:
// numbers as texts, the sign, the line and, for gap rows, their sentence.

#include <QtQml/qqmlregistration.h>

#include "util/record_list_model.h"
#include "util/line_diff.h"

namespace tavro {

/// One parsed line at its place in the diff.
struct PullRequestDiffRow {
  int row = 0;
  DiffLine line;
  bool operator==(const PullRequestDiffRow&) const = default;
};

class PullRequestDiffLineModel : public RecordListModel<PullRequestDiffRow, int> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by PullRequestFileController")

 public:
  /// What a row is.
  enum Kind {
    Same,     ///< in both versions
    Added,    ///< only in the new version
    Removed,  ///< only in the old version
    Gap,      ///< hidden unchanged lines, or the missing final newline
  };
  Q_ENUM(Kind)

  enum Role {
    KindRole = Qt::UserRole + 1,  ///< "kind": a Kind
    TextRole,                     ///< "text": the line without its prefix
    OldNumberRole,                ///< "oldNumber": the old line number, "" when absent
    NewNumberRole,                ///< "newNumber": the new line number, "" when absent
    SignRole,                     ///< "sign": "+", "−" or a blank
    GapTextRole,                  ///< "gapText": a gap row's sentence, "" for other rows
  };
  Q_ENUM(Role)

  explicit PullRequestDiffLineModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;

  /// Rows for these lines (row by row against the previous ones).
  void setLines(const QList<DiffLine>& lines);
  /// The gap sentences again, in the language now in force.
  void relabel();

 protected:
  int keyOf(const PullRequestDiffRow& row) const override { return row.row; }
  QVariant roleData(const PullRequestDiffRow& row, int role) const override;
};

}  // namespace tavro
