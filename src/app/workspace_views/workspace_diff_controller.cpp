/*
 * Drives a pane that shows one change of a proposal against the file on disk. The setters store
 * ids and end in refresh(), which looks the change up again through tracker_ and copies it into
 * message_ and change_. The first lookup that succeeds starts load(), a coroutine that reads the
 * file, compares it and fills the rows, counts and notes. apply() and undo() start coroutines that
 * hold acting_ while a flow runs and then refresh. The pane can be destroyed during a co_await, so
 * each coroutine checks a QPointer to it before touching members again.
 */
#include "workspace_views/workspace_diff_controller.h"

#include "chat/creation_texts.h"
#include "l10n/l10n.h"
#include "platform/app_platform.h"
#include "workspace_views/workspace_change_flows.h"
#include "workspace_views/workspace_view_texts.h"

namespace tavro {

// The index is the list's size before the append, so rows count from 0 and gap rows take a number
// too. A gap has neither sign nor line numbers, and its text tells how many lines are hidden.
QList<DiffRow> diffRowsOf(const AppLocalizations& l10n, const QList<DiffLine>& lines) {
  QList<DiffRow> rows;
  rows.reserve(lines.size());
  // A line without a number on one side leaves that column blank instead of showing 0.
  const auto number = [](std::optional<int> n) { return n ? QString::number(*n) : QString(); };
  for (const DiffLine& line : lines) {
    DiffRow row{.index = int(rows.size()), .op = int(line.op())};
    switch (line.op()) {
      case DiffOp::gap: row.text = QStringLiteral("⋯ ") + l10n.workspaceDiffHidden(line.hidden()); break;
      case DiffOp::added: row.sign = QStringLiteral("+"); break;
      case DiffOp::removed: row.sign = QStringLiteral("−"); break;
      case DiffOp::same: row.sign = QStringLiteral(" "); break;
    }
    if (line.op() != DiffOp::gap) {
      row.oldNumber = number(line.oldLine());
      row.newNumber = number(line.newLine());
      row.text = line.text();
    }
    rows.append(std::move(row));
  }
  return rows;
}

WorkspaceDiffController::WorkspaceDiffController(QObject* parent)
    : QObject(parent), lines_(new DiffRowListModel(this)) {
  // badge() and statsLabel() build their text at every read, so emitting their notify signals is
  // enough to have QML fetch them in the new language.
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] {
      emit changeChanged();
      emit loadedChanged();
    });
  connect(&tracker_, &MessageRowTracker::changed, this, &WorkspaceDiffController::refresh);
}

void WorkspaceDiffController::setLinks(WorkspaceLinks* links) {
  if (links == links_) return;
  // Must come before links_ is replaced: otherwise the former workspace would keep calling
  // refresh() here.
  if (links_) disconnect(links_->workspace(), nullptr, this, nullptr);
  links_ = links;
  if (links_) connect(links_->workspace(), &WorkspaceController::changed, this, &WorkspaceDiffController::refresh);
  emit idsChanged();
  refresh();
}

void WorkspaceDiffController::setMessages(MessageListModel* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit idsChanged();
  // The tracker has to follow the new list before refresh(), which reads the message from it.
  tracker_.follow(messages_, messageKey_);
  refresh();
}

void WorkspaceDiffController::setGuest(bool guest) {
  if (guest == guest_) return;
  guest_ = guest;
  emit idsChanged();
  refresh();
}

void WorkspaceDiffController::setMessageKey(const QString& key) {
  if (key == messageKey_) return;
  messageKey_ = key;
  emit idsChanged();
  tracker_.follow(messages_, messageKey_);
  refresh();
}

void WorkspaceDiffController::setProposalId(const QString& id) {
  if (id == proposalId_) return;
  proposalId_ = id;
  emit idsChanged();
  refresh();
}

void WorkspaceDiffController::setChangeId(const QString& id) {
  if (id == changeId_) return;
  changeId_ = id;
  emit idsChanged();
  refresh();
}

QString WorkspaceDiffController::glyph() const { return fileIconGlyph(fileTypeIcon(change_.path())); }

QString WorkspaceDiffController::badge() const { return changeBadgeText(AppLocalizations::of(), change_.action()); }

QString WorkspaceDiffController::statsLabel() const {
  return AppLocalizations::of().workspaceDiffStats(stats_.added, stats_.removed);
}

// Built from the id of the message last found, so it has a meaning only while found_ is true;
// busy() tests that first.
QString WorkspaceDiffController::workspaceChangeKey() const {
  return WorkspaceController::changeKey(message_.id(), proposalId_, changeId_);
}

// acting_ covers an apply or undo started in this pane, the workspace's own mark covers the same
// change being worked on from elsewhere.
bool WorkspaceDiffController::busy() const {
  return acting_ || (found_ && links_ && links_->workspace()->isBusy(workspaceChangeKey()));
}

