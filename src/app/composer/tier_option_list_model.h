#pragma once
// The rows of the answer-tier sheet, one per tier, keyed by the tier.

#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include "models/user.h"
#include "util/record_list_model.h"

namespace tavro {

/// One row of the tier sheet.
struct TierOption {
  TavroTier tier = TavroTier::standard;
  QString label;
  QString description;
  bool selected = false;
  bool locked = false;
  QString lockLabel;
  /// The row's accessible name: the label, or the locked text.
  QString accessibleName;
  bool operator==(const TierOption&) const = default;
};

class TierOptionListModel : public RecordListModel<TierOption, int> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Held by TierSheetController")

 public:
  enum Role {
    TierRole = Qt::UserRole + 1,  ///< "tier": the tier (ComposerState.Tier)
    KeyRole,                      ///< "key": "quick", "standard" or "complex"
    LabelRole,                    ///< "label": the tier's name
    DescriptionRole,              ///< "description": its one-line description
    SelectedRole,                 ///< "selected": the current tier
    LockedRole,                   ///< "locked": not allowed for this account
    LockLabelRole,                ///< "lockLabel": the lock pill's text
    AccessibleNameRole,           ///< "accessibleName": what assistive tools read
  };
  Q_ENUM(Role)

  explicit TierOptionListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;

 protected:
  int keyOf(const TierOption& option) const override { return int(option.tier); }
  QVariant roleData(const TierOption& option, int role) const override;
};

}  // namespace tavro
