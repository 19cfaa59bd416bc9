// Walks of the desktop file access: a directory is held open and its entries
// are reached from its descriptor, never by their paths from the root again.
// Names are opened without following links; a link is resolved from the root
// like any path, and what it leads to is checked by the sandbox's rules.

#include "workspace/workspace_fs_io_p.h"
#include "workspace/workspace_sandbox.h"

namespace tavro {

using namespace fs_io;

namespace {

using Kind = WorkspaceDirectory::Kind;

Kind entryKindOf(mode_t mode) {
  if (S_ISDIR(mode)) return Kind::directory;
  return S_ISREG(mode) ? Kind::file : Kind::other;
}

class IoWorkspaceDirectory final : public WorkspaceDirectory {
 public:
  IoWorkspaceDirectory(const IoWorkspaceFs& fs, Fd fd, QStringList real, QString display)
      : fs_(fs), fd_(std::move(fd)), real_(std::move(real)), display_(std::move(display)) {
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) fail(errno, display_);
    identity_ = QString::number(quint64(st.st_dev)) + QLatin1Char(':') + QString::number(quint64(st.st_ino));
  }

  QString identity() const override { return identity_; }

  QList<Entry> entries() const override {
    // A description of its own, so the held descriptor keeps no read position.
    Fd fd(::openat(fd_.get(), ".", kListFlags));
    if (fd.get() < 0) fail(errno, display_);
    DirHandle dir(::fdopendir(fd.get()));
    if (!dir) fail(errno, display_);
    fd.release();
    QList<Entry> entries;
    while (true) {
      errno = 0;
      const dirent* item = ::readdir(dir.get());
      if (!item) {
        if (errno != 0) fail(errno, display_);
        break;
      }
      const char* raw = item->d_name;
      if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0'))) continue;
      const QString name = QFile::decodeName(raw);
      unsigned char type = item->d_type;
      if (type == DT_UNKNOWN) {
        struct stat st {};
        if (::fstatat(::dirfd(dir.get()), raw, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_FIFO;
      }
      if (type == DT_LNK) {
        // Listed as what it leads to, when that lies inside and may be seen.
        std::optional<IoWorkspaceFs::Resolved> target;
        try {
          target = fs_.resolve(real_ + QStringList{name});
        } catch (const WorkspaceException&) {
          continue;
        }
        if (!target || workspaceAccessRefusal(target->real, !target->isDirectory())) continue;
        entries.append({name, entryKindOf(target->st.st_mode)});
      } else if (type == DT_DIR) {
        if (!isIgnoredDirectory(name)) entries.append({name, Kind::directory});
      } else if (!isProtectedFile(name)) {
        entries.append({name, type == DT_REG ? Kind::file : Kind::other});
      }
    }
    return entries;
  }

  std::unique_ptr<WorkspaceDirectory> open(const QString& name) const override {
    const QString display = childDisplay(name);
    if (isIgnoredDirectory(name)) refuse(WorkspaceErrorKind::ignored, display);
    const QByteArray raw = encoded(name);
    Fd fd(::openat(fd_.get(), raw.constData(), kListFlags));
    if (fd.get() >= 0)
      return std::make_unique<IoWorkspaceDirectory>(fs_, std::move(fd), real_ + QStringList{name}, display);
    if (errno != ELOOP && errno != ENOTDIR) fail(errno, display);
    const IoWorkspaceFs::Resolved target = linkTarget(name, raw, display, WorkspaceErrorKind::notDirectory);
    if (!target.isDirectory()) refuse(WorkspaceErrorKind::notDirectory, display);
    Fd linked(::openat(target.parent.get(), target.name.constData(), kListFlags));
    if (linked.get() < 0) fail(errno, display);
    return std::make_unique<IoWorkspaceDirectory>(fs_, std::move(linked), target.real, display);
  }

  std::optional<QByteArray> readFile(const QString& name, qint64 maxBytes) const override {
    const QString display = childDisplay(name);
    if (isProtectedFile(name)) refuse(WorkspaceErrorKind::protectedFile, display);
    const QByteArray raw = encoded(name);
    Fd file(::openat(fd_.get(), raw.constData(), kReadFlags));
    if (file.get() < 0) {
      if (errno != ELOOP) fail(errno, display);
      const IoWorkspaceFs::Resolved target = linkTarget(name, raw, display, WorkspaceErrorKind::notFile);
      if (!S_ISREG(target.st.st_mode)) refuse(WorkspaceErrorKind::notFile, display);
      file = Fd(::openat(target.parent.get(), target.name.constData(), kReadFlags));
      if (file.get() < 0) fail(errno, display);
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) fail(errno, display);
    if (!S_ISREG(st.st_mode)) refuse(WorkspaceErrorKind::notFile, display);
    if (st.st_size > maxBytes) return std::nullopt;
    // One byte beyond the limit tells a file that grew since it was sized.
    QByteArray bytes = readOpenFile(file.get(), qint64(st.st_size), maxBytes + 1, display);
    if (bytes.size() > maxBytes) return std::nullopt;
    return bytes;
  }

 private:
  QString childDisplay(const QString& name) const {
    return display_ == u"." ? name : display_ + QLatin1Char('/') + name;
  }

  // What the entry leads to, checked, when it is a link that could not be
  // opened as itself; otherwise it is refused as `notLink`.
  IoWorkspaceFs::Resolved linkTarget(const QString& name, const QByteArray& raw, const QString& display,
                                     WorkspaceErrorKind notLink) const {
    struct stat st {};
    if (::fstatat(fd_.get(), raw.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) fail(errno, display);
    if (!S_ISLNK(st.st_mode)) refuse(notLink, display);
    std::optional<IoWorkspaceFs::Resolved> target = fs_.resolve(real_ + QStringList{name});
    if (!target) refuse(WorkspaceErrorKind::notFound, display);
    target->check(display);
    return std::move(*target);
  }

  const IoWorkspaceFs& fs_;
  const Fd fd_;
  const QStringList real_;  // below the real root
  const QString display_;   // the path it was reached by
  QString identity_;
};

}  // namespace

std::unique_ptr<WorkspaceDirectory> IoWorkspaceFs::openDirectory(const WorkspacePath& path) const {
  const QString display = joinWorkspacePath(path);
  const std::optional<Resolved> resolved = resolve(path);
  if (!resolved) refuse(WorkspaceErrorKind::notFound, display);
  resolved->check(display);
  if (!resolved->isDirectory()) refuse(WorkspaceErrorKind::notDirectory, display);
  Fd fd(::openat(resolved->parent.get(), resolved->name.constData(), kListFlags));
  if (fd.get() < 0) fail(errno, display);
  return std::make_unique<IoWorkspaceDirectory>(*this, std::move(fd), resolved->real, display);
}

}  // namespace tavro
