/*
 * Serves file operations on one folder through POSIX descriptors, with a shared walk, resolve, in
 * front of them. The walk starts at realRoot_ and hands back an open parent directory, the entry's
 * name in it, its stat data and its real components. Operations that touch contents then test
 * those real components against the sandbox rules and act relative to the open parent, so no path
 * string is looked up a second time. Reading operations follow links, while write and remove walk
 * with links refused. An absent entry comes back from resolve as nothing, which each caller turns
 * into its own answer; other failures throw WorkspaceException with the path as asked.
 */
#include "workspace/workspace_fs_io.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <vector>

#include "workspace/workspace_fs_io_p.h"
#include "workspace/workspace_sandbox.h"

namespace tavro {

using namespace fs_io;

namespace {

// One budget for a whole walk, shared by links followed and by ".." steps above the root. Going
// over it gives the same result as a missing entry, and it keeps a cycle of links from walking
// forever.
constexpr int kMaxLinks = 40;

std::optional<QString> realPathOf(const QString& path) {
  char* real = ::realpath(encoded(path).constData(), nullptr);
  if (!real) return std::nullopt;
  QString text = QFile::decodeName(real);
  std::free(real);
  return QDir::cleanPath(text);
}

// readlinkat cuts a long target silently and adds no terminator, so only a result shorter than the
// buffer is known to be whole. A target of exactly 256 bytes fills the first buffer and is read
// again with 512.
std::optional<QString> linkTarget(int directory, const QByteArray& name) {
  QByteArray buffer(256, Qt::Uninitialized);
  while (true) {
    const ssize_t n = ::readlinkat(directory, name.constData(), buffer.data(), size_t(buffer.size()));
    if (n < 0) return std::nullopt;
    if (n < buffer.size()) return QFile::decodeName(buffer.first(n));
    buffer.resize(buffer.size() * 2);
  }
}

// write may accept fewer bytes than offered, so the rest is offered again from where it stopped.
// An interrupted call has written nothing and is simply repeated.
void writeAll(int fd, const QByteArray& bytes, const QString& display) {
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, size_t(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno, display);
    }
    data += n;
    left -= n;
  }
}

// For "notes.txt" this gives ".notes.txt.tavro-<microseconds>-<random>.tmp". Time and random
// number make a clash unlikely but do not rule it out; the exclusive create in write catches one.
QString temporaryName(const QString& name) {
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  return QLatin1Char('.') + name + QStringLiteral(".tavro-") + QString::number(micros) + QLatin1Char('-') +
         QString::number(QRandomGenerator::global()->bounded(1 << 30)) + QStringLiteral(".tmp");
}

}  // namespace

// The rules see the real path, while the error carries the path that was asked for.
void IoWorkspaceFs::Resolved::check(const QString& display) const {
  if (const std::optional<WorkspaceErrorKind> kind = workspaceAccessRefusal(real, !isDirectory())) {
    refuse(*kind, display);
  }
}

namespace fs_io {

// The size is only a hint. With size 10 and no limit the buffer has 11 bytes: the first read can
// fill 10 and the next finds the end in the spare one. With limit 4 the buffer has 4 bytes and
// reading stops once they are filled; with limit 0 nothing is read.
QByteArray readOpenFile(int fd, qint64 size, qint64 limit, const QString& display) {
  // Straight into the result; one byte beyond the size seen, so the end is
  // found without growing.
  QByteArray bytes(qsizetype(std::min(limit, std::max<qint64>(size, 0) + 1)), Qt::Uninitialized);
  qsizetype filled = 0;
  while (filled < limit) {
    // Reached when the file holds more than its reported size. Since filled is below limit here,
    // the buffer gains at least one byte; a read into zero bytes would return 0 and pass for the
    // end of the file.
    if (filled == bytes.size()) bytes.resize(qsizetype(std::min<qint64>(limit, std::max<qint64>(2 * filled, 65536))));
    const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno, display);
    }
    if (n == 0) break;
    filled += n;
  }
  bytes.truncate(filled);
  return bytes;
}

}  // namespace fs_io

IoWorkspaceFs::IoWorkspaceFs(QString root, QString realRoot) : root_(std::move(root)), realRoot_(std::move(realRoot)) {}

