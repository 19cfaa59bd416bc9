#pragma once
// What the connectors page and the connector action cards say: labels,
// descriptions, status lines, card titles, confirm labels and outcomes.

#include <QString>

#include "models/connector_actions.h"
#include "models/connectors_catalog.h"

namespace tavro {

class AppLocalizations;

/// Tones of a status line; QML maps them to theme colours.
enum class ConnectorTone { muted, success, danger, accent, warning };

/// "Gmail", "Google Drive", "GitHub", else the id.
QString connectorLabel(const QString& connectorId);
/// The icon name of a connector's tile.
QString connectorIcon(const QString& connectorId);
QString connectorDescription(const AppLocalizations& l10n, const ConnectorInfo& connector);

struct ConnectorStatusLine {
  QString text;
  ConnectorTone tone = ConnectorTone::muted;
};
/// Empty text when the connector is neither connected nor in need of a reconnection.
ConnectorStatusLine connectorStatusLine(const AppLocalizations& l10n, const ConnectorInfo& connector);
ConnectorStatusLine mcpServerStatusLine(const AppLocalizations& l10n, const McpServerInfo& server);

/// The add-server dialog's checks: an error text, or empty.
QString mcpNameError(const AppLocalizations& l10n, const QString& name);
QString mcpUrlError(const AppLocalizations& l10n, const QString& url);

QString connectorActionTitle(const AppLocalizations& l10n, const ConnectorActionCard& action);
QString connectorActionConfirmLabel(const AppLocalizations& l10n, const ConnectorActionCard& action);
QString connectorActionIcon(const ConnectorActionCard& action);

struct ConnectorActionStatus {
  QString text;
  ConnectorTone tone = ConnectorTone::muted;
  QString icon;
};
/// The status row of a card that awaits nothing (or has expired).
ConnectorActionStatus connectorActionStatus(const AppLocalizations& l10n, const ConnectorActionCard& action,
                                            bool expired);
/// The text of a failed action.
QString connectorActionFailureText(const AppLocalizations& l10n, const ConnectorActionCard& action);
/// The label of an edit dialog's field.
QString connectorActionFieldLabel(const AppLocalizations& l10n, const ConnectorActionCard& action,
                                  const QString& field);

}  // namespace tavro
