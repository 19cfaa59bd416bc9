/*
 * Exposes connector records to QML, computing each value from the record when it is read. Labels
 * and icons derive from the connector's id, while descriptions and status lines use the current
 * language. A new role needs both a name and a case in roleData(); without the case it reads as an
 * invalid value.
 */
#include "connectors/connector_row_list_model.h"

#include "connectors/connectors_texts.h"
#include "l10n/l10n.h"

namespace tavro {

QHash<int, QByteArray> ConnectorRowListModel::roleNames() const {
  return {{IdRole, "connectorId"},       {LabelRole, "label"},           {IconRole, "icon"},
          {DescriptionRole, "description"}, {StatusTextRole, "statusText"}, {StatusToneRole, "statusTone"},
          {ConnectedRole, "connected"},  {NeedsReconnectRole, "needsReconnect"}, {InstallShownRole, "installShown"}};
}

QVariant ConnectorRowListModel::roleData(const ConnectorInfo& row, int role) const {
  const AppLocalizations& l10n = AppLocalizations::of();
  switch (role) {
    case IdRole: return row.id();
    case LabelRole: return connectorLabel(row.id());
    case IconRole: return connectorIcon(row.id());
    case DescriptionRole: return connectorDescription(l10n, row);
    case StatusTextRole: return connectorStatusLine(l10n, row).text;
    // Taken from the same status line as the text, so wording and tone agree.
    case StatusToneRole: return int(connectorStatusLine(l10n, row).tone);
    case ConnectedRole: return row.connected();
    case NeedsReconnectRole: return row.needsReconnect();
    case InstallShownRole: return row.connected() && row.installUrl().has_value();
    default: return {};
  }
}

}  // namespace tavro

#include "moc_connector_row_list_model.cpp"
