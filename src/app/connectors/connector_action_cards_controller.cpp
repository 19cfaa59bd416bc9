#include "connectors/connector_action_cards_controller.h"

#include "api/api_exception.h"
#include "api/connector_api.h"
#include "api/api_client.h"
#include "chat/reply_session_controller.h"
#include "connectors/connectors_texts.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "util/clock.h"
#include "util/links.h"

namespace tavro {

namespace {

// Tool arguments come from the service: shown as text, at most this long.
constexpr qsizetype kMaxArgumentsText = 20000;

QVariantMap cardField(const QString& key, const QString& label, const QString& value) {
  return {{QStringLiteral("key"), key}, {QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

QString argumentsText(const ConnectorActionCard& card) {
  const Json& arguments = field(card.input(), "arguments");
  const Json shown = arguments.is_object() ? arguments : Json::object();
  QString text = fromStd(shown.dump(2, ' ', false, Json::error_handler_t::replace));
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
  const bool toolCall = !gmail && !issue && !comment && !card.isPullRequest();
  switch (role) {
    case CardIdRole: return card.id();
    case KindRole: return kind;
    case IconRole: return connectorActionIcon(card);
    case TitleRole: return connectorActionTitle(l10n, card);
    case AccountLineRole:
      if (!card.account() || kind == QLatin1String("mcp_call")) return QString();
      return connectorLabel(card.connector()) + QStringLiteral(" · ") + *card.account();
    case PendingRole: return row.pending();
    case PullRequestRole: return card.isPullRequest();
    case FieldsRole: {
      QVariantList fields;
      if (gmail) {
        fields.append(cardField(QStringLiteral("to"), l10n.connectorActionTo(), row.value(QStringLiteral("to"))));
        const QString cc = row.value(QStringLiteral("cc"));
        if (!cc.isEmpty()) fields.append(cardField(QStringLiteral("cc"), l10n.connectorActionCc(), cc));
        fields.append(cardField(QStringLiteral("subject"), l10n.connectorActionSubject(), row.value(QStringLiteral("subject"))));
      } else if (issue) {
        fields.append(cardField(QStringLiteral("repo"), l10n.connectorActionRepo(), card.text(QStringLiteral("repo"))));
        fields.append(cardField(QStringLiteral("title"), l10n.automationFieldTitle(), row.value(QStringLiteral("title"))));
      } else if (comment) {
        fields.append(cardField(QStringLiteral("repo"), l10n.connectorActionRepo(),
                                card.text(QStringLiteral("repo")) + QStringLiteral(" #") + card.text(QStringLiteral("number"))));
      }
      return fields;
    }
    case BodyShownRole:
      if (gmail || comment || toolCall) return true;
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
      if (row.waiting) return l10n.connectorActionWaitReply();
      if (card.isPullRequest()) return row.busy ? l10n.pullRequestRunning() : l10n.pullRequestPendingNote();
      if (gmail) return l10n.connectorActionDraftNote();
      return l10n.connectorActionPendingNote();
    case ConfirmLabelRole: return connectorActionConfirmLabel(l10n, card);
    case EditShownRole: return !card.editable().isEmpty();
    case ButtonsEnabledRole: return !row.waiting && !row.busy;
    case BusyRole: return row.busy;
    case StatusTextRole: return row.pending() ? QString() : connectorActionStatus(l10n, card, row.expired).text;
    case StatusToneRole: return int(connectorActionStatus(l10n, card, row.expired).tone);
    case StatusIconRole: return connectorActionStatus(l10n, card, row.expired).icon;
    case OpenLabelRole:
      if (row.pending() || !card.resultUrl()) return QString();
      return card.isPullRequest() ? l10n.pullRequestOpenOnGithub() : l10n.generatedFileOpen();
    case ToolErrorRole: return !row.expired && card.done() && card.resultText() && card.isError();
    case ResultTextRole: return !row.expired && card.done() ? card.resultText().value_or(QString()) : QString();
    case PrTitleRole: return row.value(QStringLiteral("title"));
    case PrBodyRole: return row.value(QStringLiteral("body"));
    case IncludeTestsRole: return row.includeTestsShown();
    case IncludeTestsChangeableRole: return row.pending() && !row.busy;
    default: return {};
  }
}

ConnectorActionCardsController::ConnectorActionCardsController(QObject* parent) : QObject(parent) {
  if (L10n* scope = L10n::instance())
    connect(scope, &L10n::languageChanged, &cards_, &ConnectorActionCardListModel::relabel);
}

void ConnectorActionCardsController::setRow(MessageRow* row) {
  if (!follower_.setRow(row)) return;
  setMessage(follower_.message());
  emit rowChanged();
}

ApiClient* ConnectorActionCardsController::api() const { return api_; }

void ConnectorActionCardsController::setApi(ApiClient* api) {
  if (api_ == api) return;
  api_ = api;
  emit apiChanged();
}

ReplySessionController* ConnectorActionCardsController::replies() const { return replies_; }

void ConnectorActionCardsController::setReplies(ReplySessionController* replies) {
  if (replies_ == replies) return;
  replies_ = replies;
  emit repliesChanged();
}

void ConnectorActionCardsController::setMessage(const ChatMessage& message) {
  message_ = message;
  refresh();
}

void ConnectorActionCardsController::refresh() {
  const QDateTime now = tavroNow();
  const bool waiting = message_.isLive() || !message_.hasServerId();
  QList<ConnectorActionCardRow> rows;
  for (const ConnectorActionCard& card : message_.connectorActions()) {
    const CardState state = states_.value(card.id());
    rows.append({.card = card,
                 .waiting = waiting,
                 .expired = card.isExpiredAt(now),
                 .busy = state.busy,
                 .edits = state.edits,
                 .includeTests = state.includeTests});
  }
  cards_.setRows(std::move(rows));
}

std::optional<ConnectorActionCard> ConnectorActionCardsController::cardById(const QString& id) const {
  for (const ConnectorActionCard& card : message_.connectorActions())
    if (card.id() == id) return card;
  return std::nullopt;
}

void ConnectorActionCardsController::decide(const QString& cardId, bool confirm) { (void)decideTask(cardId, confirm); }

QCoro::Task<> ConnectorActionCardsController::decideTask(QString cardId, bool confirm) {
  const std::optional<ConnectorActionCard> shown = cardById(cardId);
  if (!shown || !api_ || !replies_ || states_.value(cardId).busy) co_return;
  if (message_.isLive() || !message_.hasServerId()) co_return;
  QPointer<ConnectorActionCardsController> self(this);
  QPointer<ReplySessionController> replies = replies_;
  const QString messageId = message_.id();
  const QString localKey = follower_.row() ? follower_.row()->key() : message_.localKey();
  CardState& state = states_[cardId];
  state.busy = true;
  refresh();
  Json edits = Json::object();
  if (confirm) {
    for (auto it = state.edits.cbegin(); it != state.edits.cend(); ++it) edits[toStd(it.key())] = toStd(it.value());
    if (shown->hasTestsOption() && state.includeTests) edits["include_tests"] = *state.includeTests;
  }
  try {
    QCoro::Task<ConnectorActionCard> call = ConnectorApi(*api_).decideConnectorAction(messageId, cardId, confirm, std::move(edits));
    const ConnectorActionCard decided = co_await std::move(call);
    if (replies) replies->tools().updateConnectorAction(localKey, decided);
  } catch (const ApiException& e) {
    if (e.code().value_or(QString()) == QLatin1String("connector_action_expired")) {
      if (replies) replies->tools().updateConnectorAction(localKey, shown->copyWith({.status = QStringLiteral("expired")}));
    } else if (e.statusCode() != 401 && e.statusCode() != 419) {
      NoticeController::instance()->inform(AppLocalizations::of().actionFailed(e.message()));
    }
  }
  if (!self) co_return;
  states_[cardId].busy = false;
  refresh();
}

QVariantList ConnectorActionCardsController::editFields(const QString& cardId) const {
  const std::optional<ConnectorActionCard> card = cardById(cardId);
  if (!card) return {};
  const CardState state = states_.value(cardId);
  const AppLocalizations& l10n = AppLocalizations::of();
  QVariantList fields;
  for (const QString& name : card->editable()) {
    const QString value = state.edits.contains(name) ? state.edits.value(name) : card->text(name);
    const bool email = name == QLatin1String("to") || name == QLatin1String("cc");
    fields.append(QVariantMap{{QStringLiteral("name"), name},
                              {QStringLiteral("label"), connectorActionFieldLabel(l10n, *card, name)},
                              {QStringLiteral("value"), value},
                              {QStringLiteral("multiline"), !email && name == QLatin1String("body")},
                              {QStringLiteral("email"), email}});
  }
  return fields;
}

void ConnectorActionCardsController::applyEdits(const QString& cardId, const QVariantMap& initial,
                                                const QVariantMap& now) {
  if (!cardById(cardId)) return;
  CardState& state = states_[cardId];
  for (auto it = now.cbegin(); it != now.cend(); ++it) {
    const QString text = it.value().toString();
    if (text != initial.value(it.key()).toString()) state.edits.insert(it.key(), text);
  }
  refresh();
}

void ConnectorActionCardsController::setIncludeTests(const QString& cardId, bool include) {
  if (!cardById(cardId) || states_.value(cardId).busy) return;
  states_[cardId].includeTests = include;
  refresh();
}

void ConnectorActionCardsController::openResult(const QString& cardId) {
  const std::optional<ConnectorActionCard> card = cardById(cardId);
  if (card && card->resultUrl()) (void)openServiceLink(QUrl(*card->resultUrl()));
}

}  // namespace tavro
