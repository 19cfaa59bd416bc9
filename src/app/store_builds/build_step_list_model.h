#pragma once
// The planned steps of one build with their states, as the progress screen
// reads them. `StepState` is this list's own value: it stays with it.

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QString>
#include <utility>

#include "store_builds/store_build_records.h"
#include "util/record_list_model.h"

namespace tavro {

namespace storebuild {

enum class StepState { done, current, waiting, failed, skipped };
/// One pair per planned step, in plan order.
QList<std::pair<BuildStep, StepState>> stepStates(const StoreBuild& build);
QString stepStateKey(StepState state);

}  // namespace storebuild

class BuildStepListModel : public RecordListModel<std::pair<storebuild::BuildStep, storebuild::StepState>, int> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the progress screen")

 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,  ///< "stepKey": the step's wire key
    StateRole,                   ///< "state": "done", "current", "waiting", "failed", "skipped"
    TitleRole,                   ///< "title"
    BodyRole,                    ///< "body": the explanation, shown under the current step
    StateLabelRole,              ///< "stateLabel": the dot's accessible label
    LastRole,                    ///< "last": no connector below
  };
  Q_ENUM(Role)
  explicit BuildStepListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;
  /// The plan's steps; a step that stops or starts being the last is told
  /// (the connector under it comes or goes), since the row itself is unchanged.
  void setSteps(QList<std::pair<storebuild::BuildStep, storebuild::StepState>> steps);
  void reword() { rolesReread({TitleRole, BodyRole, StateLabelRole}); }

 protected:
  int keyOf(const std::pair<storebuild::BuildStep, storebuild::StepState>& row) const override { return int(row.first); }
  QVariant roleData(const std::pair<storebuild::BuildStep, storebuild::StepState>& row, int role) const override;
};

}  // namespace tavro
