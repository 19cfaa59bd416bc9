#pragma once
// Internals shared by the desktop file access's units: descriptors, open
// flags, error mapping and the result of resolving a path.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <memory>
#include <utility>

#include "workspace/workspace_fs_io.h"

namespace tavro::fs_io {

inline constexpr OsErrorTable kErrors = OsErrorTable::posix;
inline constexpr PathRules kRules = PathRules::posix;

#ifdef O_PATH
// Enough to walk through a directory that grants search but not read access.
inline constexpr int kWalkFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
inline constexpr int kWalkFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif
inline constexpr int kListFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Non-blocking, so a pipe swapped in after the check cannot hang the read.
inline constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

[[noreturn]] inline void fail(int error, const QString& path) {
  throw WorkspaceException(mappedErrorKind(error, kErrors), path);
}
[[noreturn]] inline void refuse(WorkspaceErrorKind kind, const QString& path) { throw WorkspaceException(kind, path); }

inline QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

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

/// Reads a regular file's descriptor up to limit bytes (all of it without one).
QByteArray readOpenFile(int fd, qint64 size, qint64 limit, const QString& display);

}  // namespace tavro::fs_io

namespace tavro {

struct IoWorkspaceFs::Resolved {
  fs_io::Fd parent;   // the directory that holds the entry (the entry itself for "."), never reached through a link
  QByteArray name;    // the entry's name in it, "." for a directory reached by the walk
  struct stat st {};  // the entry itself; never a link
  QStringList real;   // the entry's components below the real root
  bool isDirectory() const { return S_ISDIR(st.st_mode); }
  /// Applies the sandbox's rules to the real path; throws with the path asked for.
  void check(const QString& display) const;
};

}  // namespace tavro
