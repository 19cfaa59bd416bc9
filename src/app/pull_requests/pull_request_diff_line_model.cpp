/*
 * Turns the parsed lines of one diff into list rows and works out each role from the row's
 * DiffLine when a view asks for it. setLines numbers the lines by position and hands them to the
 * base model through assign; keyOf returns the same number, so a row is identified by its place
 * and not by its text. The gap sentence is the one role that depends on the language, which is why
 * relabel must follow a language change.
 */
#include "pull_requests/pull_request_diff_line_model.h"

#include "l10n/l10n.h"
#include "pull_requests/pull_request_texts.h"

namespace tavro {

namespace {

PullRequestDiffLineModel::Kind diffRowKind(DiffOp op) {
  switch (op) {
    case DiffOp::added: return PullRequestDiffLineModel::Added;
    case DiffOp::removed: return PullRequestDiffLineModel::Removed;
    case DiffOp::gap: return PullRequestDiffLineModel::Gap;
    // There is no default case, so a compiler that checks enum switches can point out an operation
    // added later; until it is handled here, it would show as Same.
    case DiffOp::same: break;
  }
  return PullRequestDiffLineModel::Same;
}

QString diffRowNumber(std::optional<int> number) { return number ? QString::number(*number) : QString(); }

}  // namespace

QHash<int, QByteArray> PullRequestDiffLineModel::roleNames() const {
  return {{KindRole, "kind"},           {TextRole, "text"}, {OldNumberRole, "oldNumber"},
          {NewNumberRole, "newNumber"}, {SignRole, "sign"}, {GapTextRole, "gapText"}};
}

void PullRequestDiffLineModel::setLines(const QList<DiffLine>& lines) {
  QList<PullRequestDiffRow> rows;
  rows.reserve(lines.size());
  for (qsizetype i = 0; i < lines.size(); ++i) rows.append({int(i), lines.at(i)});
  assign(std::move(rows));
}

void PullRequestDiffLineModel::relabel() {
  for (qsizetype i = 0; i < size(); ++i) {
    // Other rows hold nothing translated, so they send no signal.
    if (at(i).line.op() != DiffOp::gap) continue;
    const QModelIndex row = index(int(i));
    emit dataChanged(row, row, {GapTextRole});
  }
}

QVariant PullRequestDiffLineModel::roleData(const PullRequestDiffRow& row, int role) const {
  const DiffLine& line = row.line;
  switch (role) {
    case KindRole: return int(diffRowKind(line.op()));
    case TextRole: return line.text();
    case OldNumberRole: return diffRowNumber(line.oldLine());
    case NewNumberRole: return diffRowNumber(line.newLine());
    case SignRole: return pullRequestDiffSign(line.op());
    case GapTextRole: {
      const L10n* scope = L10n::instance();
      if (line.op() != DiffOp::gap || !scope) return QString();
      return pullRequestGapText(*scope->l10n(), line.hidden());
    }
  }
  return {};
}

}  // namespace tavro

#include "moc_pull_request_diff_line_model.cpp"
