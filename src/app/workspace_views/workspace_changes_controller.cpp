/*
 * Holds the state of one proposal card. The message and the proposal id select a proposal, and
 * refresh() derives the rows, title, count and flags from it, the links and the guest flag. The
 * input setters drop an unchanged value and otherwise lead to refresh(). Apply and undo hold busy_
 * while their flow runs, and no other action starts meanwhile. The actions leave the rows alone;
 * these follow when the message or the workspace changes.
 */
#include "workspace_views/workspace_changes_controller.h"

#include "chat/creation_texts.h"
#include "l10n/l10n.h"
#include "workspace_views/workspace_change_flows.h"
#include "workspace_views/workspace_view_texts.h"
#include "platform/app_platform.h"
#include "util/shown_names.h"

namespace tavro {

QList<ChangeRow> changeRowsOf(const AppLocalizations& l10n, const WorkspaceLinks* links, const ChatMessage& message,
                              const WorkspaceProposal& proposal, bool offered) {
  QList<ChangeRow> rows;
  for (const WorkspaceChange& change : proposal.changes()) {
    const bool applied = change.status() == WorkspaceChangeStatus::applied;
    // The tests for canUndo run from cheap to costly, and the one on links must precede the call
    // through it, since links may be null.
    rows.append({.id = change.id(),
                 .path = change.path(),
                 .glyph = fileIconGlyph(fileTypeIcon(change.path())),
                 .action = int(change.action()),
                 .badge = changeBadgeText(l10n, change.action()),
                 .status = change.status(),
                 .canUndo = offered && applied && links &&
                            links->canUndoWorkspaceChange(message, proposal.id(), change.id()),
                 .viewLabel = l10n.workspaceViewChange(shownName(change.path()))});
  }
  return rows;
}

WorkspaceChangesController::WorkspaceChangesController(QObject* parent)
    : QObject(parent), rows_(new ChangeRowListModel(this)) {
  // Row badges, labels, title and count are stored as finished text, so a new language needs a
  // full refresh.
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, &WorkspaceChangesController::refresh);
}

void WorkspaceChangesController::setLinks(WorkspaceLinks* links) {
  if (links == links_) return;
  // The workspace is reached through the links, so the old connection has to go before links_ is
  // replaced.
  if (links_) disconnect(links_->workspace(), nullptr, this, nullptr);
  links_ = links;
  // Undo follows the workspace controller's backups as well as the message.
  if (links_) connect(links_->workspace(), &WorkspaceController::changed, this, &WorkspaceChangesController::refresh);
  emit linksChanged();
  refresh();
}

void WorkspaceChangesController::setGuest(bool guest) {
  if (guest == guest_) return;
  guest_ = guest;
  emit guestChanged();
  refresh();
}

void WorkspaceChangesController::setRow(MessageRow* row) {
  if (!follower_.setRow(row)) return;
  emit rowChanged();
  // When the follower has no row, message_ is left as it was and the card keeps its last content.
  if (MessageRow* now = follower_.row()) setRecord(now->message());
}

void WorkspaceChangesController::setRecord(const ChatMessage& message) {
  if (message == message_) return;
  message_ = message;
  emit messageChanged();
  refresh();
}

void WorkspaceChangesController::setProposalId(const QString& id) {
  if (id == proposalId_) return;
  proposalId_ = id;
  emit messageChanged();
  refresh();
}

// Returns a copy of the first proposal with the wanted id. Without a match, refresh() shows no
// rows, the default title and a count of 0.
std::optional<WorkspaceProposal> WorkspaceChangesController::currentProposal() const {
  for (const WorkspaceProposal& proposal : message_.workspaceChanges())
    if (proposal.id() == proposalId_) return proposal;
  return std::nullopt;
}

QStringList WorkspaceChangesController::proposalIds() const {
  QStringList ids;
  for (const WorkspaceProposal& proposal : message_.workspaceChanges()) ids.append(proposal.id());
  return ids;
}

void WorkspaceChangesController::refresh() {
  const AppLocalizations& l10n = AppLocalizations::of();
  const std::optional<WorkspaceProposal> proposal = currentProposal();
  // Missing links count the same as a guest here.
  const bool offered = workspaceActionsOffered(!links_ || guest_, AppPlatform::current().kind);
  // Assigned before the early return below, because a row can change while the card's other values
  // do not: when one of two pending changes is applied, title, count and pending stay equal but
  // that row's status differs.
  rows_->assign(proposal ? changeRowsOf(l10n, links_, message_, *proposal, offered) : QList<ChangeRow>());
  const QString summary = proposal ? proposal->summary().trimmed() : QString();
  const QString title = summary.isEmpty() ? l10n.workspaceChangesTitle() : summary;
  const QString count = l10n.workspaceChangesCount(proposal ? proposal->changes().size() : 0);
  const bool pending = proposal && proposal->hasPending();
  if (title == title_ && count == countText_ && pending == pending_ && offered == offered_) return;
  title_ = title;
  countText_ = count;
  pending_ = pending;
  offered_ = offered;
  emit viewChanged();
}

void WorkspaceChangesController::setBusy(bool on) {
  if (on == busy_) return;
  busy_ = on;
  emit busyChanged();
}

void WorkspaceChangesController::applyAll() {
  // No id list stands for all pending changes, whereas apply() passes a list of one.
  if (!busy_ && links_) runApply(std::nullopt);
}

void WorkspaceChangesController::apply(const QString& changeId) {
  if (!busy_ && links_) runApply(QStringList{changeId});
}

void WorkspaceChangesController::rejectAll() {
  if (busy_ || !links_) return;
  // Runs without a co_await, so busy_ is tested but not set.
  links_->rejectWorkspaceChanges(message_, proposalId_);
}

void WorkspaceChangesController::undo(const QString& changeId) {
  if (busy_ || !links_) return;
  // The path for the snack comes from the row on show; an id without a row does nothing.
  const std::optional<ChangeRow> row = rows_->find(changeId);
  if (row) runUndo(changeId, row->path);
}

QCoro::Task<> WorkspaceChangesController::runApply(std::optional<QStringList> ids) {
  QPointer<WorkspaceChangesController> self(this);
  setBusy(true);
  // The flow takes its own copies of the message and ids, so a setter called while it runs cannot
  // redirect the action to another proposal.
  QCoro::Task<WorkspaceFlowEnd> applying = applyChangesFlow(links_, message_, proposalId_, std::move(ids));
  const WorkspaceFlowEnd end = co_await std::move(applying);
  // The card may be gone by now, and then no member may be touched.
  if (!self) co_return;
  setBusy(false);
  // Emitted after busy_ is cleared, so a handler can start another action at once.
  if (end == WorkspaceFlowEnd::unsupported) emit unsupportedRequested();
}

QCoro::Task<> WorkspaceChangesController::runUndo(QString changeId, QString path) {
  QPointer<WorkspaceChangesController> self(this);
  setBusy(true);
  QCoro::Task<> undoing = undoChangeFlow(links_, message_, proposalId_, std::move(changeId), std::move(path));
  co_await std::move(undoing);
  if (self) setBusy(false);
}

}  // namespace tavro

#include "moc_workspace_changes_controller.cpp"
