#include "workspace/workspace_fs_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace tavro {

namespace {

constexpr OsErrorTable kErrors = OsErrorTable::posix;
constexpr PathRules kRules = PathRules::posix;

#ifdef O_PATH
// Enough to walk through a directory that grants search but not read access.
constexpr int kWalkFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
constexpr int kWalkFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif
constexpr int kListFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

[[noreturn]] void fail(int error, const QString& path) { throw WorkspaceException(mappedErrorKind(error, kErrors), path); }
[[noreturn]] void refuse(WorkspaceErrorKind kind, const QString& path) { throw WorkspaceException(kind, path); }

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

constexpr int kMaxLinks = 40;

std::optional<QString> realPathOf(const QString& path) {
  char* real = ::realpath(encoded(path).constData(), nullptr);
  if (!real) return std::nullopt;
  QString text = QFile::decodeName(real);
  std::free(real);
  return QDir::cleanPath(text);
}

std::optional<QString> linkTarget(int directory, const QByteArray& name) {
  QByteArray buffer(256, Qt::Uninitialized);
  while (true) {
    const ssize_t n = ::readlinkat(directory, name.constData(), buffer.data(), size_t(buffer.size()));
    if (n < 0) return std::nullopt;
    if (n < buffer.size()) return QFile::decodeName(buffer.first(n));
    buffer.resize(buffer.size() * 2);
  }
}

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

QString temporaryName(const QString& name) {
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  return QLatin1Char('.') + name + QStringLiteral(".tavro-") + QString::number(micros) + QLatin1Char('-') +
         QString::number(QRandomGenerator::global()->bounded(1 << 30)) + QStringLiteral(".tmp");
}

}  // namespace

struct IoWorkspaceFs::Resolved {
  Fd parent;         // the directory that holds the entry (the entry itself for "."), never reached through a link
  QByteArray name;   // the entry's name in it, "." for a directory reached by the walk
  struct stat st {}; // the entry itself; never a link
};

IoWorkspaceFs::IoWorkspaceFs(QString root, QString realRoot) : root_(std::move(root)), realRoot_(std::move(realRoot)) {}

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

QString IoWorkspaceFs::name() const {
  const QStringList parts = root_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  return parts.isEmpty() ? root_ : parts.last();
}