// When nothing matches, message_ and change_ keep their last values and only found_ turns false,
// so readers must go by found_. changeChanged is emitted on every call, whether or not something
// differs.
void WorkspaceDiffController::refresh() {
  bool found = false;
  // Without links no message is looked up, so found implies that links_ is set. The canUndo_ line
  // below relies on this when it dereferences links_.
  if (const std::optional<ChatMessage> message = links_ ? tracker_.message() : std::nullopt) {
    for (const WorkspaceProposal& proposal : message->workspaceChanges()) {
      if (proposal.id() != proposalId_) continue;
      for (const WorkspaceChange& change : proposal.changes()) {
        if (change.id() != changeId_) continue;
        found = true;
        message_ = *message;
        change_ = change;
      }
    }
  }
  found_ = found;
  offered_ = found && workspaceActionsOffered(guest_, AppPlatform::current().kind);
  canUndo_ = found && offered_ && links_->canUndoWorkspaceChange(message_, proposalId_, changeId_);
  emit changeChanged();
  // The comparison is made once per opening, not again after apply or undo.
  if (found && !started_) {
    // Set before load(), which runs at once up to its first suspension and emits a signal: a
    // refresh() coming in from there must not start a second comparison. Nothing resets the flag.
    started_ = true;
    load(message_, change_);
  }
}

// Takes copies because refresh() can overwrite message_ and change_ while the file is being read.
QCoro::Task<> WorkspaceDiffController::load(ChatMessage message, WorkspaceChange change) {
  QPointer<WorkspaceDiffController> self(this);
  QPointer<WorkspaceLinks> links = links_;
  loading_ = true;
  emit loadedChanged();
  const AppLocalizations& l10n = AppLocalizations::of();
  std::optional<QString> notice;
  std::optional<QString> current;
  const std::optional<WorkspaceFolder> folder = links->workspaceFolderOf(message);
  if (!folder || !folder->hasAccess()) {
    notice = l10n.workspaceDiffNoFolder();
  } else {
    try {
      QCoro::Task<std::optional<QString>> reading = links->workspaceCurrentContent(message, change.path());
      current = co_await std::move(reading);
    } catch (const WorkspaceException& error) {
      // The words are fetched anew after the wait, since the language can change while the file is
      // read.
      notice = AppLocalizations::of().workspaceDiffUnreadable(workspaceErrorReason(AppLocalizations::of(), error));
    } catch (const std::exception&) {
      notice = AppLocalizations::of().workspaceDiffUnreadable(AppLocalizations::of().workspaceErrorOther());
    }
    if (!self) co_return;
  }
  const AppLocalizations& words = AppLocalizations::of();
  const bool deletion = change.action() == WorkspaceChangeAction::delete_;
  // A file that is missing or could not be read is compared as empty text, so the proposed content
  // still shows next to the notice. A deletion has no new lines, which makes every old line a
  // removed one.
  const QStringList oldLines = splitLines(current.value_or(QString()));
  const QStringList newLines = deletion ? QStringList() : splitLines(change.content());
  const QList<DiffLine> all = diffLines(oldLines, newLines);
  const QList<DiffLine> shown = withContext(all);
  // Counted over all lines, not the shown ones, so the totals do not depend on how much context is
  // displayed.
  stats_ = diffStats(all);
  notes_.clear();
  if (notice) notes_ << *notice;
  // No content and no notice means the read succeeded but found no file. A notice rules out the
  // "new file" and "identical" notes, as nothing is known about the disk then, but not the
  // "deleted" note: a deletion without folder access gets both texts.
  if (!current && !notice && !deletion) notes_ << words.workspaceDiffNewFile();
  if (deletion) notes_ << words.workspaceDiffDeleted();
  if (shown.isEmpty() && !notice && !deletion) notes_ << words.workspaceDiffIdentical();
  gutterWidth_ = diffGutterWidth(shown);
  lines_->reset(diffRowsOf(words, shown));
  loading_ = false;
  emit loadedChanged();
}

void WorkspaceDiffController::apply() {
  if (!found_ || !links_ || busy()) return;
  // The coroutine sets acting_ before it first suspends, so a second call right after this one
  // already finds busy() true and returns.
  runApply();
}

void WorkspaceDiffController::undo() {
  if (!found_ || !links_ || busy()) return;
  runUndo();
}

QCoro::Task<> WorkspaceDiffController::runApply() {
  QPointer<WorkspaceDiffController> self(this);
  acting_ = true;
  emit changeChanged();
  // The list with one id limits the flow to this change; the proposal's other changes are left
  // alone.
  QCoro::Task<WorkspaceFlowEnd> applying = applyChangesFlow(links_, message_, proposalId_, QStringList{changeId_});
  const WorkspaceFlowEnd end = co_await std::move(applying);
  if (!self) co_return;
  // Cleared before refresh(), whose changeChanged also tells QML to read busy again.
  acting_ = false;
  refresh();
  if (end == WorkspaceFlowEnd::unsupported) emit unsupportedRequested();
}

QCoro::Task<> WorkspaceDiffController::runUndo() {
  QPointer<WorkspaceDiffController> self(this);
  acting_ = true;
  emit changeChanged();
  QCoro::Task<> undoing = undoChangeFlow(links_, message_, proposalId_, changeId_, change_.path());
  co_await std::move(undoing);
  if (!self) co_return;
  acting_ = false;
  refresh();
}

}  // namespace tavro

#include "moc_workspace_diff_controller.cpp"
