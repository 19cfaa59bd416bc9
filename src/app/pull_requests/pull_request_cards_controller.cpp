/*
 * Rebuilds the list of pull-request cards from the followed reply whenever its message changes, a
 * choice is made or refresh() is called. Choices live in a hash apart from the rows, so they
 * survive each rebuild.
 */
#include "pull_requests/pull_request_cards_controller.h"

#include "l10n/l10n.h"
#include "chat/message_list_model.h"
#include "util/clock.h"

namespace tavro {

PullRequestCardsController::PullRequestCardsController(QObject* parent) : QObject(parent) {
  if (L10n* scope = L10n::instance()) connect(scope, &L10n::languageChanged, &cards_, &PullRequestCardListModel::relabel);
}

void PullRequestCardsController::setRow(MessageRow* row) {
  if (!follower_.setRow(row)) return;
  emit rowChanged();
  setMessage(follower_.message());
}

void PullRequestCardsController::setMessage(const ChatMessage& message) {
  // An equal message skips the rebuild, so a card that expires with time alone needs a refresh()
  // call.
  if (message == message_) return;
  message_ = message;
  emit messageChanged();
  refresh();
}

void PullRequestCardsController::setIncludeTests(const QString& cardId, bool include) {
  const std::optional<PullRequestCardRow> row = cards_.find(cardId);
  // Choices for unknown cards, or cards no longer pending, are dropped.
  if (!row || !row->pending) return;
  includeChoices_.insert(cardId, include);
  refresh();
}

void PullRequestCardsController::refresh() {
  const QDateTime now = tavroNow();
  QList<PullRequestCardRow> rows;
  for (const ConnectorActionCard& card : message_.connectorActions()) {
    if (!card.isPullRequest()) continue;
    const bool pending = card.status() == QLatin1String("pending") && !card.isExpiredAt(now);
    rows.append({card, pending, includeChoices_.value(card.id(), card.includeTestsByDefault())});
  }
  cards_.setRows(std::move(rows));
}

}  // namespace tavro

#include "moc_pull_request_cards_controller.cpp"
