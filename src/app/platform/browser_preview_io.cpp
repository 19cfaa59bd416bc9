/*
 * Writes preview documents to disk and uses lock files to tell folders in use from abandoned ones.
 * A write finds or makes the run's folder for the given parent, takes the next numbered subfolder
 * under a mutex, then writes the file after the mutex is released. The sweep deletes a folder only
 * once it could take its lock, and the exit routine releases this run's locks before deleting. The
 * table of run folders is shared by all threads, so it is touched only with its mutex held.
 */
#include "platform/browser_preview_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "util/links.h"
#include "util/logging.h"

namespace tavro {

namespace {

const QLatin1String kFolderPrefix("tavro-preview-");
const QLatin1String kLockName(".lock");

/// One run's folder: held by its lock while the program runs.
struct RunFolder {
  QString path;
  std::unique_ptr<QLockFile> lock;
  // Counts up with each document, so two documents of the same name get separate subfolders, such
  // as "1" and "2".
  int nextEntry = 1;
};

// One entry for each absolute parent path; the mutex guards both the map and the flag.
struct RunFolders {
  QMutex mutex;
  std::map<QString, RunFolder> byParent;
  bool cleanupRegistered = false;
};

RunFolders& runFolders() {
  static RunFolders folders;
  return folders;
}

/// Deletes a file or a folder with everything in it; links are removed, never
/// followed.
bool removeTree(const QString& path, QString* error) {
  // The error code overload reports a failure instead of throwing it. A path that does not exist
  // sets no error and counts as removed.
  std::error_code code;
  std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(path).toStdString()), code);
  if (code && error) *error = QString::fromStdString(code.message());
  return !code;
}

// Owners are compared on Unix only; elsewhere each folder counts as the user's own.
bool ownedByThisUser(const QFileInfo& info) {
#ifdef Q_OS_UNIX
  return info.ownerId() == ::getuid();
#else
  Q_UNUSED(info);
  return true;
#endif
}

/// This run's folder inside the parent, made on first use. Called locked.
RunFolder& runFolderIn(RunFolders& folders, const QString& parent) {
  // The absolute path is the key, so a relative and an absolute spelling of one parent share a
  // folder.
  const QString key = QDir(parent).absolutePath();
  auto found = folders.byParent.find(key);
  if (found != folders.byParent.end()) return found->second;
  QTemporaryDir made(key + QLatin1Char('/') + kFolderPrefix + QStringLiteral("XXXXXX"));
  if (!made.isValid()) throw PreviewFileError(made.errorString());
  // Without this the folder would vanish when the local object is destroyed at the end of this
  // function.
  made.setAutoRemove(false);
  RunFolder folder;
  folder.path = made.path();
  folder.lock = std::make_unique<QLockFile>(folder.path + QLatin1Char('/') + kLockName);
  // With zero, age alone does not make a lock stale, so a program that runs for days keeps its
  // folder. A lock whose process has ended can still be taken over.
  folder.lock->setStaleLockTime(0);
  if (!folder.lock->tryLock(0)) {
    removeTree(folder.path, nullptr);
    throw PreviewFileError(QStringLiteral("verrou impossible"));
  }
  // Registered once; while there is no application object the flag stays false, and the next new
  // run folder tries again.
  if (!folders.cleanupRegistered && QCoreApplication::instance()) {
    qAddPostRoutine(removePreviewFolders);
    folders.cleanupRegistered = true;
  }
  // Map entries stay in place when others are added, so the returned reference remains good until
  // the table is cleared.
  return folders.byParent.emplace(key, std::move(folder)).first->second;
}

}  // namespace

PreviewFileError::PreviewFileError(const QString& reason) : std::runtime_error(reason.toStdString()) {}

QString previewFileName(const QString& name) {
  QString safe = name;
  // Works on single UTF-16 units: "a b/é" becomes "a-b--.html", and an emoji stored as two units
  // becomes two dashes.
  for (QChar& c : safe) {
    const char16_t u = c.unicode();
    const bool kept = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' ||
                      u == '_' || u == '-';
    if (!kept) c = u'-';
  }
  return (safe.isEmpty() ? QStringLiteral("creation") : safe) + QStringLiteral(".html");
}

