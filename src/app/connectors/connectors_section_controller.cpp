/*
 * Loads a catalog of connectors and remote tool servers into two list models and runs the actions
 * on their rows as coroutines. The client comes from the conversation list, so nothing is
 * requested until that list is set. Disconnecting, refreshing, switching and removing hold
 * `busyKey_` while their request runs, then reload the catalog. Connecting, authorizing and adding
 * go through a shared authorization object instead, whose pending key stands in for the busy key
 * and whose end triggers the reload. Coroutines that touch members after a wait check a `QPointer`
 * first, because the page can be destroyed meanwhile.
 */
#include "connectors/connectors_section_controller.h"

#include "api/connector_api.h"
#include "chat/conversation_list_controller.h"
#include "connectors/connector_authorization.h"
#include "connectors/connectors_texts.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"
#include "models/record_lists.h"
#include "util/format.h"
#include "util/links.h"

namespace tavro {

namespace {

// A request that fails with one of these two statuses shows no notice; the row actions still clear
// their busy key and reload. `loadTask` does not ask this and puts the message of either status
// into `loadError_`.
bool silentStatus(const ApiException& e) { return e.statusCode() == 401 || e.statusCode() == 419; }

QString actionFailedText(const ApiException& e) { return AppLocalizations::of().actionFailed(e.message()); }

// The address sources of the browser step, one per flow: each takes what it
// needs by value, since the step outlives nothing but itself.
QCoro::Task<std::optional<QString>> connectorStartUrl(ApiClient* api, QString id, QString returnAddress,
                                                      QString challenge) {
  // The two orders differ: the callback receives the return address before the challenge, while
  // `startConnector` takes the challenge first. Both are strings, so the compiler would not notice
  // a swap.
  QCoro::Task<QString> call = ConnectorApi(*api).startConnector(std::move(id), std::move(challenge), std::move(returnAddress));
  QString url = co_await std::move(call);
  co_return url;
}

QCoro::Task<std::optional<QString>> serverAuthorizeUrl(ApiClient* api, QString id, QString returnAddress,
                                                       QString challenge) {
  // The challenge goes before the return address here too, the reverse of this function's own
  // parameters.
  QCoro::Task<QString> call =
      ConnectorApi(*api).authorizeMcpServer(std::move(id), std::move(challenge), std::move(returnAddress));
  QString url = co_await std::move(call);
  co_return url;
}

// Besides the address, this hands back the created server through `added`, a slot shared with
// `addServerTask`, which reads it once the authorization is over. The shared pointer keeps the
// slot alive for whichever coroutine finishes last. If the request throws, the slot stays empty.
QCoro::Task<std::optional<QString>> serverAddUrl(ApiClient* api, QString name, QString url,
                                                 std::optional<QString> token, bool readOnlyAuto,
                                                 std::shared_ptr<std::optional<McpServerInfo>> added,
                                                 QString returnAddress, QString challenge) {
  // Four strings and an optional one travel in an order unlike this function's parameters:
  // challenge, name, the flag, return address, token, address. Check it against the API when
  // changing either side.
  QCoro::Task<McpAddResult> call = ConnectorApi(*api).addMcpServer(std::move(challenge), std::move(name), readOnlyAuto,
                                                                   std::move(returnAddress), std::move(token),
                                                                   std::move(url));
  McpAddResult result = co_await std::move(call);
  *added = result.server;
  co_return result.authorizationUrl;
}

}  // namespace

ConnectorsSectionController::ConnectorsSectionController(QObject* parent) : QObject(parent) {
  // Without a localization object there is nothing to follow, and the texts are simply not reread
  // on a language change.
  if (L10n* scope = L10n::instance())
    connect(scope, &L10n::languageChanged, this, &ConnectorsSectionController::languageSwitched);
  // `rowsLocked` and `canAddServer` are computed from the busy key, the loading flag and the
  // catalog, so a change of any of the three has to announce them. A new input to either property
  // needs its own link here.
  connect(this, &ConnectorsSectionController::busyKeyChanged, this, &ConnectorsSectionController::lockChanged);
  connect(this, &ConnectorsSectionController::loadingChanged, this, &ConnectorsSectionController::lockChanged);
  connect(this, &ConnectorsSectionController::catalogChanged, this, &ConnectorsSectionController::lockChanged);
}

void ConnectorsSectionController::setSession(SessionController* session) {
  if (session_ == session) return;
  // Cuts the former session loose, so that its guest changes no longer reach this page.
  if (session_) disconnect(session_, nullptr, this, nullptr);
  session_ = session;
  if (session_) connect(session_, &SessionController::isGuestChanged, this, &ConnectorsSectionController::guestChanged);
  emit sessionChanged();
  // Sent even if the value happens to be equal: the answer now comes from another session, or from
  // none, which counts as not a guest.
  emit guestChanged();
}

void ConnectorsSectionController::setConversations(ConversationListController* conversations) {
  if (conversations_ == conversations) return;
  // The former authorization may live on, so its links are removed before the pointer is replaced;
  // otherwise its end would still reload this page.
  if (authorization_) disconnect(authorization_, nullptr, this, nullptr);
  conversations_ = conversations;
  authorization_ = ConnectorAuthorization::of(conversations);
  if (authorization_) {
    // The authorization outlives this page: it shows here while it waits, and
    // its end reloads the page whichever page started it.
    authorization_->follow(this);
    // `busyKey()` falls back to the pending key when no own action runs, so a change of the
    // pending key is a change of the busy key as well.
    connect(authorization_, &ConnectorAuthorization::pendingKeyChanged, this,
            &ConnectorsSectionController::busyKeyChanged);
    connect(authorization_, &ConnectorAuthorization::ended, this, &ConnectorsSectionController::authorizationEnded);
  }
  emit conversationsChanged();
  // The new authorization may already be waiting in the browser. This makes the page read its key
  // at once, and through the constructor's link the locks too.
  emit busyKeyChanged();
}

QString ConnectorsSectionController::authorizingKey() const {
  return authorization_ ? authorization_->pendingKey() : QString();
}

void ConnectorsSectionController::cancelAuthorization() {
  if (authorization_) authorization_->cancel();
}

// Runs however the authorization ended, since no outcome is looked at. Dropping the task does not
// stop it: a QCoro coroutine starts at the call and runs on by itself.
void ConnectorsSectionController::authorizationEnded() { (void)reloadTask(); }

bool ConnectorsSectionController::guest() const {
  return session_ && session_->isGuest();
}

// Null before a list is set and again once the list is destroyed, as the pointer to it is guarded.
// The tasks that send requests test for this first.
ApiClient* ConnectorsSectionController::api() const { return conversations_ ? &conversations_->api() : nullptr; }

// With 3 servers and a limit of 10 the text is built from 3 and 10; before the first catalog it is
// empty.
QString ConnectorsSectionController::mcpLimitText() const {
  if (!catalog_) return {};
  const McpOverview& mcp = catalog_->mcp();
  return AppLocalizations::of().connectorsMcpLimit(int(mcp.servers().size()), int(mcp.limit()));
}

QString ConnectorsSectionController::connectorsCutNote() const {
  return catalog_ && catalog_->connectorsCut() ? listCutNote(AppLocalizations::of(), kMaxListEntries) : QString();
}

QString ConnectorsSectionController::serversCutNote() const {
  return catalog_ && catalog_->mcp().serversCut() ? listCutNote(AppLocalizations::of(), kMaxListEntries) : QString();
}

// The models reread their translated roles. The limit text and the cut notes have no signal of
// their own and are announced by `catalogChanged`, which is why it is sent although the catalog
// stays the same.
void ConnectorsSectionController::languageSwitched() {
  connectors_.relabel();
  servers_.relabel();
  emit catalogChanged();
}

// Covers the actions that run without the browser. An authorization's key is never stored here; it
// is read from the authorization object.
void ConnectorsSectionController::setBusyKey(const QString& key) {
  if (busyKey_ == key) return;
  busyKey_ = key;
  emit busyKeyChanged();
}

void ConnectorsSectionController::setLoading(bool loading) {
  if (loading_ == loading) return;
  loading_ = loading;
  emit loadingChanged();
}

// The rows are taken out before the catalog is moved into `catalog_`, since the parameter must not
// be read after the move. Servers are shown only if their block is available. The signal comes
// last, so its listeners find the models and the catalog already in step.
void ConnectorsSectionController::setCatalog(ConnectorsCatalog catalog) {
  connectors_.setConnectors(catalog.connectors());
  servers_.setServers(catalog.mcp().available() ? catalog.mcp().servers() : QList<McpServerInfo>());
  catalog_ = std::move(catalog);
  emit catalogChanged();
}

// Returns a copy, which stays valid when a reload replaces the catalog. Empty for an unknown id or
// before the first load.
std::optional<McpServerInfo> ConnectorsSectionController::serverById(const QString& id) const {
  if (!catalog_) return std::nullopt;
  for (const McpServerInfo& server : catalog_->mcp().servers())
    if (server.id() == id) return server;
  return std::nullopt;
}

void ConnectorsSectionController::load() { (void)loadTask(); }

// For a guest or without a client it ends before touching any state, so the loading flag does not
// flicker. A failed load leaves the previous catalog and rows in place and only sets the error
// text.
QCoro::Task<> ConnectorsSectionController::loadTask() {
  ApiClient* client = api();
  if (!client || guest()) co_return;
  QPointer<ConnectorsSectionController> self(this);
  setLoading(true);
  // The old error is dropped as the new attempt starts, not when it succeeds.
  if (!loadError_.isEmpty()) {
    loadError_.clear();
    emit loadErrorChanged();
  }
  try {
    QCoro::Task<ConnectorsCatalog> call = ConnectorApi(*client).connectors();
    ConnectorsCatalog catalog = co_await std::move(call);
    // The page may have gone during the request, so this check must come before any member is
    // used. The same holds in the handler below.
    if (!self) co_return;
    setCatalog(std::move(catalog));
  } catch (const ApiException& e) {
    if (!self) co_return;
    loadError_ = e.message();
    emit loadErrorChanged();
  }
  // Reached after success and after a caught API error alike, so the rows do not stay locked.
  setLoading(false);
}

// `loadTask` catches API errors itself, so the feature switches are reloaded even if the catalog
// could not be. The conversation list is tested after the wait because it can disappear during it.
QCoro::Task<> ConnectorsSectionController::reloadTask() {
  QPointer<ConnectorsSectionController> self(this);
  QCoro::Task<> loading = loadTask();
  co_await std::move(loading);
  if (self && conversations_) (void)conversations_->loadFeatures();
}

QCoro::Task<bool> ConnectorsSectionController::authorizeTask(QString busyKey, ConnectorAuth::ObtainUrl obtainUrl,
                                                             QString successText) {
  ConnectorAuthorization* running = authorization_;
  // `this->` is needed, as the parameter hides the method of the same name. False therefore also
  // means that nothing was started: no authorization object, or another action or authorization
  // under way.
  if (!running || !this->busyKey().isEmpty()) co_return false;
  QCoro::Task<bool> authorizing = running->run(std::move(busyKey), std::move(successText), std::move(obtainUrl));
  // No member is used after this wait, so no guard on the page is needed.
  const bool ok = co_await std::move(authorizing);
  co_return ok;
}

void ConnectorsSectionController::connectConnector(const QString& id) {
  // Refuses while an own action or a browser authorization runs. A running load does not stop it
  // here; `rowsLocked` covers that for the controls.
  if (!busyKey().isEmpty()) return;
  (void)connectTask(id);
}

QCoro::Task<> ConnectorsSectionController::connectTask(QString id) {
  ApiClient* client = api();
  if (!client) co_return;
  // Captures the client and a copy of the id but not `this`, so the step does not depend on the
  // page still existing.
  ConnectorAuth::ObtainUrl source = [client, id](QString returnAddress, QString challenge) {
    return connectorStartUrl(client, id, std::move(returnAddress), std::move(challenge));
  };
  // The message and the reload come with the authorization's end.
  QCoro::Task<bool> authorizing =
      authorizeTask(id, std::move(source), AppLocalizations::of().connectorsConnectedSnack(connectorLabel(id)));
  co_await std::move(authorizing);
}

void ConnectorsSectionController::disconnectConnector(const QString& id) {
  if (!busyKey().isEmpty()) return;
  (void)disconnectTask(id);
}

// Holds the id as the busy key during the request. The notice is given before the page is checked,
// so the person sees the outcome even after leaving the page.
QCoro::Task<> ConnectorsSectionController::disconnectTask(QString id) {
  ApiClient* client = api();
  if (!client) co_return;
  QPointer<ConnectorsSectionController> self(this);
  setBusyKey(id);
  try {
    QCoro::Task<> call = ConnectorApi(*client).disconnectConnector(id);
    co_await std::move(call);
    NoticeController::instance()->inform(AppLocalizations::of().connectorsDisconnectedSnack(connectorLabel(id)));
  } catch (const ApiException& e) {
    if (!silentStatus(e)) NoticeController::instance()->inform(actionFailedText(e));
  }
  if (!self) co_return;
  // Released before the reload, whose loading flag then locks the rows. The reload follows a
  // failure too, so the rows show what the catalog says now.
  setBusyKey(QString());
  QCoro::Task<> reloading = reloadTask();
  co_await std::move(reloading);
}

// The address comes from the loaded catalog, not from the caller; an unknown id or a connector
// without an install address opens nothing.
void ConnectorsSectionController::openInstall(const QString& id) {
  if (!catalog_) return;
  for (const ConnectorInfo& connector : catalog_->connectors())
    if (connector.id() == id && connector.installUrl()) (void)urlOpener(QUrl(*connector.installUrl()));
}

QString ConnectorsSectionController::nameError(const QString& name) const {
  return mcpNameError(AppLocalizations::of(), name);
}

QString ConnectorsSectionController::urlError(const QString& url) const {
  return mcpUrlError(AppLocalizations::of(), url);
}

void ConnectorsSectionController::addServer(const QString& name, const QString& url, const QString& token,
                                            bool readOnlyAuto) {
  // The checks are repeated here, so a call that skipped the dialog's own checks is dropped
  // silently instead of sending bad fields.
  if (!busyKey().isEmpty() || !nameError(name).isEmpty() || !urlError(url).isEmpty()) return;
  // A token of blanks alone counts as none: "  " becomes an empty optional, " abc " becomes "abc".
  const QString trimmedToken = token.trimmed();
  (void)addServerTask(name.trimmed(), url.trimmed(),
                      trimmedToken.isEmpty() ? std::nullopt : std::optional<QString>(trimmedToken), readOnlyAuto);
}

QCoro::Task<> ConnectorsSectionController::addServerTask(QString name, QString url, std::optional<QString> token,
                                                         bool readOnlyAuto) {
  ApiClient* client = api();
  if (!client) co_return;
  QPointer<ConnectorsSectionController> self(this);
  auto added = std::make_shared<std::optional<McpServerInfo>>();
  ConnectorAuth::ObtainUrl source = [client, name, url, token, readOnlyAuto, added](QString returnAddress,
                                                                                   QString challenge) {
    return serverAddUrl(client, name, url, token, readOnlyAuto, added, std::move(returnAddress), std::move(challenge));
  };
  QCoro::Task<bool> authorizing =
      authorizeTask(QStringLiteral("mcp-new"), std::move(source), AppLocalizations::of().connectorsMcpAdded());
  // False has several causes: a refused start, a failed request, an unfinished authorization or no
  // browser step at all. The slot tells them apart, being empty if no server was created, and the
  // server must also be active before success is announced.
  const bool ok = co_await std::move(authorizing);
  // Added without a browser step (a token was enough): announced here.
  if (self && !ok && *added && (*added)->active())
    NoticeController::instance()->inform(AppLocalizations::of().connectorsMcpAdded());
}

void ConnectorsSectionController::authorizeServer(const QString& id) {
  if (!busyKey().isEmpty()) return;
  (void)authorizeServerTask(id);
}

QCoro::Task<> ConnectorsSectionController::authorizeServerTask(QString id) {
  ApiClient* client = api();
  if (!client) co_return;
  // Looked up now because the success text is built before the authorization starts. An id that is
  // not in the catalog yields the name of a default server record.
  const QString name = serverById(id).value_or(McpServerInfo()).name();
  ConnectorAuth::ObtainUrl source = [client, id](QString returnAddress, QString challenge) {
    return serverAuthorizeUrl(client, id, std::move(returnAddress), std::move(challenge));
  };
  QCoro::Task<bool> authorizing =
      authorizeTask(id, std::move(source), AppLocalizations::of().connectorsConnectedSnack(name));
  co_await std::move(authorizing);
}

void ConnectorsSectionController::refreshServer(const QString& id) {
  if (busyKey().isEmpty()) (void)serverActionTask(id, ServerAction::refresh, false);
}

void ConnectorsSectionController::setReadOnlyAuto(const QString& id, bool on) {
  // `on` matters for this action alone; refresh and remove pass false, which the task does not
  // read.
  if (busyKey().isEmpty()) (void)serverActionTask(id, ServerAction::readOnlyAuto, on);
}

void ConnectorsSectionController::removeServer(const QString& id) {
  if (busyKey().isEmpty()) (void)serverActionTask(id, ServerAction::remove, false);
}

// One path for three actions, so they share the busy key, the error notice and the reload. Success
// gives no notice, and the server record that two of the calls return is dropped, because the
// reload fetches the whole catalog anyway.
QCoro::Task<> ConnectorsSectionController::serverActionTask(QString id, ServerAction action, bool value) {
  ApiClient* client = api();
  if (!client) co_return;
  QPointer<ConnectorsSectionController> self(this);
  setBusyKey(id);
  try {
    if (action == ServerAction::refresh) {
      QCoro::Task<McpServerInfo> call = ConnectorApi(*client).refreshMcpServer(id);
      co_await std::move(call);
    } else if (action == ServerAction::readOnlyAuto) {
      QCoro::Task<McpServerInfo> call = ConnectorApi(*client).updateMcpServer(id, value);
      co_await std::move(call);
    } else {
      QCoro::Task<> call = ConnectorApi(*client).removeMcpServer(id);
      co_await std::move(call);
    }
  } catch (const ApiException& e) {
    if (!silentStatus(e)) NoticeController::instance()->inform(actionFailedText(e));
  }
  if (!self) co_return;
  // As in `disconnectTask`, the key is released first and the reload runs after success and
  // failure alike.
  setBusyKey(QString());
  QCoro::Task<> reloading = reloadTask();
  co_await std::move(reloading);
}

QString ConnectorsSectionController::disconnectTitle(const QString& id) const {
  return AppLocalizations::of().connectorsDisconnectTitle(connectorLabel(id));
}

QString ConnectorsSectionController::removeServerTitle(const QString& id) const {
  return AppLocalizations::of().connectorsMcpRemoveTitle(serverById(id).value_or(McpServerInfo()).name());
}

}  // namespace tavro

#include "moc_connectors_section_controller.cpp"
