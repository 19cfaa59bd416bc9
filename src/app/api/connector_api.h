#pragma once
// The connector operations: the catalog, the browser authorization's start
// and code exchange, disconnecting, the remote tool servers, and the decision
// on an action the assistant proposed in a reply.

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QString>
#include <optional>

#include "models/connector_actions.h"
#include "models/connectors_catalog.h"
#include "models/json.h"

namespace tavro {

class ApiClient;

/// The answer of adding a tool server.
struct McpAddResult {
  McpServerInfo server;
  /// Where the person authorizes the server, when it has its own sign-in.
  std::optional<QString> authorizationUrl;
};

class ConnectorApi {
 public:
  explicit ConnectorApi(ApiClient& api) : api_(api) {}

  QCoro::Task<ConnectorsCatalog> connectors();
  /// The authorization address; a reply without one is "invalid_response".
  QCoro::Task<QString> startConnector(QString id, QString challenge, QString returnAddress);
  QCoro::Task<> completeConnector(QString code, QString verifier);
  QCoro::Task<> disconnectConnector(QString id);
  /// A reply without a server id is "invalid_response".
  QCoro::Task<McpAddResult> addMcpServer(QString challenge, QString name, bool readOnlyAuto, QString returnAddress,
                                         std::optional<QString> token, QString url);
  QCoro::Task<McpServerInfo> updateMcpServer(QString id, bool readOnlyAuto);
  QCoro::Task<> removeMcpServer(QString id);
  QCoro::Task<McpServerInfo> refreshMcpServer(QString id);
  /// The authorization address; a reply without one is "invalid_response".
  QCoro::Task<QString> authorizeMcpServer(QString id, QString challenge, QString returnAddress);
  /// `edits` are sent only when not empty (texts, and "include_tests" as a boolean).
  QCoro::Task<ConnectorActionCard> decideConnectorAction(QString messageId, QString actionId, bool confirm,
                                                         Json edits);

 private:
  ApiClient& api_;
};

}  // namespace tavro