QString writeCreationPreview(const QString& folder, const QString& document, const QString& name) {
  QString entry;
  {
    RunFolders& folders = runFolders();
    // Held for the choice of folder and number only, so a slow write does not hold up other
    // threads.
    const QMutexLocker locker(&folders.mutex);
    RunFolder& run = runFolderIn(folders, folder);
    const QDir runDir(run.path);
    // The number advances on each try, so a name already taken is skipped and not tried again.
    do {
      entry = run.path + QLatin1Char('/') + QString::number(run.nextEntry++);
    } while (QFileInfo::exists(entry));
    if (!runDir.mkdir(entry, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
      throw PreviewFileError(QStringLiteral("dossier non créé : ") + entry);
  }
  // A folder of its own, just made in an owner-only folder: nothing there can
  // be a link, so the temporary file and the rename stay inside.
  const QString path = entry + QLatin1Char('/') + previewFileName(name);
  QSaveFile file(path);
  // If the temporary file cannot be made, opening fails rather than writing straight into the
  // target, where a half-written page could be seen.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) throw PreviewFileError(file.errorString());
  const QByteArray bytes = document.toUtf8();
  // A short write counts as a failure too; without a successful commit the target file does not
  // appear.
  if (file.write(bytes) != bytes.size() || !file.commit()) throw PreviewFileError(file.errorString());
  return QDir::toNativeSeparators(path);
}

std::optional<QUrl> creationPreviewFile(const QString& document) {
  try {
    return QUrl::fromLocalFile(writeCreationPreview(QDir::tempPath(), document, QStringLiteral("tavro-creation")));
  } catch (const std::exception& error) {
    qCDebug(lcBrowser).noquote() << QStringLiteral("Aperçu dans un fichier impossible : ") +
                                        QString::fromStdString(error.what());
    return std::nullopt;
  }
}

QCoro::Task<bool> openCreationInBrowser(QString document, QString name) {
  QUrl file;
  try {
    file = QUrl::fromLocalFile(writeCreationPreview(QDir::tempPath(), document, name));
  } catch (const std::exception& error) {
    qCDebug(lcBrowser).noquote() << QStringLiteral("Aperçu dans le navigateur impossible : ") +
                                        QString::fromStdString(error.what());
    co_return false;
  }
  QCoro::Task<bool> opening = urlOpener(file);
  const bool opened = co_await std::move(opening);
  if (!opened) qCDebug(lcBrowser) << "Aperçu dans le navigateur impossible : refusé";
  co_return opened;
}

int sweepStalePreviewFolders(const QString& folder) {
  int removed = 0;
  const QFileInfoList entries =
      QDir(folder).entryInfoList({kFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QFileInfo& entry : entries) {
    // Links are skipped before the lock is tried, since trying it could create a lock file inside
    // the link's target.
    if (entry.isSymLink() || !ownedByThisUser(entry)) continue;
    // A running program holds its folder's lock; a lock whose program ended
    // is taken over, and a folder without one is left from an older run.
    QLockFile lock(entry.absoluteFilePath() + QLatin1Char('/') + kLockName);
    lock.setStaleLockTime(0);
    // Fails for folders held by a live process, this run's own included, so they stay.
    if (!lock.tryLock(0)) continue;
    // Released before the deletion, because Windows does not delete a lock file that is still held
    // open.
    lock.unlock();
    QString error;
    if (removeTree(entry.absoluteFilePath(), &error))
      ++removed;
    else
      qCDebug(lcBrowser).noquote() << QStringLiteral("Aperçu précédent non effacé : ") + error;
  }
  return removed;
}

void removePreviewFolders() {
  RunFolders& folders = runFolders();
  const QMutexLocker locker(&folders.mutex);
  // A folder that cannot be deleted is logged and the loop goes on to the next.
  for (auto& [parent, run] : folders.byParent) {
    run.lock->unlock();
    QString error;
    if (!removeTree(run.path, &error))
      qCDebug(lcBrowser).noquote() << QStringLiteral("Aperçu précédent non effacé : ") + error;
  }
  // With the table and the flag reset, a later write makes a new run folder and registers the
  // clean-up again.
  folders.byParent.clear();
  folders.cleanupRegistered = false;
}

}  // namespace tavro
