/*
 * Turns connector, server and action records into the texts, icon names and tones that the
 * interface shows. The functions keep no state: each picks its answer by comparing ids, kinds,
 * statuses or error codes in a fixed order, with a fallback for values it does not know. Where
 * several conditions can hold at once, the order of the tests decides which one the person reads.
 * Names that come from the data go through `isolatedName` before they are placed in a sentence.
 */
#include "connectors/connectors_texts.h"

#include <QUrl>

#include "l10n/l10n.h"
#include "util/shown_names.h"

namespace tavro {

// The comparison is exact and case-sensitive: "github" gives "GitHub", while "Github" falls
// through and is shown as an id.
QString connectorLabel(const QString& connectorId) {
  if (connectorId == QLatin1String("gmail")) return QStringLiteral("Gmail");
  if (connectorId == QLatin1String("google_drive")) return QStringLiteral("Google Drive");
  if (connectorId == QLatin1String("github")) return QStringLiteral("GitHub");
  return isolatedName(connectorId);
}

QString connectorIcon(const QString& connectorId) {
  if (connectorId == QLatin1String("gmail")) return QStringLiteral("mail");
  if (connectorId == QLatin1String("google_drive")) return QStringLiteral("folder");
  if (connectorId == QLatin1String("github")) return QStringLiteral("code");
  return QStringLiteral("hub");
}

// For two connectors the text depends on what the connection may do: without the "draft"
// capability Gmail is described as read-only, and without "pull_request" GitHub gets the shorter
// promise. An unknown id has no description.
QString connectorDescription(const AppLocalizations& l10n, const ConnectorInfo& connector) {
  const QString& id = connector.id();
  if (id == QLatin1String("gmail"))
    return connector.capabilities().contains(QStringLiteral("draft")) ? l10n.connectorsGmailDescription()
                                                                      : l10n.connectorsGmailReadOnlyDescription();
  if (id == QLatin1String("google_drive")) return l10n.connectorsDriveDescription();
  if (id == QLatin1String("github"))
    return connector.capabilities().contains(QStringLiteral("pull_request"))
               ? l10n.connectorsGithubPullRequestsDescription()
               : l10n.connectorsGithubDescription();
  return {};
}

ConnectorStatusLine connectorStatusLine(const AppLocalizations& l10n, const ConnectorInfo& connector) {
  // Tested before `connected()`, so a connector that is both shows the call to reconnect instead
  // of its account.
  if (connector.needsReconnect()) return {l10n.connectorsNeedsReconnect(), ConnectorTone::danger};
  if (connector.connected())
    return {l10n.connectorsConnectedAs(isolatedName(connector.account().value_or(QString()))), ConnectorTone::success};
  return {};
}

// Unlike a connector, a server always gets a line. Pending outranks the need to reconnect, and
// otherwise the number of tools is shown: a server with 4 tools is given the count 4 in the muted
// tone.
ConnectorStatusLine mcpServerStatusLine(const AppLocalizations& l10n, const McpServerInfo& server) {
  if (server.pending()) return {l10n.connectorsMcpPending(), ConnectorTone::accent};
  if (server.needsReconnect()) return {l10n.connectorsNeedsReconnect(), ConnectorTone::danger};
  return {l10n.connectorsMcpTools(int(server.tools().size())), ConnectorTone::muted};
}

QString mcpNameError(const AppLocalizations& l10n, const QString& name) {
  // A name made of blanks counts as missing, which fits `addServer`, where the name is trimmed
  // before it is sent.
  return name.trimmed().isEmpty() ? l10n.connectorsMcpNameRequired() : QString();
}

QString mcpUrlError(const AppLocalizations& l10n, const QString& url) {
  // Strict mode refuses malformed input that `QUrl` would otherwise repair. Surrounding blanks are
  // removed first, so a pasted address with a trailing space passes.
  const QUrl parsed(url.trimmed(), QUrl::StrictMode);
  // All three conditions are needed: a plain http address parses well, and an https one can lack a
  // host. `QUrl` lowercases the scheme, so "HTTPS" is accepted as well.
  const bool ok = parsed.isValid() && parsed.scheme() == QLatin1String("https") && !parsed.host().isEmpty();
  return ok ? QString() : l10n.connectorsMcpUrlRequired();
}

namespace {

// Trimming makes a blank entry empty, so the callers' `isEmpty` tests move on to their fallback.
QString trimmedDisplay(const ConnectorActionCard& action, const char* key) {
  return asString(field(action.display(), key)).trimmed();
}

}  // namespace

QString connectorActionTitle(const AppLocalizations& l10n, const ConnectorActionCard& action) {
  const QString& kind = action.kind();
  if (kind == QLatin1String("gmail_draft")) return l10n.connectorActionTitleGmailDraft();
  if (kind == QLatin1String("github_issue")) return l10n.connectorActionTitleGithubIssue();
  if (kind == QLatin1String("github_comment")) return l10n.connectorActionTitleGithubComment();
  if (kind == QLatin1String("github_pull_request")) return l10n.connectorActionTitleGithubPullRequest();
  if (kind == QLatin1String("github_pull_request_commit")) return l10n.connectorActionTitleGithubPullRequestCommit();
  // Any other kind is titled as a tool call on a server. The display title is preferred to the
  // plain tool text, and the display's server name to the account. With no "tool_title" and a
  // server of " Files ", the title is made from the tool text and "Files".
  QString tool = trimmedDisplay(action, "tool_title");
  if (tool.isEmpty()) tool = action.text(QStringLiteral("tool"));
  QString server = trimmedDisplay(action, "server");
  if (server.isEmpty()) server = action.account().value_or(QString());
  return l10n.connectorActionTitleMcp(isolatedName(tool), isolatedName(server));
}

QString connectorActionConfirmLabel(const AppLocalizations& l10n, const ConnectorActionCard& action) {
  // The same kinds are listed in the title, label and icon functions. A kind added to one of them
  // alone would be presented by the others as a tool call.
  const QString& kind = action.kind();
  if (kind == QLatin1String("gmail_draft")) return l10n.connectorActionConfirmDraft();
  if (kind == QLatin1String("github_issue") || kind == QLatin1String("github_comment"))
    return l10n.connectorActionConfirmPublish();
  if (kind == QLatin1String("github_pull_request")) return l10n.connectorActionConfirmPullRequest();
  if (kind == QLatin1String("github_pull_request_commit")) return l10n.connectorActionConfirmCommit();
  return l10n.connectorActionConfirmRun();
}

QString connectorActionIcon(const ConnectorActionCard& action) {
  const QString& kind = action.kind();
  if (kind == QLatin1String("gmail_draft")) return QStringLiteral("draft");
  if (kind == QLatin1String("github_issue")) return QStringLiteral("issue");
  if (kind == QLatin1String("github_comment")) return QStringLiteral("comment");
  if (kind == QLatin1String("github_pull_request")) return QStringLiteral("merge");
  if (kind == QLatin1String("github_pull_request_commit")) return QStringLiteral("commit");
  return QStringLiteral("hub");
}

QString connectorActionFailureText(const AppLocalizations& l10n, const ConnectorActionCard& action) {
  // A missing code becomes an empty string, which matches none of the codes below and ends in the
  // general text unless a branch was created.
  const QString error = action.resultError().value_or(QString());
  if (error == QLatin1String("connector_reauth") || error == QLatin1String("connector_not_connected"))
    return l10n.connectorActionFailedReauth();
  // Stands before the conflict, existing-branch and forbidden cases, so once a pull request's
  // branch exists the person is told that, whatever the later code says. Only the two account
  // errors above outrank it.
  if (action.isPullRequest() && action.branchCreated()) return l10n.pullRequestBranchOnly();
  // The files are joined into one string: a.cpp and b.cpp give "a.cpp, b.cpp". The same code on an
  // action that is no pull request gets the general text.
  if (error == QLatin1String("connector_conflict") && action.isPullRequest())
    return l10n.pullRequestConflict(action.resultFiles().join(QStringLiteral(", ")));
  if (error == QLatin1String("connector_branch_exists")) return l10n.pullRequestBranchExists();
  if (error == QLatin1String("connector_forbidden") && action.isPullRequest()) return l10n.pullRequestForbidden();
  return l10n.connectorActionFailed();
}

ConnectorActionStatus connectorActionStatus(const AppLocalizations& l10n, const ConnectorActionCard& action,
                                            bool expired) {
  const QString& status = action.status();
  const QString& kind = action.kind();
  // Expiry is tested first and hides the stored status, even "done".
  if (expired) return {l10n.connectorActionExpired(), ConnectorTone::muted, QStringLiteral("clock")};
  if (status == QLatin1String("done")) {
    // The general text stays for the kinds not named below, such as an issue or a comment.
    QString text = l10n.connectorActionDone();
    if (kind == QLatin1String("gmail_draft")) text = l10n.connectorActionDoneDraft();
    else if (kind == QLatin1String("github_pull_request")) text = l10n.pullRequestOpened();
    else if (kind == QLatin1String("github_pull_request_commit")) text = l10n.pullRequestCommitPushed();
    return {text, ConnectorTone::success, QStringLiteral("check")};
  }
  if (status == QLatin1String("rejected")) return {l10n.connectorActionRejected(), ConnectorTone::muted, QStringLiteral("block")};
  if (status == QLatin1String("superseded"))
    return {l10n.connectorActionSuperseded(), ConnectorTone::muted, QStringLiteral("swap")};
  if (status == QLatin1String("running"))
    return {l10n.connectorActionRunning(), ConnectorTone::muted, QStringLiteral("hourglass")};
  // Everything not matched above is reported as a failure, not just a failed status. A card still
  // waiting for an answer must therefore not be passed here, and a new status needs its own case
  // first.
  return {connectorActionFailureText(l10n, action), ConnectorTone::danger, QStringLiteral("error")};
}

// A field that is not listed gets the label of the main text, which for a pull request is its
// description.
QString connectorActionFieldLabel(const AppLocalizations& l10n, const ConnectorActionCard& action,
                                  const QString& field) {
  if (field == QLatin1String("to")) return l10n.connectorActionTo();
  if (field == QLatin1String("cc")) return l10n.connectorActionCc();
  if (field == QLatin1String("subject")) return l10n.connectorActionSubject();
  if (field == QLatin1String("title")) return l10n.automationFieldTitle();
  return action.isPullRequest() ? l10n.pullRequestDescription() : l10n.connectorActionBody();
}

}  // namespace tavro
