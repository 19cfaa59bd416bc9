/*
 * Exposes the fields of a device action row to QML under named roles. A role takes part in three
 * places that must agree: the enumeration, the name table and the switch that reads the field.
 */
#include "device_actions/device_action_list_model.h"

namespace tavro {

// QML delegates bind to these names, so renaming one breaks them without a compile error. The id
// is called "actionId" because "id" has a meaning of its own in QML.
QHash<int, QByteArray> DeviceActionListModel::roleNames() const {
  return {{IdRole, "actionId"},       {TitleRole, "title"},         {DescriptionRole, "description"},
          {GlyphRole, "glyph"},       {PendingRole, "pending"},     {RunningRole, "running"},
          {StateLabelRole, "stateLabel"}, {StateToneRole, "stateTone"}, {CommandRole, "command"}, {CommandLineRole, "commandLine"},
          {FieldsRole, "fields"},     {CanRememberRole, "canRemember"}, {ExitTextRole, "exitText"},
          {ExitFailedRole, "exitFailed"}, {OutputRole, "output"},   {DecidedRole, "decided"}};
}

QVariant DeviceActionListModel::roleData(const DeviceActionRow& row, int role) const {
  switch (role) {
    case IdRole: return row.id;
    case TitleRole: return row.title;
    case DescriptionRole: return row.description;
    case GlyphRole: return row.glyph;
    case PendingRole: return row.pending;
    case RunningRole: return row.running;
    case StateLabelRole: return row.stateLabel;
    case StateToneRole: return row.stateTone;
    case CommandRole: return row.command;
    case CommandLineRole: return row.commandLine;
    case FieldsRole: return row.fields;
    case CanRememberRole: return row.canRemember;
    case ExitTextRole: return row.exitText;
    case ExitFailedRole: return row.exitFailed;
    case OutputRole: return row.output;
    case DecidedRole: return row.decided;
  }
  // A role without a case gives an invalid variant, which QML sees as undefined.
  return {};
}

}  // namespace tavro

#include "moc_device_action_list_model.cpp"
