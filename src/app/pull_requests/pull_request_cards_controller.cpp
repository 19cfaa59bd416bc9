#include "pull_requests/pull_request_cards.h"

#include "l10n/l10n.h"
#include "chat/message_list_model.h"
#include "util/clock.h"

namespace tavro {

QHash<int, QByteArray> PullRequestCardListModel::roleNames() const {
  return {{CardIdRole, "cardId"},   {HeaderRole, "header"},   {TitleRole, "title"},
          {DescriptionRole, "description"}, {PendingRole, "pending"}, {IncludeTestsRole, "includeTests"}};
}

void PullRequestCardListModel::relabel() {
  if (isEmpty()) return;
  emit dataChanged(index(0), index(int(size()) - 1), {HeaderRole});
}

QVariant PullRequestCardListModel::roleData(const PullRequestCardRow& row, int role) const {
  const ConnectorActionCard& card = row.card;
  switch (role) {
    case CardIdRole: return card.id();
    case HeaderRole: {
      const L10n* scope = L10n::instance();
      if (!scope) return QString();
      return card.kind() == QLatin1String("github_pull_request_commit")
                 ? scope->l10n()->connectorActionTitleGithubPullRequestCommit()
                 : scope->l10n()->connectorActionTitleGithubPullRequest();
    }
    case TitleRole: return card.text(QStringLiteral("title"));
    case DescriptionRole: return card.text(QStringLiteral("body"));
    case PendingRole: return row.pending;
    case IncludeTestsRole: return row.includeTests;
  }
  return {};
}

PullRequestCardsController::PullRequestCardsController(QObject* parent) : QObject(parent) {
  if (L10n* scope = L10n::instance()) connect(scope, &L10n::languageChanged, &cards_, &PullRequestCardListModel::relabel);
}

void PullRequestCardsController::setRow(MessageRow* row) {
  if (!follower_.setRow(row)) return;
  emit rowChanged();
  setMessage(follower_.message());
}

void PullRequestCardsController::setMessage(const ChatMessage& message) {
  if (message == message_) return;
  message_ = message;
  emit messageChanged();
  refresh();
}

void PullRequestCardsController::setIncludeTests(const QString& cardId, bool include) {
  const std::optional<PullRequestCardRow> row = cards_.find(cardId);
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
