#pragma once
// The connectors page: the catalog of outside services and remote tool
// servers, and every action on them. Connecting and authorizing run the
// browser authorization (`connectorAuth`); each change reloads the catalog
// and the chat state's feature switches, so the composer's pill follows.
// One action at a time: its busy key is the connector's or server's id, or
// "mcp-new" while a server is being added.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "api/api_exception.h"
#include "connectors/connector_auth.h"
#include "connectors/connector_row_list_model.h"
#include "connectors/mcp_server_row_list_model.h"
#include "models/connectors_catalog.h"
#include "chat/conversation_list_controller.h"
#include "services/session_controller.h"

namespace tavro {

class ApiClient;
class ConnectorAuthorization;

class ConnectorsSectionController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  Q_MOC_INCLUDE("chat/conversation_list_controller.h")
  /// The conversation list: its client for the calls, its features reloaded after a change.
  Q_PROPERTY(tavro::ConversationListController* conversations READ conversations WRITE setConversations NOTIFY
                 conversationsChanged)
  /// A guest account: only the notice shows and nothing is requested.
  Q_PROPERTY(bool guest READ guest NOTIFY guestChanged)
  /// A catalog has been loaded once.
  Q_PROPERTY(bool hasCatalog READ hasCatalog NOTIFY catalogChanged)
  /// No connectors and no tool-server block.
  Q_PROPERTY(bool empty READ empty NOTIFY catalogChanged)
  /// The tool-server block is offered.
  Q_PROPERTY(bool mcpAvailable READ mcpAvailable NOTIFY catalogChanged)
  /// "Servers: n of limit".
  Q_PROPERTY(QString mcpLimitText READ mcpLimitText NOTIFY catalogChanged)
  Q_PROPERTY(tavro::ConnectorRowListModel* connectors READ connectors CONSTANT)
  Q_PROPERTY(tavro::McpServerRowListModel* servers READ servers CONSTANT)
  /// Say under the connectors (tool servers) that the list was cut; empty when whole.
  Q_PROPERTY(QString connectorsCutNote READ connectorsCutNote NOTIFY catalogChanged)
  Q_PROPERTY(QString serversCutNote READ serversCutNote NOTIFY catalogChanged)
  /// A load runs.
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  /// The last load's failure text, shown only while there is no catalog.
  Q_PROPERTY(QString loadError READ loadError NOTIFY loadErrorChanged)
  /// The id of the row whose action runs, "mcp-new", or empty.
  Q_PROPERTY(QString busyKey READ busyKey NOTIFY busyKeyChanged)
  /// The key of the authorization waiting in the browser, even one started
  /// from an earlier page; empty when none.
  Q_PROPERTY(QString authorizingKey READ authorizingKey NOTIFY busyKeyChanged)
  /// Row controls are disabled: an action or a load runs.
  Q_PROPERTY(bool rowsLocked READ rowsLocked NOTIFY lockChanged)
  /// The add button is enabled: no action runs and the block is not full.
  Q_PROPERTY(bool canAddServer READ canAddServer NOTIFY lockChanged)

 public:
  enum Tone { Muted, Success, Danger, Accent, Warning };
  Q_ENUM(Tone)

  explicit ConnectorsSectionController(QObject* parent = nullptr);

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  ConversationListController* conversations() const { return conversations_; }
  void setConversations(ConversationListController* conversations);
  bool guest() const;
  bool hasCatalog() const { return catalog_.has_value(); }
  bool empty() const { return catalog_ && catalog_->isEmpty(); }
  bool mcpAvailable() const { return catalog_ && catalog_->mcp().available(); }
  QString mcpLimitText() const;
  QString connectorsCutNote() const;
  QString serversCutNote() const;
  ConnectorRowListModel* connectors() { return &connectors_; }
  McpServerRowListModel* servers() { return &servers_; }
  bool loading() const { return loading_; }
  QString loadError() const { return loadError_; }
  QString busyKey() const { return busyKey_.isEmpty() ? authorizingKey() : busyKey_; }
  QString authorizingKey() const;
  bool rowsLocked() const { return !busyKey().isEmpty() || loading_; }
  bool canAddServer() const { return busyKey().isEmpty() && catalog_ && !catalog_->mcp().full(); }

  Q_INVOKABLE void load();
  Q_INVOKABLE void connectConnector(const QString& id);
  /// Ends the authorization waiting in the browser, as the person's cancel.
  Q_INVOKABLE void cancelAuthorization();
  /// After the person confirmed.
  Q_INVOKABLE void disconnectConnector(const QString& id);
  Q_INVOKABLE void openInstall(const QString& id);
  /// The add dialog's checks: the error text under its field, or empty.
  Q_INVOKABLE QString nameError(const QString& name) const;
  Q_INVOKABLE QString urlError(const QString& url) const;
  /// The dialog's answer, its fields checked; the name and address trimmed here.
  Q_INVOKABLE void addServer(const QString& name, const QString& url, const QString& token, bool readOnlyAuto);
  Q_INVOKABLE void authorizeServer(const QString& id);
  Q_INVOKABLE void refreshServer(const QString& id);
  Q_INVOKABLE void setReadOnlyAuto(const QString& id, bool on);
  /// After the person confirmed.
  Q_INVOKABLE void removeServer(const QString& id);
  /// The confirmation texts of a removal.
  Q_INVOKABLE QString disconnectTitle(const QString& id) const;
  Q_INVOKABLE QString removeServerTitle(const QString& id) const;

  QCoro::Task<> loadTask();
  QCoro::Task<> reloadTask();
  /// The chat state's authorization under `busyKey`; `successText` shows when it connects.
  QCoro::Task<bool> authorizeTask(QString busyKey, ConnectorAuth::ObtainUrl obtainUrl,
                                  QString successText = QString());
  QCoro::Task<> connectTask(QString id);
  QCoro::Task<> disconnectTask(QString id);
  QCoro::Task<> addServerTask(QString name, QString url, std::optional<QString> token, bool readOnlyAuto);
  QCoro::Task<> authorizeServerTask(QString id);
  enum class ServerAction { refresh, readOnlyAuto, remove };
  QCoro::Task<> serverActionTask(QString id, ServerAction action, bool value);

 signals:
  void sessionChanged();
  void conversationsChanged();
  void guestChanged();
  void catalogChanged();
  void loadingChanged();
  void loadErrorChanged();
  void busyKeyChanged();
  void lockChanged();

 private:
  ApiClient* api() const;
  void authorizationEnded();
  void setBusyKey(const QString& key);
  void setLoading(bool loading);
  void setCatalog(ConnectorsCatalog catalog);
  void languageSwitched();
  std::optional<McpServerInfo> serverById(const QString& id) const;

  QPointer<SessionController> session_;
  QPointer<ConversationListController> conversations_;
  /// The chat state's authorization in the browser, which outlives the page.
  QPointer<ConnectorAuthorization> authorization_;
  std::optional<ConnectorsCatalog> catalog_;
  ConnectorRowListModel connectors_;
  McpServerRowListModel servers_;
  bool loading_ = false;
  QString loadError_;
  QString busyKey_;
};

}  // namespace tavro
