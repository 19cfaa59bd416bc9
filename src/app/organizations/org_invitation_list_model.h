#pragma once
// The invitations card's rows, in the state's order.

#include <QtQml/qqmlregistration.h>

#include "util/record_list_model.h"

namespace tavro {

struct OrgInvitationRow {
  QString id;
  QString email;
  /// The role, " · " and the dates, or the expired line.
  QString meta;
  bool expired = false;
  /// "resend:<id>" or "revoke:<id>" is running.
  bool busy = false;
  bool operator==(const OrgInvitationRow&) const = default;
};

class OrgInvitationListModel : public RecordListModel<OrgInvitationRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the organization console")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "invitationId": the invitation's id (the row's key)
    EmailRole,                  ///< "email": the invited address
    MetaRole,                   ///< "meta": the second line
    ExpiredRole,                ///< "expired": the link has expired
    BusyRole,                   ///< "busy": a resend or cancel of it runs
  };
  Q_ENUM(Role)

  explicit OrgInvitationListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override {
    return {{IdRole, "invitationId"}, {EmailRole, "email"}, {MetaRole, "meta"}, {ExpiredRole, "expired"},
            {BusyRole, "busy"}};
  }

 protected:
  QString keyOf(const OrgInvitationRow& row) const override { return row.id; }
  QVariant roleData(const OrgInvitationRow& row, int role) const override {
    switch (role) {
      case IdRole: return row.id;
      case EmailRole: return row.email;
      case MetaRole: return row.meta;
      case ExpiredRole: return row.expired;
      case BusyRole: return row.busy;
      default: return {};
    }
  }
};

}  // namespace tavro
