#pragma once
// The tasks screen's tiles, one per automation in the service's order,
// keyed by id; every text a tile shows is worked out here.

#include <QtQml/qqmlregistration.h>

#include "models/automations.h"
#include "util/record_list_model.h"

namespace tavro {

class AutomationTileListModel : public RecordListModel<Automation> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the tasks screen")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "automationId"
    TitleRole,                  ///< "title": as shown (bounded, controls visible)
    SummaryRole,                ///< "summary": the schedule in words
    StatusLabelRole,            ///< "statusLabel"
    HighlightedRole,            ///< "statusHighlighted": the status pill stands out
    DimmedRole,                 ///< "dimmed": drawn at 70 % opacity
    ReminderRole,               ///< "reminder"
    NextRunRole,                ///< "nextRun": empty for none
    LastRunRole,                ///< "lastRun": empty for none
    LastRunProblemRole,         ///< "lastRunProblem"
    ExcerptRole,                ///< "excerpt": the last result's beginning as shown, empty for none
  };
  Q_ENUM(Role)

  explicit AutomationTileListModel(QObject* parent = nullptr);

  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const Automation& automation) const override { return automation.id(); }
  QVariant roleData(const Automation& automation, int role) const override;
};

}  // namespace tavro