std::optional<IoWorkspaceFs::Resolved> IoWorkspaceFs::resolve(const WorkspacePath& path) const {
  const QString display = joinWorkspacePath(path);
  // The open directories of the walk, the root first; each one's components
  // below the real root are the walk's own, so containment holds by
  // construction.
  std::vector<Fd> directories;
  const auto restartAtRoot = [&]() -> bool {
    directories.clear();
    Fd root(::open(encoded(realRoot_).constData(), kWalkFlags));
    if (root.get() < 0) {
      if (errno == ENOENT) return false;
      fail(errno, display);
    }
    directories.push_back(std::move(root));
    return true;
  };
  if (!restartAtRoot()) return std::nullopt;

  QStringList pending = path;
  int links = 0;
  // A path that leaves the root by ".." or by an absolute link target may
  // still come back into it: the system resolves the whole rest of the path,
  // and the walk starts again from the root with the real components (or
  // refuses them when they lie outside).
  const auto resolveOutside = [&](const QString& absolute) -> bool {
    const QString rest = pending.join(QLatin1Char('/'));
    pending.clear();
    const std::optional<QString> real = realPathOf(rest.isEmpty() ? absolute : absolute + QLatin1Char('/') + rest);
    if (!real) return false;
    const std::optional<QStringList> below = componentsBelow(*real, realRoot_, kRules);
    if (!below) refuse(WorkspaceErrorKind::outside, display);
    pending = *below;
    return restartAtRoot();
  };

  while (!pending.isEmpty()) {
    const QString component = pending.takeFirst();
    if (component.isEmpty() || component == u".") continue;
    if (component == u"..") {
      if (directories.size() > 1) {
        directories.pop_back();
        continue;
      }
      if (++links > kMaxLinks) return std::nullopt;
      if (!resolveOutside(realRoot_ + QStringLiteral("/.."))) return std::nullopt;
      continue;
    }
    const QByteArray name = encoded(component);
    const int directory = directories.back().get();
    if (!pending.isEmpty()) {
      // The common case: a directory on the way.
      Fd next(::openat(directory, name.constData(), kWalkFlags));
      if (next.get() >= 0) {
        directories.push_back(std::move(next));
        continue;
      }
      if (errno == ENOENT) return std::nullopt;
      if (errno != ENOTDIR && errno != ELOOP) fail(errno, display);
    }
    struct stat st {};
    if (::fstatat(directory, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return std::nullopt;
      fail(errno, display);
    }
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) return std::nullopt;  // a loop of links leads nowhere
      const std::optional<QString> target = linkTarget(directory, name);
      if (!target) return std::nullopt;
      if (target->startsWith(QLatin1Char('/'))) {
        if (const std::optional<QStringList> below = componentsBelow(*target, realRoot_, kRules)) {
          pending = *below + pending;
          if (!restartAtRoot()) return std::nullopt;
        } else {
          if (!resolveOutside(*target)) return std::nullopt;
        }
        continue;
      }
      pending = target->split(QLatin1Char('/'), Qt::SkipEmptyParts) + pending;
      continue;
    }
    if (!pending.isEmpty()) {
      if (!S_ISDIR(st.st_mode)) return std::nullopt;  // a file on the way: nothing there
      Fd next(::openat(directory, name.constData(), kWalkFlags));
      if (next.get() < 0) fail(errno, display);
      directories.push_back(std::move(next));
      continue;
    }
    return Resolved{std::move(directories.back()), name, st};
  }
  // The walk ended on a directory it opened (the root, or a link to a directory).
  Resolved here{std::move(directories.back()), QByteArrayLiteral("."), {}};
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
  fd.release();
  errno = 0;
  ::readdir(dir.get());
  return errno == 0;
}

std::optional<WorkspaceEntry> IoWorkspaceFs::stat(const WorkspacePath& path) const {
  const std::optional<Resolved> resolved = resolve(path);
  if (!resolved) return std::nullopt;
  const QString entryName = path.isEmpty() ? name() : path.last();
  if (S_ISDIR(resolved->st.st_mode)) return WorkspaceEntry{entryName, true, 0};
  return WorkspaceEntry{entryName, false, qint64(resolved->st.st_size)};
}

QList<WorkspaceEntry> IoWorkspaceFs::list(const WorkspacePath& path) const {
  const QString display = joinWorkspacePath(path);
  const std::optional<Resolved> resolved = resolve(path);
  if (!resolved) refuse(WorkspaceErrorKind::notFound, display);
  if (!S_ISDIR(resolved->st.st_mode)) refuse(WorkspaceErrorKind::notDirectory, display);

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
    if (::fstatat(::dirfd(dir.get()), raw, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const QString entryName = QFile::decodeName(raw);
    if (S_ISLNK(st.st_mode)) {
      // Listed as what it leads to, and only when that lies inside.
      std::optional<Resolved> target;
      try {
        target = resolve(path + QStringList{entryName});
      } catch (const WorkspaceException&) {
        continue;
      }
      if (!target) continue;
      const bool isDirectory = S_ISDIR(target->st.st_mode);
      entries.append({entryName, isDirectory, S_ISREG(target->st.st_mode) ? qint64(target->st.st_size) : 0});
    } else if (S_ISDIR(st.st_mode)) {
      entries.append({entryName, true, 0});
    } else {
      entries.append({entryName, false, qint64(st.st_size)});
    }
  }
  return entries;
}

QByteArray IoWorkspaceFs::read(const WorkspacePath& path, std::optional<qint64> maxBytes) const {
  const QString display = joinWorkspacePath(path);
  const std::optional<Resolved> resolved = resolve(path);
  if (!resolved) refuse(WorkspaceErrorKind::notFound, display);
  if (!S_ISREG(resolved->st.st_mode)) refuse(WorkspaceErrorKind::notFile, display);

  // Non-blocking, so a pipe swapped in after the check cannot hang the read.
  Fd file(::openat(resolved->parent.get(), resolved->name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) fail(errno, display);
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) fail(errno, display);
  if (!S_ISREG(st.st_mode)) refuse(WorkspaceErrorKind::notFile, display);

  const qint64 limit = maxBytes ? std::max<qint64>(0, *maxBytes) : std::numeric_limits<qint64>::max();
  QByteArray bytes;
  bytes.reserve(qsizetype(std::min<qint64>(limit, qint64(st.st_size))));
  char buffer[65536];
  while (bytes.size() < limit) {
    const size_t want = size_t(std::min<qint64>(qint64(sizeof buffer), limit - bytes.size()));
    const ssize_t n = ::read(file.get(), buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno, display);
    }
    if (n == 0) break;
    bytes.append(buffer, n);
  }
  return bytes;
}

