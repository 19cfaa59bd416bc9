/*
 * Parses what the service reports about connectors and MCP servers: a short summary with the
 * active connectors, and a full catalog that nests the MCP overview. List entries that lack their
 * identifying field are dropped while reading. The two larger lists are capped and carry a flag
 * telling whether entries were cut off.
 */
#include "models/connectors_catalog.h"

#include "models/wire_addresses.h"

namespace tavro {

namespace {

// Active connectors and MCP tools are parsed from a name alone, so the name decides whether an
// entry is kept; connectors and servers are filtered by id.
bool hasName(const auto& item) { return !item.name().isEmpty(); }
bool hasId(const auto& item) { return !item.id().isEmpty(); }

}  // namespace

ActiveConnector ActiveConnector::fromJson(const Json& value) { return ActiveConnector(asString(field(value, "name"))); }

ConnectorsSummary ConnectorsSummary::fromJson(const Json& value) {
  // Anything but an object gives the default summary, without reading single fields.
  if (!value.is_object()) return ConnectorsSummary();
  return ConnectorsSummary(
      {.available = strictFlag(field(value, "available")),
       .active = listFrom<ActiveConnector>(field(value, "active"), ActiveConnector::fromJson, hasName<ActiveConnector>),
       .pullRequests = strictFlag(field(value, "pull_requests")),
       .pullRequestTests = strictFlag(field(value, "pull_request_tests"))});
}

ConnectorInfo ConnectorInfo::fromJson(const Json& value) {
  const Json& map = value;
  return ConnectorInfo({.id = asString(field(map, "id")),
                        .allowed = strictFlagDefaultTrue(field(map, "allowed")),
                        .status = asString(field(map, "status"), QStringLiteral("disconnected")),
                        .account = asStringOrNull(field(map, "account")),
                        .capabilities = asStringList(field(map, "capabilities")),
                        .installUrl = httpsAddressOrNull(field(map, "install_url"))});
}

bool ConnectorInfo::needsReconnect() const {
  // Both states count, so a connector in "error" is handled like one whose sign-in has to be
  // renewed.
  return d_.status == QLatin1String("reauth") || d_.status == QLatin1String("error");
}

QString ConnectorInfo::label() const {
  if (d_.id == QLatin1String("gmail")) return QStringLiteral("Gmail");
  if (d_.id == QLatin1String("google_drive")) return QStringLiteral("Google Drive");
  if (d_.id == QLatin1String("github")) return QStringLiteral("GitHub");
  // An id without a name of its own here is shown as it is, so a new connector still gets a label.
  return d_.id;
}

McpToolInfo McpToolInfo::fromJson(const Json& value) { return McpToolInfo(asString(field(value, "name"))); }

McpServerInfo McpServerInfo::fromJson(const Json& value) {
  const Json& map = value;
  return McpServerInfo(
      {.id = asString(field(map, "id")),
       .name = asString(field(map, "name")),
       .url = asString(field(map, "url")),
       .status = asString(field(map, "status"), QStringLiteral("active")),
       .auth = asString(field(map, "auth"), QStringLiteral("none")),
       .readOnlyAuto = strictFlag(field(map, "read_only_auto")),
       .tools = listFrom<McpToolInfo>(field(map, "tools"), McpToolInfo::fromJson, hasName<McpToolInfo>)});
}

QString McpServerInfo::host() const {
  const auto url = parseAddress(d_.url);
  // An address that cannot be parsed is given back whole, so the text stays recognisable.
  return url ? url->host() : d_.url;
}

McpOverview McpOverview::fromJson(const Json& value) {
  const Json& map = value;
  bool cut = false;
  // `listFrom` reports through `cut` whether the cap shortened the list, so it has to run before
  // `cut` is copied into the result.
  QList<McpServerInfo> servers = listFrom<McpServerInfo>(field(map, "servers"), McpServerInfo::fromJson,
                                                         hasId<McpServerInfo>, kMaxListEntries, &cut);
  return McpOverview({.available = strictFlag(field(map, "available")),
                      .allowed = strictFlag(field(map, "allowed")),
                      .limit = asCount(field(map, "limit")),
                      .servers = std::move(servers),
                      .serversCut = cut});
}

ConnectorsCatalog ConnectorsCatalog::fromJson(const Json& value) {
  const Json& map = value;
  bool cut = false;
  // This list has its own `cut`, separate from the one for the servers, so either list can be
  // reported as shortened without the other.
  QList<ConnectorInfo> connectors = listFrom<ConnectorInfo>(field(map, "connectors"), ConnectorInfo::fromJson,
                                                            hasId<ConnectorInfo>, kMaxListEntries, &cut);
  return ConnectorsCatalog(
      {.connectors = std::move(connectors), .connectorsCut = cut, .mcp = McpOverview::fromJson(field(map, "mcp"))});
}

}  // namespace tavro
