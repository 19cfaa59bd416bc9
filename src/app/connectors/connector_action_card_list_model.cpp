/*
 * Turns a connector action card and its row state into the values a QML delegate shows. The card's
 * kind is sorted into Gmail draft, GitHub issue, GitHub comment, pull request or, for the rest, a
 * tool call, and that choice decides the fields, the body and the note. The row's pending,
 * waiting, busy and expired states then decide which notes, warnings, buttons and results appear.
 * Texts are made on each read and not stored, so a language change only needs the translated roles
 * read again.
 */
#include "connectors/connector_action_card_list_model.h"

#include "connectors/connectors_texts.h"
#include "l10n/app_localizations.h"
#include "models/json.h"

namespace tavro {

namespace {

// Tool arguments come from the service: shown as text, at most this long.
constexpr qsizetype kMaxArgumentsText = 20000;

QVariantMap cardField(const QString& key, const QString& label, const QString& value) {
  return {{QStringLiteral("key"), key}, {QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

// Prints the arguments as JSON indented by two spaces; anything but an object is shown as an empty
// object. The replace handler substitutes invalid UTF-8, where the default one would throw.
QString argumentsText(const ConnectorActionCard& card) {
  const Json& arguments = field(card.input(), "arguments");
  const Json shown = arguments.is_object() ? arguments : Json::object();
  QString text = fromStd(shown.dump(2, ' ', false, Json::error_handler_t::replace));
  // The limit counts UTF-16 units, and the ellipsis comes on top: a text of 25000 is cut to 20000
  // plus one.
  if (text.size() > kMaxArgumentsText) text = text.left(kMaxArgumentsText) + QStringLiteral("…");
  return text;
}

}  // namespace

QHash<int, QByteArray> ConnectorActionCardListModel::roleNames() const {
  return {{CardIdRole, "cardId"},
          {KindRole, "kind"},
          {IconRole, "icon"},
          {TitleRole, "title"},
          {AccountLineRole, "accountLine"},
          {PendingRole, "pending"},
          {PullRequestRole, "pullRequest"},
          {FieldsRole, "fields"},
          {BodyShownRole, "bodyShown"},
          {BodyTextRole, "bodyText"},
          {MonospaceRole, "monospace"},
          {ArgumentsLabelShownRole, "argumentsLabelShown"},
          {ExternalWarningRole, "externalWarning"},
          {DestructiveRole, "destructive"},
          {NoteRole, "note"},
          {ConfirmLabelRole, "confirmLabel"},
          {EditShownRole, "editShown"},
          {ButtonsEnabledRole, "buttonsEnabled"},
          {BusyRole, "busy"},
          {StatusTextRole, "statusText"},
          {StatusToneRole, "statusTone"},
          {StatusIconRole, "statusIcon"},
          {OpenLabelRole, "openLabel"},
          {ToolErrorRole, "toolError"},
          {ResultTextRole, "resultText"},
          {PrTitleRole, "prTitle"},
          {PrBodyRole, "prBody"},
          {IncludeTestsRole, "includeTests"},
          {IncludeTestsChangeableRole, "includeTestsChangeable"}};
}

// These are the roles whose text is translated; a new role with translated text must be added
// here, or it keeps the old language on screen.
void ConnectorActionCardListModel::relabel() {
  rolesReread({TitleRole, FieldsRole, NoteRole, ConfirmLabelRole, StatusTextRole, OpenLabelRole});
}

QVariant ConnectorActionCardListModel::roleData(const ConnectorActionCardRow& row, int role) const {
  const AppLocalizations& l10n = AppLocalizations::of();
  const ConnectorActionCard& card = row.card;
  const QString& kind = card.kind();
  const bool gmail = kind == QLatin1String("gmail_draft");
  const bool issue = kind == QLatin1String("github_issue");
  const bool comment = kind == QLatin1String("github_comment");
  // Defined by exclusion, so a kind not known here also shows its raw arguments.
  const bool toolCall = !gmail && !issue && !comment && !card.isPullRequest();
  switch (role) {
    case CardIdRole: return card.id();
    case KindRole: return kind;
    case IconRole: return connectorActionIcon(card);
    case TitleRole: return connectorActionTitle(l10n, card);
    case AccountLineRole:
      // The first test also guards the dereference of the account below.
      if (!card.account() || kind == QLatin1String("mcp_call")) return QString();
      return connectorLabel(card.connector()) + QStringLiteral(" · ") + *card.account();
    case PendingRole: return row.pending();
    case PullRequestRole: return card.isPullRequest();
    case FieldsRole: {
      QVariantList fields;
      if (gmail) {
        fields.append(cardField(QStringLiteral("to"), l10n.connectorActionTo(), row.value(QStringLiteral("to"))));
        const QString cc = row.value(QStringLiteral("cc"));
        // An empty cc adds no field, so such a draft lists two fields, not three.
        if (!cc.isEmpty()) fields.append(cardField(QStringLiteral("cc"), l10n.connectorActionCc(), cc));
        fields.append(cardField(QStringLiteral("subject"), l10n.connectorActionSubject(), row.value(QStringLiteral("subject"))));
      } else if (issue) {
        fields.append(cardField(QStringLiteral("repo"), l10n.connectorActionRepo(), card.text(QStringLiteral("repo"))));
        fields.append(cardField(QStringLiteral("title"), l10n.automationFieldTitle(), row.value(QStringLiteral("title"))));
      } else if (comment) {
        // Repository and number share one value, such as "owner/name #12".
        fields.append(cardField(QStringLiteral("repo"), l10n.connectorActionRepo(),
                                card.text(QStringLiteral("repo")) + QStringLiteral(" #") + card.text(QStringLiteral("number"))));
      }
      return fields;
    }
    case BodyShownRole:
      if (gmail || comment || toolCall) return true;
      // An issue without a body hides the block; a pull request gives false here, as its body has
      // its own role.
      return issue && !row.value(QStringLiteral("body")).isEmpty();
    case BodyTextRole:
      if (toolCall) return argumentsText(card);
      return card.isPullRequest() ? QString() : row.value(QStringLiteral("body"));
    case MonospaceRole:
    case ArgumentsLabelShownRole: return toolCall;
    case ExternalWarningRole: return row.pending() && card.afterExternalContent();
    case DestructiveRole: return row.pending() && strictFlag(field(card.display(), "destructive"));
    case NoteRole:
      if (!row.pending()) return QString();
      // The order matters: waiting for the reply outranks the other notes, and being busy changes
      // the note for pull requests only.
      if (row.waiting) return l10n.connectorActionWaitReply();
      if (card.isPullRequest()) return row.busy ? l10n.pullRequestRunning() : l10n.pullRequestPendingNote();
      if (gmail) return l10n.connectorActionDraftNote();
      return l10n.connectorActionPendingNote();
    case ConfirmLabelRole: return connectorActionConfirmLabel(l10n, card);
    case EditShownRole: return !card.editable().isEmpty();
    case ButtonsEnabledRole: return !row.waiting && !row.busy;
    case BusyRole: return row.busy;
    // Empty while pending; tone and icon have no such test, so the text tells whether there is a
    // status to show.
    case StatusTextRole: return row.pending() ? QString() : connectorActionStatus(l10n, card, row.expired).text;
    case StatusToneRole: return int(connectorActionStatus(l10n, card, row.expired).tone);
    case StatusIconRole: return connectorActionStatus(l10n, card, row.expired).icon;
    case OpenLabelRole:
      if (row.pending() || !card.resultUrl()) return QString();
      return card.isPullRequest() ? l10n.pullRequestOpenOnGithub() : l10n.generatedFileOpen();
    // Needs a result text: a failed card without one gives false here and an empty result below.
    // An expired row shows neither.
    case ToolErrorRole: return !row.expired && card.done() && card.resultText() && card.isError();
    case ResultTextRole: return !row.expired && card.done() ? card.resultText().value_or(QString()) : QString();
    // Read whatever the kind is, so an issue returns its own title here; the pull-request role
    // tells the two apart.
    case PrTitleRole: return row.value(QStringLiteral("title"));
    case PrBodyRole: return row.value(QStringLiteral("body"));
    case IncludeTestsRole: return row.includeTestsShown();
    // Unlike the buttons, this ignores waiting: a pending card that waits for the reply has its
    // buttons off, but the tests choice can still be changed.
    case IncludeTestsChangeableRole: return row.pending() && !row.busy;
    default: return {};
  }
}

}  // namespace tavro

#include "moc_connector_action_card_list_model.cpp"
