#pragma once
// The local folders linked to the conversations of one signed-in account:
// picking and silently reopening them, remembering them across restarts
// ("tavro.workspace.paths"), describing them in message requests, running the
// assistant's folder tools, and applying proposed file changes with in-memory
// backups for undo. Made and disposed by the chat state, which listens to
// `changed`.

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "models/json.h"
#include "models/workspace_proposals.h"
#include "workspace/workspace_folder.h"
#include "workspace/workspace_fs.h"
#include "workspace/workspace_tools.h"

namespace tavro {

class Preferences;

/// A change the chat engine could not apply.
struct WorkspaceApplyFailure {
  QString path;  // as proposed
  WorkspaceException error;
};

class WorkspaceController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the chat state")

 public:
  /// How a conversation's folder stands, for the folder chip.
  enum class FolderStatus { none, linked, accessLost };
  Q_ENUM(FolderStatus)

  /// The key of the conversation being written before it exists on the service.
  static const QString draftKey;
  static const QString preferenceKey;
  /// Files above this size get no backup, so their changes cannot be undone.
  static constexpr qint64 backupLimit = 8 * 1024 * 1024;

  explicit WorkspaceController(Preferences& preferences, QObject* parent = nullptr);

  std::optional<WorkspaceFolder> folderFor(const QString& key) const;
  Q_INVOKABLE tavro::WorkspaceController::FolderStatus folderStatus(const QString& key) const;

  /// Relinks the remembered folder of a conversation being opened; one
  /// attempt per key for the controller's life.
  QCoro::Task<void> restore(QString key);
  /// Shows the picker and links the chosen folder; nothing when cancelled.
  /// Throws WorkspaceException when the chosen folder cannot be opened.
  QCoro::Task<std::optional<WorkspaceFolder>> pick(QString key);
  /// Moves the draft's folder to the conversation it became.
  void move(const QString& newKey);
  void close(const QString& key);
  void forgetAll();

  /// The "workspace" member of a message request, or nothing without a
  /// folder with access.
  QCoro::Task<std::optional<Json>> requestBody(QString key);
  /// Runs a folder tool; without a folder with access, the error result
  /// "aucun dossier de travail ouvert".
  QCoro::Task<WorkspaceToolResult> runTool(QString key, QString name, Json input);

  /// Applies one change through fs and keeps a backup of what it replaced. A
  /// change that would go through a link (the file or a folder on its way) is
  /// refused as `outside`, and so is its undo.
  /// Throws WorkspaceException (`busy` while the same change is being applied
  /// or undone).
  QCoro::Task<void> apply(WorkspaceFsPtr fs, WorkspaceChange change, QString changeKey);
  /// Restores the backup; false when there is none. Throws `changedSince`
  /// (and leaves the file alone) when the file no longer holds what was applied.
  QCoro::Task<bool> undo(QString changeKey);
  Q_INVOKABLE bool canUndo(const QString& changeKey) const { return backups_.contains(changeKey); }
  /// True while the change is being applied or undone.
  Q_INVOKABLE bool isBusy(const QString& changeKey) const { return busy_.contains(changeKey); }
  static QString changeKey(const QString& messageId, const QString& proposalId, const QString& changeId);
  /// The file's current text for the diff view; nothing when it does not exist.
  QCoro::Task<std::optional<QString>> readCurrent(WorkspaceFsPtr fs, QString path);

  void dispose();

 signals:
  /// A folder was linked (restore, pick) or unlinked (close, forget-all).
  void changed();

 private:
  struct Backup {
    WorkspaceFsPtr fs;
    WorkspacePath segments;
    std::optional<QByteArray> bytes;           // none: the file did not exist
    std::optional<QByteArray> appliedDigest;   // what the change wrote; none: it deleted the file
  };

  Json remembered() const;
  void remember(const QString& key, const std::optional<QString>& path);
  void notify();

  Preferences& preferences_;
  QHash<QString, WorkspaceFolder> folders_;
  QSet<QString> restoredKeys_;
  QHash<QString, Backup> backups_;
  QSet<QString> busy_;
  bool disposed_ = false;
};

}  // namespace tavro
