/*
 * Offers the changed files of a pull request as list rows and formats their counts when a view
 * reads them. setFiles builds the full list anew and passes it to assign with the position as key,
 * so a file removed from the middle moves each later file onto a lower key. changedRoles names
 * what differs between two versions of a row.
 */
#include "pull_requests/pull_request_file_list_model.h"

#include "pull_requests/pull_request_texts.h"

namespace tavro {

QHash<int, QByteArray> PullRequestFileListModel::roleNames() const {
  return {{PositionRole, "position"},         {PathRole, "path"},
          {ActionRole, "action"},             {AdditionsRole, "additionsText"},
          {DeletionsRole, "deletionsText"},   {DiffRole, "diff"}};
}

void PullRequestFileListModel::setFiles(const QList<PullRequestFileDiff>& files) {
  QList<PullRequestFileRow> rows;
  rows.reserve(files.size());
  for (qsizetype i = 0; i < files.size(); ++i) rows.append({int(i), files.at(i)});
  assign(std::move(rows));
}

QVariant PullRequestFileListModel::roleData(const PullRequestFileRow& row, int role) const {
  const PullRequestFileDiff& file = row.file;
  switch (role) {
    case PositionRole: return row.position;
    case PathRole: return file.path();
    case ActionRole: return file.action();
    case AdditionsRole: return pullRequestAdditionsText(file.additions());
    case DeletionsRole: return pullRequestDeletionsText(file.deletions());
    case DiffRole: return file.diff();
  }
  return {};
}

// Field by field, without building the texts of both versions.
QList<int> PullRequestFileListModel::changedRoles(const PullRequestFileRow& before,
                                                  const PullRequestFileRow& after) const {
  // Must cover the same roles as roleData, or a change in the one left out goes unreported. If
  // only the additions go from 5 to 6, the list holds just AdditionsRole.
  QList<int> roles;
  const PullRequestFileDiff& a = before.file;
  const PullRequestFileDiff& b = after.file;
  if (before.position != after.position) roles << PositionRole;
  if (a.path() != b.path()) roles << PathRole;
  if (a.action() != b.action()) roles << ActionRole;
  // The numbers can stand in for the texts, since each text is built from its count alone.
  if (a.additions() != b.additions()) roles << AdditionsRole;
  if (a.deletions() != b.deletions()) roles << DeletionsRole;
  if (a.diff() != b.diff()) roles << DiffRole;
  return roles;
}

}  // namespace tavro

#include "moc_pull_request_file_list_model.cpp"
