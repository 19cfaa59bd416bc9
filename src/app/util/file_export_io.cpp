/*
 * Writes bytes held in memory to a new file on the local disk and reports where it landed.
 * saveOrShare settles the folder and the name first, then passes the blocking part to offThread
 * and awaits the path. saveInto claims a free name, writes and syncs, and removes its own file
 * when that fails.
 */
#include "util/file_export_io.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "util/off_thread.h"

namespace tavro {

namespace {

// "report (2).pdf", "archive.tar (2).gz", ".env (2)".
QString numberedName(const QString& name, int number) {
  const qsizetype dot = name.lastIndexOf(u'.');
  // With the only dot at index 0, or no dot at all, the whole name is the stem and the number goes
  // last.
  const QString stem = dot >= 1 ? name.left(dot) : name;
  const QString extension = dot >= 1 ? name.mid(dot) : QString();
  return stem + QStringLiteral(" (") + QString::number(number) + QLatin1Char(')') + extension;
}

}  // namespace

bool shareSupported() { return false; }

QString saveDirectory() {
  QString directory = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (directory.isEmpty()) directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return directory;
}

QString saveInto(const QString& directory, const QByteArray& bytes, const QString& name) {
  if (directory.isEmpty()) throw FileSaveError(name, QStringLiteral("no downloads or documents folder"));
  if (!QDir().mkpath(directory)) throw FileSaveError(directory, QStringLiteral("cannot create the folder"));
  const QDir folder(directory);
  for (int number = 1;; ++number) {
    const QString candidate = folder.filePath(number == 1 ? name : numberedName(name, number));
    QFile file(candidate);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      // Taken (also by a link, dangling or not): try the next number.
      const QFileInfo taken(candidate);
      // Only an occupied name moves the loop on; another cause, such as a missing permission,
      // could fail for each number without end. exists() follows links, so a dangling one needs
      // isSymLink().
      if (taken.exists() || taken.isSymLink()) continue;
      throw FileSaveError(candidate, file.errorString());
    }
    // flush() comes first because fsync() covers only what has left Qt's buffer.
    const bool written = file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
    // Read before close(), which can reset the error.
    const QString reason = file.errorString();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
      QFile::remove(candidate);
      throw FileSaveError(candidate, reason);
    }
    return QDir::toNativeSeparators(candidate);
  }
}

QCoro::Task<SaveResult> saveOrShare(QByteArray bytes, QString name, QString mimeType, std::optional<QRectF> origin) {
  Q_UNUSED(mimeType);
  Q_UNUSED(origin);
  auto work = [directory = saveDirectory(), bytes = std::move(bytes), name = safeFileName(name)] {
    return saveInto(directory, bytes, name);
  };
  QCoro::Task<QString> task = offThread(std::move(work));
  const QString path = co_await std::move(task);
  co_return SaveResult{SaveOutcome::saved, path};
}

}  // namespace tavro
