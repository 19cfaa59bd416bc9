#pragma once
// The changed files of a pull request, one row per file in the card's order,
// keyed by position so that a redrawn card keeps each file's view.

#include <QtQml/qqmlregistration.h>

#include "models/connector_actions.h"
#include "util/record_list_model.h"

namespace tavro {

/// A file at its place in the card.
struct PullRequestFileRow {
  int position = 0;
  PullRequestFileDiff file;
  bool operator==(const PullRequestFileRow&) const = default;
};

class PullRequestFileListModel : public RecordListModel<PullRequestFileRow, int> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by PullRequestDetailsController")

 public:
  enum Role {
    PositionRole = Qt::UserRole + 1,  ///< "position": from 0 (the row's key)
    PathRole,                         ///< "path"
    ActionRole,                       ///< "action": "create", "delete", "update", ...
    AdditionsRole,                    ///< "additionsText": "+5"
    DeletionsRole,                    ///< "deletionsText": "−3"
    DiffRole,                         ///< "diff": the unified diff text
  };
  Q_ENUM(Role)

  explicit PullRequestFileListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;

  /// The card's files, row by row against the previous ones.
  void setFiles(const QList<PullRequestFileDiff>& files);

 protected:
  int keyOf(const PullRequestFileRow& row) const override { return row.position; }
  QVariant roleData(const PullRequestFileRow& row, int role) const override;
  QList<int> changedRoles(const PullRequestFileRow& before, const PullRequestFileRow& after) const override;
};

}  // namespace tavro
