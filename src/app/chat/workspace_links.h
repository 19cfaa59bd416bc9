#pragma once
// The folder linked to a message or to the open conversation, and the
// proposed changes of a reply: applied one by one, rejected, undone. Each
// decision goes to the tool relay, which reports it to the service. Owned by
// the chat state (`ChatController::workspaceLinks`).

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/chat_message.h"
#include "workspace/workspace_controller.h"

namespace tavro {

class ConversationListController;
class MessageCache;
class ToolRelay;
struct OpenConversation;

class WorkspaceLinks : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by the chat state")

 public:
  /// What the links read, and the relay that reports each decision.
  struct Parts {
    WorkspaceController& workspace;
    const ConversationListController& conversations;
    const MessageCache& cache;
    const OpenConversation& open;
    ToolRelay& relay;
  };
  WorkspaceLinks(Parts parts, QObject* parent);

  /// The folders and their backups, whose changes the views follow.
  WorkspaceController* workspace() const { return &in_.workspace; }

  /// Applies the pending changes, or the selected ones not yet applied. The
  /// failures (empty when all went well), or nothing when nothing was applied.
  QCoro::Task<std::optional<QList<WorkspaceApplyFailure>>> applyWorkspaceChanges(
      ChatMessage message, QString proposalId, std::optional<QStringList> changeIds = std::nullopt);
  void rejectWorkspaceChanges(const ChatMessage& message, const QString& proposalId);
  QCoro::Task<> undoWorkspaceChange(ChatMessage message, QString proposalId, QString changeId);
  bool canUndoWorkspaceChange(const ChatMessage& message, const QString& proposalId, const QString& changeId) const;
  /// The file's text in the message's folder; nothing when it does not exist.
  /// Throws WorkspaceException (`unavailable` without a folder with access).
  QCoro::Task<std::optional<QString>> workspaceCurrentContent(ChatMessage message, QString path);
  std::optional<WorkspaceFolder> workspaceFolderOf(const ChatMessage& message) const;
  /// The folder of the open conversation (or the draft's).
  std::optional<WorkspaceFolder> workspaceFolder() const;
  QCoro::Task<std::optional<WorkspaceFolder>> openWorkspaceFolder();
  void closeWorkspaceFolder();
  /// Decisions that finish later change nothing.
  void dispose() { disposed_ = true; }

 signals:
  /// A decision changed the statuses shown on a message.
  void changed();

 private:
  QString workspaceKeyFor(const ChatMessage& message) const;
  std::optional<WorkspaceProposal> proposal(const QString& messageKey, const QString& proposalId) const;
  bool folderOffered() const;

  Parts in_;
  bool disposed_ = false;
};

}  // namespace tavro
