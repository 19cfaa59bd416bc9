#pragma once
// The members card's rows, sorted by role, each with what the viewer may do
// on it; also the transfer dialog's candidates.

#include <QtQml/qqmlregistration.h>

#include "organizations/organization_console_texts.h"
#include "util/record_list_model.h"

namespace tavro {

struct OrgMemberRow {
  QString userId;
  QString label;
  /// Empty when it would repeat the label.
  QString email;
  QString initials;
  bool self = false;
  OrgRole role = OrgRole::member;
  QString roleLabel;
  OrgTone roleTone = OrgTone::muted;
  bool canChangeRole = false;
  bool canRemove = false;
  /// "role:<id>" or "remove:<id>" is running.
  bool busy = false;
  QString usageText;
  qint64 percent = 0;
  OrgTone usageTone = OrgTone::accent;
  /// The usage text, " · " and the percentage.
  QString usageAccessible;
  bool operator==(const OrgMemberRow&) const = default;
};

class OrgMemberListModel : public RecordListModel<OrgMemberRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the organization console")

 public:
  enum Role {
    UserIdRole = Qt::UserRole + 1,  ///< "userId": the member's id (the row's key)
    LabelRole,                      ///< "label": the trimmed name, else the e-mail
    EmailRole,                      ///< "email": the e-mail line, empty when none
    InitialsRole,                   ///< "initials": the avatar's letters
    SelfRole,                       ///< "isSelf": the viewer's own row
    RoleKeyRole,                    ///< "roleKey": "owner", "admin", "member"
    RoleLabelRole,                  ///< "roleLabel": the role's label
    RoleToneRole,                   ///< "roleTone": OrgTone of the role chip
    CanChangeRoleRole,              ///< "canChangeRole": the role is a menu
    CanRemoveRole,                  ///< "canRemove": the trash button shows
    BusyRole,                       ///< "busy": an action on this member runs
    UsageTextRole,                  ///< "usageText": the week's messages
    PercentRole,                    ///< "percent": the week's share, 0..100
    UsageToneRole,                  ///< "usageTone": OrgTone of the bar
    UsageAccessibleRole,            ///< "usageAccessible": the usage for screen readers
  };
  Q_ENUM(Role)

  explicit OrgMemberListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override {
    return {{UserIdRole, "userId"},       {LabelRole, "label"},         {EmailRole, "email"},
            {InitialsRole, "initials"},   {SelfRole, "isSelf"},           {RoleKeyRole, "roleKey"},
            {RoleLabelRole, "roleLabel"}, {RoleToneRole, "roleTone"},   {CanChangeRoleRole, "canChangeRole"},
            {CanRemoveRole, "canRemove"}, {BusyRole, "busy"},           {UsageTextRole, "usageText"},
            {PercentRole, "percent"},     {UsageToneRole, "usageTone"}, {UsageAccessibleRole, "usageAccessible"}};
  }

 protected:
  QString keyOf(const OrgMemberRow& row) const override { return row.userId; }
  QVariant roleData(const OrgMemberRow& row, int role) const override {
    switch (role) {
      case UserIdRole: return row.userId;
      case LabelRole: return row.label;
      case EmailRole: return row.email;
      case InitialsRole: return row.initials;
      case SelfRole: return row.self;
      case RoleKeyRole: return orgRoleKey(row.role);
      case RoleLabelRole: return row.roleLabel;
      case RoleToneRole: return int(row.roleTone);
      case CanChangeRoleRole: return row.canChangeRole;
      case CanRemoveRole: return row.canRemove;
      case BusyRole: return row.busy;
      case UsageTextRole: return row.usageText;
      case PercentRole: return row.percent;
      case UsageToneRole: return int(row.usageTone);
      case UsageAccessibleRole: return row.usageAccessible;
      default: return {};
    }
  }
};

}  // namespace tavro
