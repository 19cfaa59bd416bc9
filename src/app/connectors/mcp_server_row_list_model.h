#pragma once
// The rows of the connectors page's remote tool servers from the catalog,
// with the texts each row shows.

#include <QtQml/qqmlregistration.h>

#include "models/connectors_catalog.h"
#include "util/record_list_model.h"

namespace tavro {

class McpServerRowListModel : public RecordListModel<McpServerInfo> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by ConnectorsSectionController")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "serverId": the server's id (the row's key)
    NameRole,                   ///< "name": as the person named it
    HostRole,                   ///< "host": the host of its address
    StatusTextRole,             ///< "statusText": pending / to reconnect / its tool count
    StatusToneRole,             ///< "statusTone": ConnectorsSectionController::Tone of the status line
    ActiveRole,                 ///< "active": refresh offered, read-only switch shown
    AuthorizeShownRole,         ///< "authorizeShown": own sign-in, pending or to reconnect
    ReadOnlyAutoRole,           ///< "readOnlyAuto": reads run without confirmation
  };
  Q_ENUM(Role)

  explicit McpServerRowListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;
  void setServers(QList<McpServerInfo> rows) { assign(std::move(rows)); }
  void relabel() { rolesReread({StatusTextRole}); }

 protected:
  QString keyOf(const McpServerInfo& row) const override { return row.id(); }
  QVariant roleData(const McpServerInfo& row, int role) const override;
};

}  // namespace tavro
