/*
 * Asks the QML dialog for files: ask() passes askDialog the emission of requested and waits for
 * answered, which answer() emits. With nothing attached it gives an empty list at once.
 */
#include "attachments/attachment_file_dialog.h"

namespace tavro {

AttachmentFileDialogBridge::AttachmentFileDialogBridge(QObject* parent) : QmlDialogBridge(parent) { adopt(this); }

void AttachmentFileDialogBridge::answer(const QList<QUrl>& files) { emit answered(files); }

QCoro::Task<QList<QUrl>> AttachmentFileDialogBridge::ask(QStringList extensions) {
  if (!attached()) co_return QList<QUrl>();
  QStringList patterns;
  for (const QString& extension : extensions) patterns.append(QStringLiteral("*.") + extension);
  // All patterns share one filter entry: pdf and txt give "*.pdf *.txt".
  const QStringList filters{patterns.join(QLatin1Char(' '))};
  QCoro::Task<QList<QUrl>> asked = askDialog(
      this, [this, filters] { emit requested(filters); }, &AttachmentFileDialogBridge::answered);
  co_return co_await std::move(asked);
}

}  // namespace tavro
