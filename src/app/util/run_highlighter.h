#pragma once
// The syntax highlighter that lays precomputed highlight runs over a document.

#include <QList>
#include <QObject>
#include <QString>
#include <QSyntaxHighlighter>

#include "util/code_highlight.h"

namespace tavro {

/// Applies precomputed runs block by block: each block takes the formats of
/// the runs that cross it.
class RunHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  explicit RunHighlighter(QObject* parent = nullptr);
  /// Runs over the document's plain text; takes effect on the next pass.
  void setRuns(QList<HighlightRun> runs);

 protected:
  void highlightBlock(const QString& text) override;

 private:
  QList<HighlightRun> runs_;
  /// Changes with every new set of runs, so a pass goes on past the edited
  /// block to every block after it.
  int generation_ = 0;
};

}  // namespace tavro
