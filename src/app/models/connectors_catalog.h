#pragma once
// What the service says about connectors: the summary inside the feature
// switches, and the catalog of the settings with the tool servers.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/json.h"
#include "models/record_lists.h"

namespace tavro {

class ActiveConnector {
 public:
  explicit ActiveConnector(QString name = {}) : name_(std::move(name)) {}
  static ActiveConnector fromJson(const Json& value);
  const QString& name() const { return name_; }
  bool operator==(const ActiveConnector&) const = default;

 private:
  QString name_;
};

class ConnectorsSummary {
 public:
  struct Data {
    bool available = false;
    QList<ActiveConnector> active;
    bool pullRequests = false;
    bool pullRequestTests = false;
    bool operator==(const Data&) const = default;
  };
  /// Nothing available, no active connector.
  ConnectorsSummary() = default;
  explicit ConnectorsSummary(Data data) : d_(std::move(data)) {}
  /// A value that is not an object gives the empty summary.
  static ConnectorsSummary fromJson(const Json& value);

  bool available() const { return d_.available; }
  const QList<ActiveConnector>& active() const { return d_.active; }
  bool pullRequests() const { return d_.pullRequests; }
  bool pullRequestTests() const { return d_.pullRequestTests; }

  bool operator==(const ConnectorsSummary&) const = default;

 private:
  Data d_;
};

class ConnectorInfo {
 public:
  struct Data {
    QString id;
    bool allowed = true;
    QString status = QStringLiteral("disconnected");
    std::optional<QString> account;
    QStringList capabilities;
    /// Only an https address with a host.
    std::optional<QString> installUrl;
    bool operator==(const Data&) const = default;
  };
  ConnectorInfo() = default;
  explicit ConnectorInfo(Data data) : d_(std::move(data)) {}
  static ConnectorInfo fromJson(const Json& value);

  const QString& id() const { return d_.id; }
  bool allowed() const { return d_.allowed; }
  const QString& status() const { return d_.status; }
  const std::optional<QString>& account() const { return d_.account; }
  const QStringList& capabilities() const { return d_.capabilities; }
  const std::optional<QString>& installUrl() const { return d_.installUrl; }
  bool connected() const { return d_.status == QLatin1String("active"); }
  bool needsReconnect() const;
  /// The connector's display name; an unknown id is shown as it is.
  QString label() const;

  bool operator==(const ConnectorInfo&) const = default;

 private:
  Data d_;
};

class McpToolInfo {
 public:
  explicit McpToolInfo(QString name = {}) : name_(std::move(name)) {}
  static McpToolInfo fromJson(const Json& value);
  const QString& name() const { return name_; }
  bool operator==(const McpToolInfo&) const = default;

 private:
  QString name_;
};

class McpServerInfo {
 public:
  struct Data {
    QString id;
    QString name;
    QString url;
    QString status = QStringLiteral("active");
    QString auth = QStringLiteral("none");
    bool readOnlyAuto = false;
    QList<McpToolInfo> tools;
    bool operator==(const Data&) const = default;
  };
  McpServerInfo() = default;
  explicit McpServerInfo(Data data) : d_(std::move(data)) {}
  static McpServerInfo fromJson(const Json& value);

  const QString& id() const { return d_.id; }
  const QString& name() const { return d_.name; }
  const QString& url() const { return d_.url; }
  const QString& status() const { return d_.status; }
  const QString& auth() const { return d_.auth; }
  bool readOnlyAuto() const { return d_.readOnlyAuto; }
  const QList<McpToolInfo>& tools() const { return d_.tools; }
  bool active() const { return d_.status == QLatin1String("active"); }
  bool pending() const { return d_.status == QLatin1String("pending"); }
  bool needsReconnect() const { return d_.status == QLatin1String("reauth"); }
  bool usesOAuth() const { return d_.auth == QLatin1String("oauth"); }
  /// The host of `url` (empty when it has none); `url` itself when it does not parse.
  QString host() const;

  bool operator==(const McpServerInfo&) const = default;

 private:
  Data d_;
};

class McpOverview {
 public:
  struct Data {
    bool available = false;
    bool allowed = false;
    /// 0..kMaxCount.
    qint64 limit = 0;
    /// The first kMaxListEntries servers of the answer.
    QList<McpServerInfo> servers;
    /// The answer held more servers than were read.
    bool serversCut = false;
    bool operator==(const Data&) const = default;
  };
  McpOverview() = default;
  explicit McpOverview(Data data) : d_(std::move(data)) {}
  static McpOverview fromJson(const Json& value);

  bool available() const { return d_.available; }
  bool allowed() const { return d_.allowed; }
  /// The most tool servers the account may add.
  qint64 limit() const { return d_.limit; }
  const QList<McpServerInfo>& servers() const { return d_.servers; }
  bool serversCut() const { return d_.serversCut; }
  /// No room for another server (a limit of 0 is always full).
  bool full() const { return d_.servers.size() >= d_.limit; }

  bool operator==(const McpOverview&) const = default;

 private:
  Data d_;
};

class ConnectorsCatalog {
 public:
  struct Data {
    /// The first kMaxListEntries connectors of the answer.
    QList<ConnectorInfo> connectors;
    /// The answer held more connectors than were read.
    bool connectorsCut = false;
    McpOverview mcp;
    bool operator==(const Data&) const = default;
  };
  ConnectorsCatalog() = default;
  explicit ConnectorsCatalog(Data data) : d_(std::move(data)) {}
  static ConnectorsCatalog fromJson(const Json& value);

  const QList<ConnectorInfo>& connectors() const { return d_.connectors; }
  bool connectorsCut() const { return d_.connectorsCut; }
  const McpOverview& mcp() const { return d_.mcp; }
  bool isEmpty() const { return d_.connectors.isEmpty() && !d_.mcp.available(); }

  bool operator==(const ConnectorsCatalog&) const = default;

 private:
  Data d_;
};

}  // namespace tavro
