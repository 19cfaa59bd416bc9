/*
 * Turns pull-request card rows into the roles that QML delegates read. Titles and descriptions
 * come straight from the card's inputs, while the header is looked up in the current language on
 * each read, so relabel() just has to announce that it changed.
 */
#include "pull_requests/pull_request_card_list_model.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"

namespace tavro {

QHash<int, QByteArray> PullRequestCardListModel::roleNames() const {
  return {{CardIdRole, "cardId"},   {HeaderRole, "header"},   {TitleRole, "title"},
          {DescriptionRole, "description"}, {PendingRole, "pending"}, {IncludeTestsRole, "includeTests"}};
}

void PullRequestCardListModel::relabel() {
  // An empty model has no last row: size() - 1 would be -1 and give an invalid index.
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
  // A role outside the enum yields an invalid QVariant.
  return {};
}

}  // namespace tavro

#include "moc_pull_request_card_list_model.cpp"
