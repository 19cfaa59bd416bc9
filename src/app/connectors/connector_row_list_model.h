#pragma once
// The rows of the connectors page's outside services from the catalog, with
// the texts each row shows.

#include <QtQml/qqmlregistration.h>

#include "models/connectors_catalog.h"
#include "util/record_list_model.h"

namespace tavro {

class ConnectorRowListModel : public RecordListModel<ConnectorInfo> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by ConnectorsSectionController")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "connectorId": the connector's id (the row's key)
    LabelRole,                  ///< "label": "Gmail", "Google Drive", "GitHub", else the id
    IconRole,                   ///< "icon": the tile's glyph
    DescriptionRole,            ///< "description": what connecting it allows (may be empty)
    StatusTextRole,             ///< "statusText": connected as / to reconnect; empty otherwise
    StatusToneRole,             ///< "statusTone": ConnectorsSectionController::Tone of the status line
    ConnectedRole,              ///< "connected": the trailing button removes it
    NeedsReconnectRole,         ///< "needsReconnect": the trailing button says Reconnect
    InstallShownRole,           ///< "installShown": connected with an install address ("Choose repositories")
  };
  Q_ENUM(Role)

  explicit ConnectorRowListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;
  void setConnectors(QList<ConnectorInfo> rows) { assign(std::move(rows)); }
  void relabel() { rolesReread({DescriptionRole, StatusTextRole}); }

 protected:
  QString keyOf(const ConnectorInfo& row) const override { return row.id(); }
  QVariant roleData(const ConnectorInfo& row, int role) const override;
};

}  // namespace tavro
