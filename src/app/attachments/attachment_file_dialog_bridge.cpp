/*
 * Asks the QML dialog for files, with a filter and a start folder worked out from the wanted
 * extensions. ask() gives an empty list if ensureDialog() fails; otherwise it emits requested
 * through askDialog and resumes with the list that answer() sends in answered.
 */
#include "attachments/attachment_file_dialog_bridge.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavro {

// Extensions must come without a dot, because "*." is put in front of each one here.
QString fileDialogNameFilter(const QStringList& extensions) {
  QStringList names;
  QStringList patterns;
  for (const QString& extension : extensions) {
    names.append(extension.toUpper());
    patterns.append(QStringLiteral("*.") + extension);
  }
  return names.join(QStringLiteral(", ")) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + u')';
}

QUrl fileDialogStartFolder(const QStringList& extensions) {
  static const QStringList pictures{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                    QStringLiteral("gif"), QStringLiteral("webp")};
  // An empty list counts as documents, and one other extension is enough to clear the flag: "PNG"
  // alone opens pictures, "png" with "pdf" opens documents.
  bool onlyPictures = !extensions.isEmpty();
  for (const QString& extension : extensions) onlyPictures = onlyPictures && pictures.contains(extension.toLower());
  const QString wanted = QStandardPaths::writableLocation(onlyPictures ? QStandardPaths::PicturesLocation
                                                                       : QStandardPaths::DocumentsLocation);
  // writableLocation can return an empty path or a folder that does not exist, so the disk is
  // checked first.
  const QString folder = !wanted.isEmpty() && QFileInfo(wanted).isDir() ? wanted : QDir::homePath();
  return QUrl::fromLocalFile(folder);
}

AttachmentFileDialogBridge::AttachmentFileDialogBridge(QObject* parent) : QmlDialogBridge(parent) { adopt(this); }

void AttachmentFileDialogBridge::answer(const QList<QUrl>& files) { emit answered(files); }

QCoro::Task<QList<QUrl>> AttachmentFileDialogBridge::ask(QStringList extensions) {
  if (!ensureDialog()) co_return QList<QUrl>();
  const QStringList filters{fileDialogNameFilter(extensions)};
  const QUrl folder = fileDialogStartFolder(extensions);
  QCoro::Task<QList<QUrl>> asked = askDialog(
      this, [this, filters, folder] { emit requested(filters, folder); }, &AttachmentFileDialogBridge::answered);
  co_return co_await std::move(asked);
}

}  // namespace tavro

#include "moc_attachment_file_dialog_bridge.cpp"
