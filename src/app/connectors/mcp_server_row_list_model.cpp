/*
 * Turns each remote tool server record into the named values a QML delegate reads. roleNames()
 * maps the role numbers to QML names, and roleData() works out a value on each read in the current
 * language, so a language change needs only a fresh read through relabel().
 */
#include "connectors/mcp_server_row_list_model.h"

#include "connectors/connectors_texts.h"
#include "l10n/app_localizations.h"
#include "util/shown_names.h"

namespace tavro {

QHash<int, QByteArray> McpServerRowListModel::roleNames() const {
  return {{IdRole, "serverId"},        {NameRole, "name"},
          {HostRole, "host"},          {StatusTextRole, "statusText"},
          {StatusToneRole, "statusTone"}, {ActiveRole, "active"},
          {AuthorizeShownRole, "authorizeShown"}, {ReadOnlyAutoRole, "readOnlyAuto"}};
}

QVariant McpServerRowListModel::roleData(const McpServerInfo& row, int role) const {
  const AppLocalizations& l10n = AppLocalizations::of();
  switch (role) {
    case IdRole: return row.id();
    case NameRole: return isolatedName(row.name());
    case HostRole: return isolatedName(row.host());
    case StatusTextRole: return mcpServerStatusLine(l10n, row).text;
    case StatusToneRole: return int(mcpServerStatusLine(l10n, row).tone);
    case ActiveRole: return row.active();
    // Both halves must hold: a pending server without OAuth gets no authorize action, and neither
    // does an OAuth server that is connected and needs no reconnect.
    case AuthorizeShownRole: return row.usesOAuth() && (row.pending() || row.needsReconnect());
    case ReadOnlyAutoRole: return row.readOnlyAuto();
    default: return {};
  }
}

}  // namespace tavro

#include "moc_mcp_server_row_list_model.cpp"