void IoWorkspaceFs::write(const WorkspacePath& path, const QByteArray& bytes) const {
  if (path.isEmpty()) refuse(WorkspaceErrorKind::notFile, QStringLiteral("."));
  const QString display = joinWorkspacePath(path);
  const WorkspacePath parentPath = path.first(path.size() - 1);

  // The nearest existing ancestor must be a directory inside the folder.
  std::optional<Resolved> existing;
  qsizetype existingLength = 0;
  for (qsizetype length = parentPath.size(); length >= 0; --length) {
    const WorkspacePath prefix = parentPath.first(length);
    existing = resolve(prefix);
    if (!existing) continue;
    if (!S_ISDIR(existing->st.st_mode)) refuse(WorkspaceErrorKind::notDirectory, joinWorkspacePath(prefix));
    existingLength = length;
    break;
  }
  if (!existing) refuse(WorkspaceErrorKind::notFound, display);  // the folder itself is gone

  Fd parent(::openat(existing->parent.get(), existing->name.constData(), kWalkFlags));
  if (parent.get() < 0) fail(errno, display);
  for (qsizetype i = existingLength; i < parentPath.size(); ++i) {
    const QByteArray component = encoded(parentPath[i]);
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
  Fd file(::openat(parent.get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (file.get() < 0) fail(errno, display);
  try {
    // The replacement keeps the permissions of the file it replaces.
    if (replacesFile && ::fchmod(file.get(), st.st_mode & 07777) != 0) fail(errno, display);
    writeAll(file.get(), bytes, display);
    if (::fsync(file.get()) != 0) fail(errno, display);
    if (::close(file.release()) != 0) fail(errno, display);
    if (::renameat(parent.get(), temporary.constData(), parent.get(), target.constData()) != 0) fail(errno, display);
  } catch (...) {
    file.reset();
    ::unlinkat(parent.get(), temporary.constData(), 0);
    throw;
  }
  // Makes the rename itself durable; a failure here loses nothing already renamed.
  Fd directory(::openat(parent.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
}

void IoWorkspaceFs::remove(const WorkspacePath& path) const {
  if (path.isEmpty()) refuse(WorkspaceErrorKind::notFile, QStringLiteral("."));
  const QString display = joinWorkspacePath(path);
  const std::optional<Resolved> folder = resolve(path.first(path.size() - 1));
  if (!folder || !S_ISDIR(folder->st.st_mode)) return;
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
    if (errno == ENOENT) return;
    fail(errno, display);
  }
}

QString IoWorkspaceFs::directoryIdentity(const WorkspacePath& path) const {
  const std::optional<Resolved> resolved = resolve(path);
  if (!resolved || !S_ISDIR(resolved->st.st_mode)) return QString();
  return QString::number(quint64(resolved->st.st_dev)) + QLatin1Char(':') +
         QString::number(quint64(resolved->st.st_ino));
}

}  // namespace tavro
