/*
 * Gathers what the details view of one pull request shows. The card is looked up by id in the
 * reply's card model and looked up again when that model changes, while title, description,
 * pending and the tests choice are set from outside. Shown texts are computed on read from these
 * values, so each setter emits the signals of the properties that depend on it.
 */
#include "pull_requests/pull_request_details_controller.h"

#include "l10n/l10n.h"
#include "pull_requests/pull_request_texts.h"

namespace tavro {

namespace {

// Null without an L10n instance; the callers then return empty text.
const AppLocalizations* detailsCatalog() { return L10n::instance() ? L10n::instance()->l10n() : nullptr; }

}  // namespace

PullRequestDetailsController::PullRequestDetailsController(QObject* parent) : QObject(parent) {
  if (L10n* scope = L10n::instance())
    connect(scope, &L10n::languageChanged, this, [this] {
      emit warningsChanged();
      emit summaryChanged();
    });
}

void PullRequestDetailsController::setCards(PullRequestCardListModel* cards) {
  if (cards == cards_) return;
  // Without this, changes in the previous model would still trigger findCard().
  if (cards_) disconnect(cards_, nullptr, this, nullptr);
  cards_ = cards;
  if (cards_) {
    const auto again = [this] { findCard(); };
    connect(cards_, &QAbstractItemModel::dataChanged, this, again);
    connect(cards_, &QAbstractItemModel::rowsInserted, this, again);
    connect(cards_, &QAbstractItemModel::rowsRemoved, this, again);
    connect(cards_, &QAbstractItemModel::modelReset, this, again);
  }
  emit cardsChanged();
  findCard();
}

void PullRequestDetailsController::setCardId(const QString& id) {
  if (id == cardId_) return;
  cardId_ = id;
  emit cardChanged();
  findCard();
}

void PullRequestDetailsController::findCard() {
  // Without a model the current card stays, so one given directly through setCard() is not wiped.
  if (!cards_) return;
  const std::optional<PullRequestCardRow> row = cards_->find(cardId_);
  // An id that is not in the model shows a blank card.
  setCard(row ? row->card : ConnectorActionCard());
}

void PullRequestDetailsController::setCard(const ConnectorActionCard& card) {
  if (card == card_) return;
  card_ = card;
  // A blank card leaves cardId_ alone, so the search goes on. For example, if the row for "a1" is
  // removed, card_ becomes blank but cardId_ is still "a1", and the card returns when that row is
  // inserted again.
  if (!card.id().isEmpty()) cardId_ = card.id();
  tests_ = card.pullRequestTests();
  fileList_ = card.pullRequestFiles();
  // The files model and fileList_, which summary() reads, are filled before the signals, so
  // bindings see the new card's files.
  files_.setFiles(fileList_);
  emit cardChanged();
  emit shownBodyChanged();
  emit warningsChanged();
  emit summaryChanged();
}

void PullRequestDetailsController::setTitle(const QString& title) {
  if (title == title_) return;
  title_ = title;
  emit titleChanged();
}

void PullRequestDetailsController::setDescription(const QString& description) {
  if (description == description_) return;
  description_ = description;
  // description, shownBody and bodyShown share this signal, since the shown text is built from the
  // description.
  emit shownBodyChanged();
}

void PullRequestDetailsController::setPending(bool pending) {
  if (pending == pending_) return;
  pending_ = pending;
  emit pendingChanged();
  // Both warnings are empty unless pending_ is set, so they change along with it.
  emit warningsChanged();
}

void PullRequestDetailsController::setIncludeTests(bool include) {
  if (include == includeTests_) return;
  includeTests_ = include;
  emit shownBodyChanged();
}

bool PullRequestDetailsController::commitMode() const { return isPullRequestCommit(card_); }

QString PullRequestDetailsController::pullRequestText() const { return pullRequestNumberText(card_); }

QString PullRequestDetailsController::branches() const { return pullRequestBranchesText(card_); }

QString PullRequestDetailsController::shownBody() const {
  return pullRequestShownBody(card_, description_, includeTests_);
}

QString PullRequestDetailsController::workflowWarning() const {
  const AppLocalizations* l10n = detailsCatalog();
  return pending_ && l10n ? pullRequestWorkflowsText(*l10n, card_.workflowWarnings()) : QString();
}

QString PullRequestDetailsController::secretWarning() const {
  const AppLocalizations* l10n = detailsCatalog();
  return pending_ && l10n ? pullRequestSecretsText(*l10n, card_.secretWarnings()) : QString();
}

QString PullRequestDetailsController::summary() const {
  const AppLocalizations* l10n = detailsCatalog();
  return l10n ? pullRequestFilesSummary(*l10n, fileList_) : QString();
}

}  // namespace tavro

#include "moc_pull_request_details_controller.cpp"
