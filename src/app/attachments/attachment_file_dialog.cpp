#include "attachments/attachment_file_dialog.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

namespace tavro {

namespace {
QPointer<AttachmentFileDialogBridge> gAttachmentFileDialog;
}

AttachmentFileDialogBridge::AttachmentFileDialogBridge(QObject* parent) : QObject(parent) {
  if (!gAttachmentFileDialog) gAttachmentFileDialog = this;
}

AttachmentFileDialogBridge* AttachmentFileDialogBridge::instance() {
  if (!gAttachmentFileDialog) gAttachmentFileDialog = new AttachmentFileDialogBridge(qApp);
  return gAttachmentFileDialog;
}

AttachmentFileDialogBridge* AttachmentFileDialogBridge::create(QQmlEngine*, QJSEngine*) {
  AttachmentFileDialogBridge* bridge = instance();
  QQmlEngine::setObjectOwnership(bridge, QQmlEngine::CppOwnership);
  return bridge;
}

void AttachmentFileDialogBridge::setAttached(bool attached) {
  if (attached_ == attached) return;
  attached_ = attached;
  emit attachedChanged();
}

void AttachmentFileDialogBridge::answer(const QList<QUrl>& files) { emit answered(files); }

QCoro::Task<QList<QUrl>> AttachmentFileDialogBridge::ask(QStringList extensions) {
  if (!attached_) co_return QList<QUrl>();
  QStringList patterns;
  for (const QString& extension : extensions) patterns.append(QStringLiteral("*.") + extension);
  const QStringList filters{patterns.join(QLatin1Char(' '))};
  // Queued, so the answer cannot come before this coroutine waits for it.
  QTimer::singleShot(0, this, [this, filters] { emit requested(filters); });
  auto answer = qCoro(this, &AttachmentFileDialogBridge::answered);
  const QList<QUrl> files = co_await std::move(answer);
  co_return files;
}

}  // namespace tavro
