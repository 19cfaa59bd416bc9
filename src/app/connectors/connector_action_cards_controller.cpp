/*
 * Joins the cards of one message with the state held here for each card id and publishes the
 * result as rows; it also sends the person's decisions. Changes to the message, the edits, the
 * include-tests choice or the busy flag all end in refresh(), which rebuilds the rows from
 * message_ and states_. The rows are therefore derived data, and a change belongs in those two
 * members. A decided card goes to the reply session's tool relay, not into message_.
 */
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

// states_ is left alone: its entries are found by card id, so a card arriving with a new status
// meets its old edits again.
void ConnectorActionCardsController::setMessage(const ChatMessage& message) {
  message_ = message;
  refresh();
}

void ConnectorActionCardsController::refresh() {
  // One time for all rows, so two cards with the same expiry cannot disagree within a refresh.
  const QDateTime now = tavroNow();
  const bool waiting = message_.isLive() || !message_.hasServerId();
  QList<ConnectorActionCardRow> rows;
  for (const ConnectorActionCard& card : message_.connectorActions()) {
    // value() gives a default state for a card nobody has touched and adds no entry for it.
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

// The task is dropped, not awaited. decideTask takes its id by value because the coroutine
// outlives this call and a reference would dangle.
void ConnectorActionCardsController::decide(const QString& cardId, bool confirm) { (void)decideTask(cardId, confirm); }

QCoro::Task<> ConnectorActionCardsController::decideTask(QString cardId, bool confirm) {
  const std::optional<ConnectorActionCard> shown = cardById(cardId);
  if (!shown || !api_ || !replies_ || states_.value(cardId).busy) co_return;
  // The same condition that refresh() shows as waiting: a decision is addressed by the message's
  // service id.
  if (message_.isLive() || !message_.hasServerId()) co_return;
  // Taken before the wait: either object may be destroyed during the request, and the row may by
  // then be another reply's, so the answer must go to the key held now.
  QPointer<ConnectorActionCardsController> self(this);
  QPointer<ReplySessionController> replies = replies_;
  const QString messageId = message_.id();
  const QString localKey = follower_.row() ? follower_.row()->key() : message_.localKey();
  // This reference is used only before the wait. Another card's entry may be inserted meanwhile,
  // and a growing QHash moves its entries, so the state is looked up again afterwards.
  CardState& state = states_[cardId];
  state.busy = true;
  refresh();
  Json edits = Json::object();
  if (confirm) {
    for (auto it = state.edits.cbegin(); it != state.edits.cend(); ++it) edits[toStd(it.key())] = toStd(it.value());
    // Tests whether a choice was made, not its value: a choice of false is sent as false, and no
    // choice leaves the field out. A refusal sends an empty object.
    if (shown->hasTestsOption() && state.includeTests) edits["include_tests"] = *state.includeTests;
  }
  try {
    QCoro::Task<ConnectorActionCard> call = ConnectorApi(*api_).decideConnectorAction(messageId, cardId, confirm, std::move(edits));
    const ConnectorActionCard decided = co_await std::move(call);
    if (replies) replies->tools().updateConnectorAction(localKey, decided);
  } catch (const ApiException& e) {
    if (e.code().value_or(QString()) == QLatin1String("connector_action_expired")) {
      // The service knows the card has expired, so the card is relayed with that status instead of
      // showing a notice.
      if (replies) replies->tools().updateConnectorAction(localKey, shown->copyWith({.status = QStringLiteral("expired")}));
    } else if (e.statusCode() != 401 && e.statusCode() != 419) {
      NoticeController::instance()->inform(AppLocalizations::of().actionFailed(e.message()));
    }
  }
  // The relay above needs only the local copies; from here on members are touched, so the
  // controller must still exist.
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
    // An earlier unsent edit wins over the card's own value, so a reopened dialog continues where
    // the person left off.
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
    // Only changed fields are stored. Opened with subject "Hi" and returned as "Hello", the
    // subject becomes an edit; an untouched "to" stays out and keeps following the card.
    if (text != initial.value(it.key()).toString()) state.edits.insert(it.key(), text);
  }
  refresh();
}

void ConnectorActionCardsController::setIncludeTests(const QString& cardId, bool include) {
  // Refused while busy, because the request was already built from the former choice.
  if (!cardById(cardId) || states_.value(cardId).busy) return;
  states_[cardId].includeTests = include;
  refresh();
}

void ConnectorActionCardsController::openResult(const QString& cardId) {
  const std::optional<ConnectorActionCard> card = cardById(cardId);
  if (card && card->resultUrl()) (void)openServiceLink(QUrl(*card->resultUrl()));
}

}  // namespace tavro

#include "moc_connector_action_cards_controller.cpp"
