/*
 * Mirrors the folder linked to the current chat into three cached values for QML. Signals from the
 * chat, its workspace and its conversation list lead to refresh(), which reads the folder anew and
 * notifies only when a value differs. close() and reopen() act on the chat's workspace links and
 * leave the cached values alone, so the chip changes once one of those signals arrives.
 */
#include "workspace_views/folder_chip_controller.h"

#include "l10n/l10n.h"
#include "workspace_views/workspace_change_flows.h"

namespace tavro {

FolderChipController::FolderChipController(QObject* parent) : QObject(parent) {
  // label() is worded when read, so a new language must notify even though the cached values stay
  // the same.
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, &FolderChipController::folderChanged);
}

void FolderChipController::setChat(ChatController* chat) {
  if (chat == chat_) return;
  // Connections were made to three objects, so each is dropped; otherwise the former chat would
  // keep triggering refreshes.
  if (chat_) {
    disconnect(chat_, nullptr, this, nullptr);
    disconnect(chat_->workspace(), nullptr, this, nullptr);
    disconnect(chat_->conversations(), nullptr, this, nullptr);
  }
  chat_ = chat;
  if (chat_) {
    // The open conversation's folder: the workspace's folders, whose
    // conversation is open, and whether the account may link one.
    connect(chat_->workspace(), &WorkspaceController::changed, this, &FolderChipController::refresh);
    connect(chat_, &ChatController::currentIdChanged, this, &FolderChipController::refresh);
    connect(chat_, &ChatController::guestChanged, this, &FolderChipController::refresh);
    connect(chat_->conversations(), &ConversationListController::featuresChanged, this,
            &FolderChipController::refresh);
  }
  emit chatChanged();
  refresh();
}

QString FolderChipController::label() const { return AppLocalizations::of().workspaceChipSemantics(name_); }

void FolderChipController::refresh() {
  const std::optional<WorkspaceFolder> folder = chat_ ? chat_->workspaceLinks()->workspaceFolder() : std::nullopt;
  const bool shown = folder.has_value();
  const QString name = folder ? folder->name : QString();
  const bool access = folder && folder->hasAccess();
  if (shown == shown_ && name == name_ && access == hasAccess_) return;
  shown_ = shown;
  name_ = name;
  hasAccess_ = access;
  emit folderChanged();
}

void FolderChipController::close() {
  if (chat_) chat_->workspaceLinks()->closeWorkspaceFolder();
}

void FolderChipController::reopen() {
  if (chat_) runReopen();
}

QCoro::Task<> FolderChipController::runReopen() {
  // The controller may be destroyed while the flow is suspended, so self is tested before the
  // signal is emitted.
  QPointer<FolderChipController> self(this);
  QCoro::Task<WorkspaceFlowEnd> opening = openFolderFlow(chat_ ? chat_->workspaceLinks() : nullptr);
  const WorkspaceFlowEnd end = co_await std::move(opening);
  if (self && end == WorkspaceFlowEnd::unsupported) emit self->unsupportedRequested();
}

}  // namespace tavro

#include "moc_folder_chip_controller.cpp"
