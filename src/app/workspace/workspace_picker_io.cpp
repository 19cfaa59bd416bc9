#include "workspace/workspace_picker_io.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

#include "util/off_thread.h"
#include "workspace/workspace_fs_io.h"

namespace tavro {

namespace {
QPointer<WorkspacePickerBridge> gBridge;
}

WorkspacePickerBridge::WorkspacePickerBridge(QObject* parent) : QObject(parent) {
  if (!gBridge) gBridge = this;
}

WorkspacePickerBridge* WorkspacePickerBridge::instance() {
  if (!gBridge) gBridge = new WorkspacePickerBridge(qApp);
  return gBridge;
}

WorkspacePickerBridge* WorkspacePickerBridge::create(QQmlEngine*, QJSEngine*) {
  WorkspacePickerBridge* bridge = instance();
  QQmlEngine::setObjectOwnership(bridge, QQmlEngine::CppOwnership);
  return bridge;
}

void WorkspacePickerBridge::setAttached(bool attached) {
  if (attached_ == attached) return;
  attached_ = attached;
  emit attachedChanged();
}

void WorkspacePickerBridge::answer(const QUrl& folder) {
  emit answered(folder.isLocalFile() ? folder.toLocalFile() : QString());
}

QCoro::Task<QString> WorkspacePickerBridge::ask(std::optional<QString> initialPath) {
  const QUrl initial = initialPath ? QUrl::fromLocalFile(*initialPath) : QUrl();
  // Queued, so the answer cannot come before this coroutine waits for it.
  QTimer::singleShot(0, this, [this, initial] { emit requested(initial); });
  auto answer = qCoro(this, &WorkspacePickerBridge::answered);
  const QString path = co_await std::move(answer);
  co_return path;
}

QCoro::Task<WorkspaceFsPtr> pickWorkspaceFolder(std::optional<QString> initialPath) {
  WorkspacePickerBridge* bridge = WorkspacePickerBridge::instance();
  if (!bridge->attached()) co_return WorkspaceFsPtr();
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
