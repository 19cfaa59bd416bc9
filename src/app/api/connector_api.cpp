/*
 * Runs the connector operations as JSON calls through the shared ApiClient: each method builds a
 * path and, where needed, a body, awaits one callJson and turns the answer into a model, an
 * address or nothing. Signing in takes two steps: a start call sends a code challenge and returns
 * the address to open, and completeConnector later exchanges the code together with the matching
 * verifier. The verifier is not kept here, so the caller holds it between the two calls. The
 * object has no state but its reference to the client, which must outlive it and its pending
 * tasks.
 */
#include "api/connector_api.h"

#include "api/api_client.h"
#include "api/api_exception.h"

namespace tavro {

namespace {

// Only the id goes through segment; suffixes such as "/connect" are appended afterwards, so their
// slashes stay path separators.
QString connectorPath(const QString& id) { return QStringLiteral("/api/connectors/") + ApiClient::segment(id); }
QString mcpPath(const QString& id) { return QStringLiteral("/api/connectors/mcp/") + ApiClient::segment(id); }

// With S256 the challenge is the base64url SHA-256 of the verifier, as PKCE defines it. Nothing is
// hashed here, so the caller must pass the finished challenge and not the verifier.
Json authorizationBody(const QString& challenge, const QString& returnAddress) {
  Json body = Json::object();
  body["return"] = toStd(returnAddress);
  body["code_challenge"] = toStd(challenge);
  body["code_challenge_method"] = "S256";
  return body;
}


// The 200 is a fixed number for the exception, because callJson hands back the body without its
// status.
QString authorizationUrlOf(const Json& reply) {
  const std::optional<QString> url = asStringOrNull(field(reply, "authorization_url"));
  if (!url) throw ApiException::invalidResponse(200);
  return *url;
}

}  // namespace

QCoro::Task<ConnectorsCatalog> ConnectorApi::connectors() {
  QCoro::Task<Json> call = api_.callJson("GET", QStringLiteral("/api/connectors"));
  const Json answer = co_await std::move(call);
  co_return ConnectorsCatalog::fromJson(asMap(answer));
}

QCoro::Task<QString> ConnectorApi::startConnector(QString id, QString challenge, QString returnAddress) {
  QString path = connectorPath(id) + QStringLiteral("/connect");
  Json body = authorizationBody(challenge, returnAddress);
  QCoro::Task<Json> call = api_.callJson("POST", std::move(path), std::move(body));
  const Json answer = co_await std::move(call);
  co_return authorizationUrlOf(asMap(answer));
}

// The verifier must belong to the challenge sent at the start. The answer is dropped, so an
// exception out of the await is the only sign of failure.
QCoro::Task<> ConnectorApi::completeConnector(QString code, QString verifier) {
  Json body = Json::object();
  body["code"] = toStd(code);
  body["code_verifier"] = toStd(verifier);
  QCoro::Task<Json> call = api_.callJson("POST", QStringLiteral("/api/connectors/complete"), std::move(body));
  co_await std::move(call);
}

QCoro::Task<> ConnectorApi::disconnectConnector(QString id) {
  QString path = connectorPath(id);
  QCoro::Task<Json> call = api_.callJson("DELETE", std::move(path));
  co_await std::move(call);
}

// Has two good outcomes: a server alone, or a server with an address where the person still has to
// sign in. The challenge is sent in both cases, since only the answer tells which one applies.
QCoro::Task<McpAddResult> ConnectorApi::addMcpServer(QString challenge, QString name, bool readOnlyAuto,
                                                     QString returnAddress, std::optional<QString> token,
                                                     QString url) {
  Json body = Json::object();
  body["name"] = toStd(name);
  body["url"] = toStd(url);
  // Without a token the key is left out altogether; a token that is set but empty is still sent.
  if (token) body["token"] = toStd(*token);
  body["read_only_auto"] = readOnlyAuto;
  body["return"] = toStd(returnAddress);
  body["code_challenge"] = toStd(challenge);
  body["code_challenge_method"] = "S256";
  QCoro::Task<Json> call = api_.callJson("POST", QStringLiteral("/api/connectors/mcp"), std::move(body));
  const Json answer = co_await std::move(call);
  const Json reply = asMap(answer);
  McpServerInfo server = McpServerInfo::fromJson(field(reply, "server"));
  // Later calls address the server by this id, so a reply without one is refused before the result
  // is built.
  if (server.id().isEmpty()) throw ApiException::invalidResponse(200);
  // A missing address is a normal answer here, so it is read directly and not through
  // authorizationUrlOf, which would throw.
  co_return McpAddResult{std::move(server), asStringOrNull(field(reply, "authorization_url"))};
}

// The returned record comes from the answer, not from the flag that was sent. Unlike addMcpServer
// it does not check the id.
QCoro::Task<McpServerInfo> ConnectorApi::updateMcpServer(QString id, bool readOnlyAuto) {
  QString path = mcpPath(id);
  Json body = Json::object();
  body["read_only_auto"] = readOnlyAuto;
  QCoro::Task<Json> call = api_.callJson("PATCH", std::move(path), std::move(body));
  const Json answer = co_await std::move(call);
  co_return McpServerInfo::fromJson(field(asMap(answer), "server"));
}

QCoro::Task<> ConnectorApi::removeMcpServer(QString id) {
  QString path = mcpPath(id);
  QCoro::Task<Json> call = api_.callJson("DELETE", std::move(path));
  co_await std::move(call);
}

QCoro::Task<McpServerInfo> ConnectorApi::refreshMcpServer(QString id) {
  QString path = mcpPath(id) + QStringLiteral("/refresh");
  QCoro::Task<Json> call = api_.callJson("POST", std::move(path));
  const Json answer = co_await std::move(call);
  co_return McpServerInfo::fromJson(field(asMap(answer), "server"));
}

// Works like startConnector, but for a tool server that was added before, with the same body and
// the same exception when the address is missing.
QCoro::Task<QString> ConnectorApi::authorizeMcpServer(QString id, QString challenge, QString returnAddress) {
  QString path = mcpPath(id) + QStringLiteral("/authorize");
  Json body = authorizationBody(challenge, returnAddress);
  QCoro::Task<Json> call = api_.callJson("POST", std::move(path), std::move(body));
  const Json answer = co_await std::move(call);
  co_return authorizationUrlOf(asMap(answer));
}

QCoro::Task<ConnectorActionCard> ConnectorApi::decideConnectorAction(QString messageId, QString actionId, bool confirm,
                                                                     Json edits) {
  QString path = QStringLiteral("/api/messages/") + ApiClient::segment(messageId) +
                 QStringLiteral("/connector-actions/") + ApiClient::segment(actionId);
  Json body = Json::object();
  body["decision"] = confirm ? "confirm" : "reject";
  // Null, an array or an empty object adds no key, so a plain confirmation sends just {"decision":
  // "confirm"}. The test does not look at the decision: edits given with a rejection are sent too.
  if (edits.is_object() && !edits.empty()) body["edits"] = std::move(edits);
  QCoro::Task<Json> call = api_.callJson("POST", std::move(path), std::move(body));
  const Json answer = co_await std::move(call);
  ConnectorActionCard card = ConnectorActionCard::fromJson(field(asMap(answer), "action"));
  // The card replaces what the caller knew of the action, so one without an id counts as an
  // invalid reply.
  if (card.id().isEmpty()) throw ApiException::invalidResponse(200);
  co_return card;
}

}  // namespace tavro
