/*
 * Holds the parts of the file access that make no system calls themselves: error names and texts,
 * path comparison, a default directory walk and the mapping of system error codes. A
 * WorkspaceException carries a kind and a path, from which its messages are built. Containment is
 * decided component by component in componentsBelow, and isPathInside merely reports the outcome.
 * The default openDirectory returns a PathDirectory that goes back through the WorkspaceFs for
 * each operation, whereas IoWorkspaceFs has its own version that holds descriptors open.
 */
#include "workspace/workspace_fs.h"

#include <cerrno>

namespace tavro {

// The folder itself has no segments and is shown as ".". IoWorkspaceDirectory compares its display
// path with this same text to leave the prefix off its children, so the two must agree.
QString joinWorkspacePath(const WorkspacePath& segments) {
  return segments.isEmpty() ? QStringLiteral(".") : segments.join(QLatin1Char('/'));
}

// protectedFile becomes "protected", the one name that differs from its enumerator.
QString workspaceErrorKindName(WorkspaceErrorKind kind) {
  switch (kind) {
    case WorkspaceErrorKind::invalidPath: return QStringLiteral("invalidPath");
    case WorkspaceErrorKind::outside: return QStringLiteral("outside");
    case WorkspaceErrorKind::ignored: return QStringLiteral("ignored");
    case WorkspaceErrorKind::protectedFile: return QStringLiteral("protected");
    case WorkspaceErrorKind::notFound: return QStringLiteral("notFound");
    case WorkspaceErrorKind::notFile: return QStringLiteral("notFile");
    case WorkspaceErrorKind::notDirectory: return QStringLiteral("notDirectory");
    case WorkspaceErrorKind::binary: return QStringLiteral("binary");
    case WorkspaceErrorKind::permission: return QStringLiteral("permission");
    case WorkspaceErrorKind::unavailable: return QStringLiteral("unavailable");
    case WorkspaceErrorKind::io: return QStringLiteral("io");
    case WorkspaceErrorKind::busy: return QStringLiteral("busy");
    case WorkspaceErrorKind::changedSince: return QStringLiteral("changedSince");
  }
  return QString();
}

// what_ is built by toString(), which reads kind_ and path_, so both must be declared before what_
// in the class: members are initialized in declaration order.
WorkspaceException::WorkspaceException(WorkspaceErrorKind kind, QString path)
    : kind_(kind), path_(std::move(path)), what_(toString().toStdString()) {}

// The texts for protectedFile, binary, permission and unavailable leave the path out, which lets
// runTool build its unavailable error with an empty one.
QString WorkspaceException::toolMessage() const {
  switch (kind_) {
    case WorkspaceErrorKind::invalidPath: return QStringLiteral("chemin invalide : ") + path_;
    case WorkspaceErrorKind::outside: return QStringLiteral("chemin hors du dossier de travail : ") + path_;
    case WorkspaceErrorKind::ignored: return QStringLiteral("dossier ignoré : ") + path_;
    case WorkspaceErrorKind::protectedFile: return QStringLiteral("fichier protégé : non lu");
    case WorkspaceErrorKind::notFound: return QStringLiteral("introuvable : ") + path_;
    case WorkspaceErrorKind::notFile: return QStringLiteral("ce n'est pas un fichier : ") + path_;
    case WorkspaceErrorKind::notDirectory: return QStringLiteral("ce n'est pas un dossier : ") + path_;
    case WorkspaceErrorKind::binary: return QStringLiteral("fichier binaire");
    case WorkspaceErrorKind::permission:
      return QStringLiteral("accès au dossier refusé : demandez à la personne de rouvrir le dossier");
    case WorkspaceErrorKind::unavailable: return QStringLiteral("aucun dossier de travail ouvert");
    case WorkspaceErrorKind::io: return QStringLiteral("erreur de lecture ou d\u2019écriture : ") + path_;
    case WorkspaceErrorKind::busy: return QStringLiteral("opération déjà en cours : ") + path_;
    case WorkspaceErrorKind::changedSince: return QStringLiteral("fichier modifié depuis : ") + path_;
  }
  return QString();
}

QString WorkspaceException::toString() const {
  return QStringLiteral("WorkspaceException(WorkspaceErrorKind.") + workspaceErrorKindName(kind_) +
         QStringLiteral(", ") + path_ + QLatin1Char(')');
}

namespace {

// Empty parts are dropped, so "/work//app/" gives "work" and "app". Under posix rules a backslash
// stays in the name, where it is a legal character. "." and ".." are not resolved, so paths must
// be resolved beforehand.
QStringList components(const QString& path, PathRules rules) {
  QString text = path;
  if (rules == PathRules::windows) text.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Outside posix rules, case is folded for ASCII letters alone: "SRC" equals "src", but "É" and "é"
// differ. A mismatch beyond ASCII therefore makes a path count as outside the root, not inside.
bool sameComponent(const QString& a, const QString& b, PathRules rules) {
  if (rules == PathRules::posix) return a == b;
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    QChar x = a[i], y = b[i];
    if (x.unicode() < 128) x = x.toLower();
    if (y.unicode() < 128) y = y.toLower();
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// Whole components are compared, so "/work/app2" is not below "/work/app" although the string
// starts the same. "/work/app/src/a.txt" gives "src" and "a.txt", in the spelling of real. The
// root itself gives an empty list, which differs from nullopt.
std::optional<QStringList> componentsBelow(const QString& real, const QString& root, PathRules rules) {
  const QStringList r = components(root, rules);
  const QStringList p = components(real, rules);
  if (p.size() < r.size()) return std::nullopt;
  for (qsizetype i = 0; i < r.size(); ++i) {
    if (!sameComponent(p[i], r[i], rules)) return std::nullopt;
  }
  return p.mid(r.size());
}

namespace {

// Every entry reached by its path from the root, through the abstract access.
class PathDirectory final : public WorkspaceDirectory {
 public:
  // Keeps a reference to fs, which must outlive this directory and those opened from it.
  PathDirectory(const WorkspaceFs& fs, WorkspacePath path) : fs_(fs), path_(std::move(path)) {}

  QString identity() const override { return fs_.directoryIdentity(path_); }

  QList<Entry> entries() const override {
    QList<Entry> entries;
    for (const WorkspaceEntry& entry : fs_.list(path_)) {
      // WorkspaceEntry tells directories from the rest, so Kind::other does not occur in this
      // walk.
      entries.append({entry.name, entry.isDirectory ? Kind::directory : Kind::file});
    }
    return entries;
  }

  // Nothing is accessed yet: a missing name or a plain file shows up when the returned directory
  // is first used, whereas IoWorkspaceDirectory fails here.
  std::unique_ptr<WorkspaceDirectory> open(const QString& name) const override {
    return std::make_unique<PathDirectory>(fs_, path_ + QStringList{name});
  }

  std::optional<QByteArray> readFile(const QString& name, qint64 maxBytes) const override {
    // The extra byte tells a file that fits exactly from one cut short: with maxBytes 1000, a
    // result of 1000 bytes is returned and 1001 gives nullopt.
    QByteArray bytes = fs_.read(path_ + QStringList{name}, maxBytes + 1);
    if (bytes.size() > maxBytes) return std::nullopt;
    return bytes;
  }

 private:
  const WorkspaceFs& fs_;
  const WorkspacePath path_;
};

}  // namespace

std::unique_ptr<WorkspaceDirectory> WorkspaceFs::openDirectory(const WorkspacePath& path) const {
  return std::make_unique<PathDirectory>(*this, path);
}

// The root counts as inside itself, since an empty remainder is still a value.
bool isPathInside(const QString& real, const QString& root, PathRules rules) {
  return componentsBelow(real, root, rules).has_value();
}

// The caller names the table because the same number differs between systems: 5 is access denied
// on Windows but EIO on Linux, which maps to io. Codes not listed become io.
WorkspaceErrorKind mappedErrorKind(int code, OsErrorTable table) {
  if (table == OsErrorTable::windows) {
    switch (code) {
      case 5: return WorkspaceErrorKind::permission;  // ERROR_ACCESS_DENIED
      case 2:                                         // ERROR_FILE_NOT_FOUND
      case 3: return WorkspaceErrorKind::notFound;    // ERROR_PATH_NOT_FOUND
      default: return WorkspaceErrorKind::io;
    }
  }
  switch (code) {
    case EPERM:
    case EACCES: return WorkspaceErrorKind::permission;
    case ENOENT: return WorkspaceErrorKind::notFound;
    case ENOTDIR: return WorkspaceErrorKind::notDirectory;
    // A link met where the checked path had none: it was swapped in.
    case ELOOP: return WorkspaceErrorKind::outside;
    default: return WorkspaceErrorKind::io;
  }
}

}  // namespace tavro
