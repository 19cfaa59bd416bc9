#pragma once
// The resets the service offers, one row each in the order it gave them.

#include <QtQml/qqmlregistration.h>

#include "models/usage.h"
#include "util/record_list_model.h"

namespace tavro {

/// One row as the page shows it.
struct UsageResetRow {
  QString id;
  /// The granted reason, trimmed; empty when none.
  QString reason;
  /// "Expires on …", empty without an expiry.
  QString expires;
  /// Every row but the first has a line above it.
  bool divider = false;
  bool operator==(const UsageResetRow&) const = default;
};

class UsageResetListModel : public RecordListModel<UsageResetRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the usage page")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "resetId": the reset's id (the row's key)
    ReasonRole,                 ///< "reason": why it was granted, may be empty
    ExpiresRole,                ///< "expires": the expiry line, may be empty
    DividerRole,                ///< "divider": a line stands above the row
  };
  Q_ENUM(Role)

  explicit UsageResetListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override {
    return {{IdRole, "resetId"}, {ReasonRole, "reason"}, {ExpiresRole, "expires"}, {DividerRole, "divider"}};
  }

 protected:
  QString keyOf(const UsageResetRow& row) const override { return row.id; }
  QVariant roleData(const UsageResetRow& row, int role) const override {
    switch (role) {
      case IdRole: return row.id;
      case ReasonRole: return row.reason;
      case ExpiresRole: return row.expires;
      case DividerRole: return row.divider;
      default: return {};
    }
  }
};

}  // namespace tavro
