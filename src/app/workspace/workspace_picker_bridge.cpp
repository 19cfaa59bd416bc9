#include "workspace/workspace_picker_bridge.h"

#include "util/off_thread.h"
#include "workspace/workspace_fs_io.h"

namespace tavro {

WorkspacePickerBridge::WorkspacePickerBridge(QObject* parent) : QmlDialogBridge(parent) { adopt(this); }

void WorkspacePickerBridge::answer(const QUrl& folder) {
  emit answered(folder.isLocalFile() ? folder.toLocalFile() : QString());
}

QCoro::Task<QString> WorkspacePickerBridge::ask(std::optional<QString> initialPath) {
  const QUrl initial = initialPath ? QUrl::fromLocalFile(*initialPath) : QUrl();
  QCoro::Task<QString> asked = askDialog(
      this, [this, initial] { emit requested(initial); }, &WorkspacePickerBridge::answered);
  co_return co_await std::move(asked);
}

QCoro::Task<WorkspaceFsPtr> pickWorkspaceFolder(std::optional<QString> initialPath) {
  WorkspacePickerBridge* bridge = WorkspacePickerBridge::instance();
  if (!bridge->ensureDialog()) co_return WorkspaceFsPtr();
  QCoro::Task<QString> asked = bridge->ask(std::move(initialPath));
  const QString path = co_await std::move(asked);
  if (path.isEmpty()) co_return WorkspaceFsPtr();
  auto work = [path] { return WorkspaceFsPtr(IoWorkspaceFs::open(path)); };
  QCoro::Task<WorkspaceFsPtr> opened = offThread(std::move(work));
  co_return co_await std::move(opened);
}

QCoro::Task<WorkspaceFsPtr> restoreWorkspaceFolder(QString path) {
  auto work = [path = std::move(path)]() -> WorkspaceFsPtr {
    try {
      auto fs = IoWorkspaceFs::open(path);
      return fs->checkAccess() ? fs : nullptr;
    } catch (const WorkspaceException&) {
      return nullptr;
    }
  };
  QCoro::Task<WorkspaceFsPtr> task = offThread(std::move(work));
  co_return co_await std::move(task);
}

}  // namespace tavro

#include "moc_workspace_picker_bridge.cpp"
