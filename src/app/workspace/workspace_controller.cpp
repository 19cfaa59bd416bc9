/*
 * Links conversation keys to local folders, keeps the chosen paths in the preferences as one JSON
 * object, and applies or undoes file changes through a folder's file access. Folders enter the
 * table by restore or pick, follow the draft through move and leave by close or forgetAll. File
 * work runs in lambdas handed to offThread; they hold copies and never touch the controller's
 * tables. The controller can be destroyed during a wait, so code that needs its members after a
 * co_await first checks a QPointer. An undo depends on the backup that an earlier apply stored
 * under the same change key.
 */
#include "workspace/workspace_controller.h"

#include <QCryptographicHash>
#include <QPointer>

#include "util/preferences.h"
#include "util/off_thread.h"
#include "workspace/workspace_picker.h"
#include "workspace/workspace_sandbox.h"

namespace tavro {

// The leading "__" is what makes isPersistent keep the draft's folder out of the preferences.
const QString WorkspaceController::draftKey = QStringLiteral("__brouillon__");
const QString WorkspaceController::preferenceKey = QStringLiteral("tavro.workspace.paths");

namespace {

// Keys beginning with "__" (the draft) are never written to the preferences.
bool isPersistent(const QString& key) { return !key.startsWith(QStringLiteral("__")); }

// Accepts both separators on any platform: "C:\work\app" and "/work/app" both give "app". After a
// trailing separator the last section is empty, so "/work/app/" comes back whole instead of as an
// empty name.
QString baseName(const QString& path) {
  QString text = path;
  text.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString last = text.section(QLatin1Char('/'), -1);
  return last.isEmpty() ? path : last;
}

// The first count UTF-16 units, one fewer when that would split a surrogate pair.
QString leftWhole(const QString& text, qsizetype count) {
  // The last unit kept is at count - 1. With count 100, a high surrogate at index 99 would lose
  // its partner at index 100, so 99 units are kept.
  if (text.size() <= count) return text;
  return text.left(text[count - 1].isHighSurrogate() ? count - 1 : count);
}

QByteArray digestOf(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// A path that normalizes to no segments is the linked folder itself, which can be neither written
// nor removed as a file.
WorkspacePath checkedFilePath(const QString& path, PathRules rules) {
  const WorkspacePath segments = normalizeWorkspacePath(path, rules);
  if (segments.isEmpty()) throw WorkspaceException(WorkspaceErrorKind::notFile, path);
  checkWorkspaceAccess(segments, true);
  return segments;
}

}  // namespace

WorkspaceController::WorkspaceController(Preferences& preferences, QObject* parent)
    : QObject(parent), preferences_(preferences) {}

std::optional<WorkspaceFolder> WorkspaceController::folderFor(const QString& key) const {
  const auto it = folders_.constFind(key);
  if (it == folders_.constEnd()) return std::nullopt;
  return *it;
}

// accessLost is an entry whose fs is null, as restore inserts when reopening fails.
WorkspaceController::FolderStatus WorkspaceController::folderStatus(const QString& key) const {
  const auto it = folders_.constFind(key);
  if (it == folders_.constEnd()) return FolderStatus::none;
  return it->hasAccess() ? FolderStatus::linked : FolderStatus::accessLost;
}

// A preference that is absent, does not parse or is not an object counts as empty. Members of
// other types are turned into text, so callers find a string under each key.
Json WorkspaceController::remembered() const {
  Json paths = Json::object();
  const std::optional<QString> text = preferences_.getString(preferenceKey);
  if (!text) return paths;
  const std::optional<Json> parsed = parseJson(toStd(*text));
  if (!parsed || !parsed->is_object()) return paths;
  for (const auto& member : parsed->items()) {
    paths[member.key()] = member.value().is_string() ? member.value() : Json(toStd(textForm(member.value())));
  }
  return paths;
}

// Rereads the stored object and changes one member, so the paths of other conversations survive
// the write. Without a path the member is erased, and nothing is written when it was not there.
void WorkspaceController::remember(const QString& key, const std::optional<QString>& path) {
  Json paths = remembered();
  const std::string member = toStd(key);
  if (path) {
    paths[member] = toStd(*path);
  } else {
    if (!paths.contains(member)) return;
    paths.erase(member);
  }
  preferences_.setString(preferenceKey, fromStd(paths.dump()));
}

void WorkspaceController::notify() {
  if (!disposed_) emit changed();
}

QCoro::Task<void> WorkspaceController::restore(QString key) {
  if (folders_.contains(key) || restoredKeys_.contains(key)) co_return;
  // Recorded before the wait, so a second call made while the folder is reopening returns at once
  // and a failed attempt is not repeated.
  restoredKeys_.insert(key);
  const Json paths = remembered();
  const Json& value = field(paths, toStd(key));
  if (value.is_null()) co_return;
  const QString path = asString(value);

  QPointer<WorkspaceController> self(this);
  WorkspaceFsPtr fs;
  try {
    QCoro::Task<WorkspaceFsPtr> reopening = workspaceFolderRestorer()(path);
    fs = co_await std::move(reopening);
  } catch (...) {
    fs = nullptr;  // any failure leaves the folder linked without access
  }
  // A pick during the wait wins.
  if (!self || disposed_ || folders_.contains(key)) co_return;
  // Without access the name is derived from the remembered path. The entry keeps that path, so a
  // later pick can start from it.
  folders_.insert(key, WorkspaceFolder{fs ? fs->name() : baseName(path), fs, path});
  notify();
}

// The picker starts at the linked folder, or at the remembered path when nothing is linked. An
// exception from the picker reaches the caller with the tables unchanged.
QCoro::Task<std::optional<WorkspaceFolder>> WorkspaceController::pick(QString key) {
  std::optional<QString> start;
  const Json paths = remembered();
  if (const auto linked = folders_.constFind(key); linked != folders_.constEnd()) {
    start = linked->path;
  } else if (const Json& value = field(paths, toStd(key)); !value.is_null()) {
    start = asString(value);
  }
  QPointer<WorkspaceController> self(this);
  QCoro::Task<WorkspaceFsPtr> picking = workspaceFolderPicker()(start);
  const WorkspaceFsPtr fs = co_await std::move(picking);
  if (!fs || !self || disposed_) co_return std::nullopt;

  const WorkspaceFolder folder{fs->name(), fs, fs->root()};
  // Replaces an earlier link of this key. Marking the key as restored also keeps a later restore
  // from reopening a folder after it has been closed.
  folders_.insert(key, folder);
  restoredKeys_.insert(key);
  if (isPersistent(key)) remember(key, folder.path);
  notify();
  co_return folder;
}

void WorkspaceController::move(const QString& newKey) {
  const auto draft = folders_.constFind(draftKey);
  if (draft == folders_.constEnd()) return;
  // A copy, because erase destroys the entry the iterator points to.
  const WorkspaceFolder folder = *draft;
  folders_.erase(draft);
  folders_.insert(newKey, folder);
  restoredKeys_.insert(newKey);
  if (isPersistent(newKey)) remember(newKey, folder.path);
}

// The stored path is erased even when no folder is linked, but the signal needs a removed link.
// Backups stay, each with its own file access.
void WorkspaceController::close(const QString& key) {
  const bool removed = folders_.remove(key) > 0;
  if (isPersistent(key)) remember(key, std::nullopt);
  if (removed) notify();
}

// Unlike close, this also drops the backups, so changes applied earlier can no longer be undone.
void WorkspaceController::forgetAll() {
  folders_.clear();
  backups_.clear();
  preferences_.remove(preferenceKey);
  notify();
}

QCoro::Task<std::optional<Json>> WorkspaceController::requestBody(QString key) {
  // folderFor returns a copy, so closing or replacing the link during the wait does not take the
  // file access away from the running description.
  const std::optional<WorkspaceFolder> folder = folderFor(key);
  if (!folder || !folder->fs) co_return std::nullopt;
  const WorkspaceTools tools(folder->fs);
  QCoro::Task<QString> describing = tools.filesHint();
  const QString hint = co_await std::move(describing);
  const QString name = leftWhole(folder->name.isEmpty() ? QStringLiteral("dossier") : folder->name, 100);
  Json body = {{"name", toStd(name)}};
  if (!hint.isEmpty()) body["files_hint"] = toStd(hint);
  co_return body;
}

QCoro::Task<WorkspaceToolResult> WorkspaceController::runTool(QString key, QString name, Json input) {
  const std::optional<WorkspaceFolder> folder = folderFor(key);
  if (!folder || !folder->fs) {
    // The missing folder is reported as a result, not thrown, so the caller handles it like
    // another tool error.
    co_return WorkspaceToolResult{.error = WorkspaceException(WorkspaceErrorKind::unavailable, {}).toolMessage()};
  }
  const WorkspaceTools tools(folder->fs);
  QCoro::Task<WorkspaceToolResult> running = tools.run(std::move(name), std::move(input));
  co_return co_await std::move(running);
}

QCoro::Task<void> WorkspaceController::apply(WorkspaceFsPtr fs, WorkspaceChange change, QString changeKey) {
  // Two applies of one change at once would leave the first one's result as
  // the second one's backup.
  if (busy_.contains(changeKey)) throw WorkspaceException(WorkspaceErrorKind::busy, change.path());
  busy_.insert(changeKey);

  // What the file work hands back to the coroutine. An empty before is ambiguous alone: with
  // backedUp true the file did not exist, with backedUp false it was too large to keep.
  struct Applied {
    WorkspacePath segments;
    bool backedUp = false;
    std::optional<QByteArray> before;
    std::optional<QByteArray> digest;
  };
  auto work = [fs, change]() -> Applied {
    Applied applied;
    applied.segments = checkedFilePath(change.path(), fs->pathRules());
    const std::optional<WorkspaceEntry> entry = fs->stat(applied.segments);
    if (entry && entry->isDirectory) throw WorkspaceException(WorkspaceErrorKind::notFile, change.path());
    // The backup is taken before the file is touched; large files get none.
    if (!entry) {
      // Nothing to save, yet the change can be undone, by removing the created file.
      applied.backedUp = true;
    } else if (entry->size <= backupLimit) {
      // The limit is inclusive: a file of exactly 8388608 bytes is kept, one byte more is not.
      applied.backedUp = true;
      applied.before = fs->read(applied.segments);
    }
    if (change.action() == WorkspaceChangeAction::delete_) {
      fs->remove(applied.segments);
    } else {
      const QByteArray bytes = change.content().toUtf8();
      fs->write(applied.segments, bytes);
      // Undo compares the file with this digest, so the written bytes need not stay in memory. A
      // deletion leaves it empty, which undo reads as "the file must be absent".
      applied.digest = digestOf(bytes);
    }
    return applied;
  };

  QPointer<WorkspaceController> self(this);
  std::optional<Applied> applied;
  // The exception is held until the busy key has been removed. Were it to escape earlier, the
  // change would stay busy and could be neither retried nor undone.
  std::exception_ptr failure;
  try {
    QCoro::Task<Applied> applying = offThread(std::move(work));
    applied = co_await std::move(applying);
  } catch (...) {
    failure = std::current_exception();
  }
  if (self) busy_.remove(changeKey);
  if (failure) std::rethrow_exception(failure);
  if (!self) co_return;
  if (applied->backedUp) {
    // Reached only after the work succeeded, so a failed apply leaves an earlier backup of this
    // key in place.
    backups_.insert(changeKey, Backup{fs, applied->segments, applied->before, applied->digest});
  } else {
    backups_.remove(changeKey);  // it would no longer describe the file
  }
}

QCoro::Task<bool> WorkspaceController::undo(QString changeKey) {
  const auto found = backups_.constFind(changeKey);
  if (found == backups_.constEnd()) co_return false;
  // A copy, since forgetAll may empty the table during the wait.
  const Backup backup = *found;
  const QString display = joinWorkspacePath(backup.segments);
  if (busy_.contains(changeKey)) throw WorkspaceException(WorkspaceErrorKind::busy, display);
  busy_.insert(changeKey);

  auto work = [backup, display] {
    // Only a file that still holds exactly what was applied is restored; an
    // edit made since is kept.
    const std::optional<WorkspaceEntry> entry = backup.fs->stat(backup.segments);
    // After a write, the path must hold a file with the same digest; after a deletion, nothing may
    // be there.
    const bool unchanged = backup.appliedDigest
                               ? entry && !entry->isDirectory &&
                                     digestOf(backup.fs->read(backup.segments)) == *backup.appliedDigest
                               : !entry;
    if (!unchanged) throw WorkspaceException(WorkspaceErrorKind::changedSince, display);
    // No bytes means the change created the file. For a new notes.txt, the digest is set and bytes
    // is empty, so undo removes the file once the digest matches.
    if (backup.bytes) {
      backup.fs->write(backup.segments, *backup.bytes);
    } else {
      backup.fs->remove(backup.segments);
    }
  };

  QPointer<WorkspaceController> self(this);
  std::exception_ptr failure;
  try {
    QCoro::Task<void> undoing = offThread(std::move(work));
    co_await std::move(undoing);
  } catch (...) {
    failure = std::current_exception();
  }
  if (self) busy_.remove(changeKey);
  if (failure) std::rethrow_exception(failure);  // the backup stays for another try
  // A successful undo uses up the backup, so a second call returns false.
  if (self) backups_.remove(changeKey);
  co_return true;
}

// The ids "m1", "p2" and "c3" give "m1/p2/c3". Apply, undo, canUndo and isBusy must be given the
// same key to mean the same change.
QString WorkspaceController::changeKey(const QString& messageId, const QString& proposalId, const QString& changeId) {
  return messageId + QLatin1Char('/') + proposalId + QLatin1Char('/') + changeId;
}

QCoro::Task<std::optional<QString>> WorkspaceController::readCurrent(WorkspaceFsPtr fs, QString path) {
  auto work = [fs, path]() -> std::optional<QString> {
    const WorkspacePath segments = normalizeWorkspacePath(path, fs->pathRules());
    checkWorkspaceAccess(segments, true);
    const std::optional<WorkspaceEntry> entry = fs->stat(segments);
    if (!entry) return std::nullopt;
    if (entry->isDirectory) throw WorkspaceException(WorkspaceErrorKind::notFile, path);
    const QByteArray bytes = fs->read(segments);
    // Checked before decoding, because fromUtf8 replaces invalid sequences and the diff would show
    // text the file does not contain.
    if (looksBinary(bytes)) throw WorkspaceException(WorkspaceErrorKind::binary, path);
    return QString::fromUtf8(bytes);
  };
  QCoro::Task<std::optional<QString>> reading = offThread(std::move(work));
  co_return co_await std::move(reading);
}

// Sets a flag and nothing else: changed is no longer emitted, and a waiting restore or pick
// returns without linking. File work already started runs on.
void WorkspaceController::dispose() { disposed_ = true; }

}  // namespace tavro

#include "moc_workspace_controller.cpp"