// A path that exists but is no directory also counts as notFound. stat follows links, so the
// folder may be opened through one: root_ then keeps the link's name and realRoot_ holds where it
// led at that moment.
std::shared_ptr<IoWorkspaceFs> IoWorkspaceFs::open(const QString& path) {
  const QByteArray name = encoded(path);
  struct stat st {};
  if (::stat(name.constData(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) refuse(WorkspaceErrorKind::notFound, path);
    fail(errno, path);
  }
  if (!S_ISDIR(st.st_mode)) refuse(WorkspaceErrorKind::notFound, path);
  char* real = ::realpath(name.constData(), nullptr);
  if (!real) fail(errno, path);
  const QString realRoot = QDir::cleanPath(QFile::decodeName(real));
  std::free(real);
  const QString root = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  return std::shared_ptr<IoWorkspaceFs>(new IoWorkspaceFs(root, realRoot));
}

// For the root "/" the split leaves no parts, so the whole path serves as the name.
QString IoWorkspaceFs::name() const {
  const QStringList parts = root_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  return parts.isEmpty() ? root_ : parts.last();
}

// Keeps a stack of open directories and a list of components still to visit. A plain directory is
// pushed, ".." pops, and a link's target is put in front of what is pending, so links inside links
// need no recursion. With pending "a", "b" and a link a to "x/y", the walk goes on with "x", "y",
// "b". Returns nothing for a missing entry, a file used as a directory or too many links; throws
// for an exit from the root or a system error.
std::optional<IoWorkspaceFs::Resolved> IoWorkspaceFs::resolve(const WorkspacePath& path, Links links) const {
  const QString display = joinWorkspacePath(path);
  // The open directories of the walk, the root first, and their names: each
  // one's components below the real root are the walk's own, so containment
  // holds by construction and the real path is known.
  std::vector<Fd> directories;
  // Holds one component fewer than directories, because the root has none. enter, the ".." step
  // and restartAtRoot change both together; out of step, the rules would be tested on the wrong
  // path.
  QStringList real;
  const auto restartAtRoot = [&]() -> bool {
    directories.clear();
    real.clear();
    Fd root(::open(encoded(realRoot_).constData(), kWalkFlags));
    if (root.get() < 0) {
      if (errno == ENOENT) return false;
      fail(errno, display);
    }
    directories.push_back(std::move(root));
    return true;
  };
  const auto enter = [&](Fd next, const QString& component) {
    directories.push_back(std::move(next));
    real.append(component);
  };
  if (!restartAtRoot()) return std::nullopt;

  QStringList pending = path;
  int linkCount = 0;
  // A path that leaves the root by ".." or by an absolute link target may
  // still come back into it: the system resolves the whole rest of the path,
  // and the walk starts again from the root with the real components (or
  // refuses them when they lie outside).
  const auto resolveOutside = [&](const QString& absolute) -> bool {
    const QString rest = pending.join(QLatin1Char('/'));
    pending.clear();
    // The system needs the entire rest to exist, so a missing tail ends as nothing. With the root
    // /srv/w, a link to "/srv" and "w/a.txt" still pending, this resolves /srv/w/a.txt and the
    // walk restarts with just "a.txt".
    const std::optional<QString> resolved = realPathOf(rest.isEmpty() ? absolute : absolute + QLatin1Char('/') + rest);
    if (!resolved) return false;
    const std::optional<QStringList> below = componentsBelow(*resolved, realRoot_, kRules);
    if (!below) refuse(WorkspaceErrorKind::outside, display);
    pending = *below;
    return restartAtRoot();
  };

  while (!pending.isEmpty()) {
    const QString component = pending.takeFirst();
    if (component.isEmpty() || component == u".") continue;
    if (component == u"..") {
      // The stack holds real directories, so ".." after a link means the parent of the link's
      // target, as it does for the system. The root's own descriptor is never popped here.
      if (directories.size() > 1) {
        directories.pop_back();
        real.removeLast();
        continue;
      }
      if (++linkCount > kMaxLinks) return std::nullopt;
      if (!resolveOutside(realRoot_ + QStringLiteral("/.."))) return std::nullopt;
      continue;
    }
    const QByteArray name = encoded(component);
    const int directory = directories.back().get();
    if (!pending.isEmpty()) {
      // The common case: a directory on the way.
      Fd next(::openat(directory, name.constData(), kWalkFlags));
      if (next.get() >= 0) {
        enter(std::move(next), component);
        continue;
      }
      if (errno == ENOENT) return std::nullopt;
      // A link refused by O_NOFOLLOW or a file on the way shows up as one of these two codes; the
      // stat below tells them apart.
      if (errno != ENOTDIR && errno != ELOOP) fail(errno, display);
    }
    struct stat st {};
    if (::fstatat(directory, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return std::nullopt;
      fail(errno, display);
    }
    if (S_ISLNK(st.st_mode)) {
      // Applies to every link met, even one whose target lies inside the folder.
      if (links == Links::refuse) refuse(WorkspaceErrorKind::outside, display);
      if (++linkCount > kMaxLinks) return std::nullopt;  // a loop of links leads nowhere
      const std::optional<QString> target = linkTarget(directory, name);
      if (!target) return std::nullopt;
      if (target->startsWith(QLatin1Char('/'))) {
        // A target already below the real root is walked by its components from a fresh start, so
        // further links in it meet the same checks. For the root /srv/w, "/srv/w/docs" with "a"
        // pending becomes "docs", "a".
        if (const std::optional<QStringList> below = componentsBelow(*target, realRoot_, kRules)) {
          pending = *below + pending;
          if (!restartAtRoot()) return std::nullopt;
        } else {
          if (!resolveOutside(*target)) return std::nullopt;
        }
        continue;
      }
      // A relative target counts from the directory holding the link, which is still on top of the
      // stack, so no restart is needed.
      pending = target->split(QLatin1Char('/'), Qt::SkipEmptyParts) + pending;
      continue;
    }
    if (!pending.isEmpty()) {
      if (!S_ISDIR(st.st_mode)) return std::nullopt;  // a file on the way: nothing there
      // The first open failed although the entry is now a directory, so it changed in between.
      // This open still refuses links, so another swap fails here.
      Fd next(::openat(directory, name.constData(), kWalkFlags));
      if (next.get() < 0) fail(errno, display);
      enter(std::move(next), component);
      continue;
    }
    // The last entry is described but not opened. The caller gets its parent's descriptor and
    // opens the name with the flags it needs; the other directories of the walk close on return.
    return Resolved{std::move(directories.back()), name, st, real + QStringList{component}};
  }
  // The walk ended on a directory it opened (the root, or a link to a directory).
  Resolved here{std::move(directories.back()), QByteArrayLiteral("."), {}, real};
  // With "." as its name the directory stands as its own parent, so callers can use the same
  // openat call as for a named entry.
  if (::fstat(here.parent.get(), &here.st) != 0) fail(errno, display);
  return here;
}

bool IoWorkspaceFs::checkAccess() const {
  // The folder must still be where it was opened, and listable.
  if (realPathOf(root_) != realRoot_) return false;
  Fd fd(::open(encoded(realRoot_).constData(), kListFlags));
  if (fd.get() < 0) return false;
  DirHandle dir(::fdopendir(fd.get()));
  if (!dir) return false;
  // fdopendir takes over the descriptor only on success. Releasing it earlier would leak it on
  // failure, and not releasing it would close it twice.
  fd.release();
  // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
  // them apart.
  errno = 0;
  ::readdir(dir.get());
  return errno == 0;
}

std::optional<WorkspaceEntry> IoWorkspaceFs::stat(const WorkspacePath& path) const {
  const std::optional<Resolved> resolved = resolve(path);
  if (!resolved) return std::nullopt;
  resolved->check(joinWorkspacePath(path));
  // The name is the one asked by, so a link "docs" leading to "x/y" is reported as "docs".
  const QString entryName = path.isEmpty() ? name() : path.last();
  if (S_ISDIR(resolved->st.st_mode)) return WorkspaceEntry{entryName, true, 0};
  return WorkspaceEntry{entryName, false, qint64(resolved->st.st_size)};
}

QList<WorkspaceEntry> IoWorkspaceFs::list(const WorkspacePath& path) const {
  const QString display = joinWorkspacePath(path);
  const std::optional<Resolved> resolved = resolve(path);
  if (!resolved) refuse(WorkspaceErrorKind::notFound, display);
  resolved->check(display);
  if (!S_ISDIR(resolved->st.st_mode)) refuse(WorkspaceErrorKind::notDirectory, display);

  // The walk's descriptors may be O_PATH ones, which cannot be listed, so the directory is opened
  // again for reading.
  Fd fd(::openat(resolved->parent.get(), resolved->name.constData(), kListFlags));
  if (fd.get() < 0) fail(errno, display);
  DirHandle dir(::fdopendir(fd.get()));
  if (!dir) fail(errno, display);
  fd.release();

  QList<WorkspaceEntry> entries;
  while (true) {
    errno = 0;
    const dirent* item = ::readdir(dir.get());
    if (!item) {
      if (errno != 0) fail(errno, display);
      break;
    }
    const char* raw = item->d_name;
    if (qstrcmp(raw, ".") == 0 || qstrcmp(raw, "..") == 0) continue;
    struct stat st {};
    // An entry that disappears after readdir named it is left out instead of failing the whole
    // listing.
    if (::fstatat(::dirfd(dir.get()), raw, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const QString entryName = QFile::decodeName(raw);
    if (S_ISLNK(st.st_mode)) {
      // Listed as what it leads to, and only when that lies inside and the
      // rules let it be seen.
      std::optional<Resolved> target;
      try {
        // Starts from the directory's real components, so the link is looked up where it lies. A
        // link that leads outside or cannot be resolved costs only its own entry.
        target = resolve(resolved->real + QStringList{entryName});
      } catch (const WorkspaceException&) {
        continue;
      }
      if (!target || workspaceAccessRefusal(target->real, !target->isDirectory())) continue;
      entries.append({entryName, target->isDirectory(), S_ISREG(target->st.st_mode) ? qint64(target->st.st_size) : 0});
    } else if (S_ISDIR(st.st_mode)) {
      // The name alone is enough here: the directory's own real path has passed check above.
      if (isIgnoredDirectory(entryName)) continue;
      entries.append({entryName, true, 0});
    } else {
      if (isProtectedFile(entryName)) continue;
      entries.append({entryName, false, qint64(st.st_size)});
    }
  }
  return entries;
}

QByteArray IoWorkspaceFs::read(const WorkspacePath& path, std::optional<qint64> maxBytes) const {
  const QString display = joinWorkspacePath(path);
  const std::optional<Resolved> resolved = resolve(path);
  if (!resolved) refuse(WorkspaceErrorKind::notFound, display);
  resolved->check(display);
  if (!S_ISREG(resolved->st.st_mode)) refuse(WorkspaceErrorKind::notFile, display);

  Fd file(::openat(resolved->parent.get(), resolved->name.constData(), kReadFlags));
  if (file.get() < 0) fail(errno, display);
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) fail(errno, display);
  // The type is tested again on the open descriptor, because the entry may have been replaced
  // since the walk; what is tested here is what gets read.
  if (!S_ISREG(st.st_mode)) refuse(WorkspaceErrorKind::notFile, display);
  // A negative limit counts as 0 and yields an empty result.
  const qint64 limit = maxBytes ? std::max<qint64>(0, *maxBytes) : std::numeric_limits<qint64>::max();
  return readOpenFile(file.get(), qint64(st.st_size), limit, display);
}

// The bytes go to a temporary file beside the target, which then takes the target's name in one
// step. Someone opening the target meanwhile gets the old contents or the complete new ones, and a
// failure before the rename leaves the old file as it was.
void IoWorkspaceFs::write(const WorkspacePath& path, const QByteArray& bytes) const {
  if (path.isEmpty()) refuse(WorkspaceErrorKind::notFile, QStringLiteral("."));
  const QString display = joinWorkspacePath(path);
  const WorkspacePath parentPath = path.first(path.size() - 1);

  // The nearest existing ancestor must be a directory inside the folder.
  std::optional<Resolved> existing;
  qsizetype existingLength = 0;
  // Tries the longest parent first. For "a/b/c.txt" with only "a" present, "a/b" gives nothing and
  // "a" matches, so existingLength is 1 and "b" remains to be created. Length 0 is the root
  // itself.
  for (qsizetype length = parentPath.size(); length >= 0; --length) {
    const WorkspacePath prefix = parentPath.first(length);
    existing = resolve(prefix, Links::refuse);
    if (!existing) continue;
    if (!S_ISDIR(existing->st.st_mode)) refuse(WorkspaceErrorKind::notDirectory, joinWorkspacePath(prefix));
    existingLength = length;
    break;
  }
  if (!existing) refuse(WorkspaceErrorKind::notFound, display);  // the folder itself is gone
  // The file that would be written, by its real path.
  const WorkspacePath real = existing->real + path.mid(existingLength);
  // Tested before the first mkdirat, so a refused write leaves no new directories behind.
  if (const std::optional<WorkspaceErrorKind> kind = workspaceAccessRefusal(real, true)) refuse(*kind, display);

  Fd parent(::openat(existing->parent.get(), existing->name.constData(), kWalkFlags));
  if (parent.get() < 0) fail(errno, display);
  for (qsizetype i = existingLength; i < parentPath.size(); ++i) {
    const QByteArray component = encoded(parentPath[i]);
    // EEXIST is accepted because someone else may have created the directory meanwhile. The open
    // that follows settles whether it really is a directory and not a link.
    if (::mkdirat(parent.get(), component.constData(), 0777) != 0 && errno != EEXIST) fail(errno, display);
    Fd next(::openat(parent.get(), component.constData(), kWalkFlags));
    if (next.get() < 0) fail(errno, display);
    parent = std::move(next);
  }

  const QByteArray target = encoded(path.last());
  struct stat st {};
  bool replacesFile = false;
  if (::fstatat(parent.get(), target.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(st.st_mode)) refuse(WorkspaceErrorKind::outside, display);
    if (S_ISDIR(st.st_mode)) refuse(WorkspaceErrorKind::notFile, display);
    replacesFile = S_ISREG(st.st_mode);
  } else if (errno != ENOENT) {
    fail(errno, display);
  }

  const QByteArray temporary = encoded(temporaryName(path.last()));
  // O_EXCL makes a name clash fail instead of overwriting another file.
  Fd file(::openat(parent.get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (file.get() < 0) fail(errno, display);
  try {
    // The replacement keeps the permissions of the file it replaces.
    if (replacesFile && ::fchmod(file.get(), st.st_mode & 07777) != 0) fail(errno, display);
    writeAll(file.get(), bytes, display);
    // The contents must reach the disk before the rename; otherwise a crash could leave the
    // target's name on an incomplete file.
    if (::fsync(file.get()) != 0) fail(errno, display);
    // close can report a late write error, so its result counts. Releasing first keeps Fd from
    // closing the same number again.
    if (::close(file.release()) != 0) fail(errno, display);
    if (::renameat(parent.get(), temporary.constData(), parent.get(), target.constData()) != 0) fail(errno, display);
  } catch (...) {
    // Does nothing when the descriptor was already released for the explicit close.
    file.reset();
    ::unlinkat(parent.get(), temporary.constData(), 0);
    throw;
  }
  // Makes the rename itself durable; a failure here loses nothing already renamed.
  Fd directory(::openat(parent.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A separate readable descriptor is used because parent may be an O_PATH one, on which fsync
  // fails.
  if (directory.get() >= 0) ::fsync(directory.get());
}

void IoWorkspaceFs::remove(const WorkspacePath& path) const {
  if (path.isEmpty()) refuse(WorkspaceErrorKind::notFile, QStringLiteral("."));
  const QString display = joinWorkspacePath(path);
  const std::optional<Resolved> folder = resolve(path.first(path.size() - 1), Links::refuse);
  // Without a parent directory the file cannot exist, which counts as already removed.
  if (!folder || !S_ISDIR(folder->st.st_mode)) return;
  const WorkspacePath real = folder->real + QStringList{path.last()};
  if (const std::optional<WorkspaceErrorKind> kind = workspaceAccessRefusal(real, true)) refuse(*kind, display);
  Fd parent(::openat(folder->parent.get(), folder->name.constData(), kWalkFlags));
  if (parent.get() < 0) fail(errno, display);
  const QByteArray target = encoded(path.last());
  struct stat st {};
  if (::fstatat(parent.get(), target.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return;
    fail(errno, display);
  }
  if (S_ISLNK(st.st_mode)) refuse(WorkspaceErrorKind::outside, display);
  if (!S_ISREG(st.st_mode)) refuse(WorkspaceErrorKind::notFile, display);
  if (::unlinkat(parent.get(), target.constData(), 0) != 0) {
    // Someone else removed the file after the stat above; the wanted state is reached all the
    // same.
    if (errno == ENOENT) return;
    fail(errno, display);
  }
}

// Joins device and inode, as in "2049:131", since inode numbers are unique only within one device.
// A missing entry or one that is no directory gives an empty text, which therefore identifies
// nothing.
QString IoWorkspaceFs::directoryIdentity(const WorkspacePath& path) const {
  const std::optional<Resolved> resolved = resolve(path);
  if (!resolved || !S_ISDIR(resolved->st.st_mode)) return QString();
  return QString::number(quint64(resolved->st.st_dev)) + QLatin1Char(':') +
         QString::number(quint64(resolved->st.st_ino));
}

}  // namespace tavro
