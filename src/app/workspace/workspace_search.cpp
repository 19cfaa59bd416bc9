// The search_files tool: a case-insensitive literal search through a directory
// and all its subdirectories, bounded in files and hits.

#include <QSet>
#include <algorithm>

#include "workspace/workspace_sandbox.h"
#include "workspace/workspace_tools_p.h"

namespace tavro::tools_detail {

namespace {

constexpr qsizetype kMaxHits = 200;
constexpr int kMaxSearchedFiles = 20000;
constexpr qint64 kMaxSearchedSize = 1048576;
constexpr qsizetype kHitChars = 300;

class Search {
 public:
  Search(const WorkspaceFs& fs, QString query, std::optional<WorkspaceGlob> glob)
      : fs_(fs), query_(std::move(query)), glob_(std::move(glob)) {
    asciiQuery_ = std::all_of(query_.begin(), query_.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (asciiQuery_) queryBytes_ = query_.toLatin1();
  }

  void walk(const WorkspacePath& directory, bool start) {
    QList<WorkspaceEntry> entries;
    try {
      // Each real directory once: a link back to a parent is not walked again.
      const QString identity = fs_.directoryIdentity(directory);
      if (!identity.isEmpty()) {
        if (entered_.contains(identity)) return;
        entered_.insert(identity);
      }
      entries = fs_.list(directory);
    } catch (const WorkspaceException&) {
      if (start) throw;
      return;
    }
    sortEntries(entries, false);
    for (const WorkspaceEntry& entry : entries) {
      if (stopped_ || searched_ >= kMaxSearchedFiles) return;
      const WorkspacePath path = directory + QStringList{entry.name};
      if (entry.isDirectory) {
        if (!isIgnoredDirectory(entry.name)) walk(path, false);
        continue;
      }
      if (isProtectedFile(entry.name) || entry.size > kMaxSearchedSize) continue;
      const QString display = joinWorkspacePath(path);
      if (glob_ && !glob_->matches(display)) continue;
      ++searched_;
      try {
        searchFile(path, display);
      } catch (const WorkspaceException&) {
        // An unreadable file is left out.
      }
    }
  }

  const QStringList& hits() const { return hits_; }
  bool stopped() const { return stopped_; }

 private:
  void searchFile(const WorkspacePath& path, const QString& display) {
    const QByteArray bytes = fs_.read(path);
    if (looksBinary(bytes)) return;
    if (const std::optional<bool> found = foundInAsciiText(bytes); found && !*found) return;
    const QString text = QString::fromUtf8(bytes);
    if (!text.toLower().contains(query_)) return;
    const QStringList lines = splitFileLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (!lines[i].toLower().contains(query_)) continue;
      if (hits_.size() >= kMaxHits) {
        stopped_ = true;
        return;
      }
      QString shown = lines[i].trimmed();
      if (shown.size() > kHitChars) shown = shown.left(kHitChars) + QStringLiteral("…");
      hits_.append(display + QLatin1Char(':') + QString::number(i + 1) + QStringLiteral(": ") + shown);
    }
  }

  // Most files hold only ASCII, where lower-casing the bytes gives exactly the
  // lower-cased text: those are tested without decoding. Nothing when the
  // bytes hold anything else.
  std::optional<bool> foundInAsciiText(const QByteArray& bytes) {
    lowered_.resize(bytes.size());
    char* out = lowered_.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
      const uchar c = uchar(bytes[i]);
      if (c >= 0x80) return std::nullopt;
      out[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    // Lower-cased ASCII text never holds a character beyond ASCII.
    return asciiQuery_ && QByteArrayView(lowered_).indexOf(queryBytes_) >= 0;
  }

  const WorkspaceFs& fs_;
  const QString query_;  // lower-cased
  bool asciiQuery_ = false;
  QByteArray queryBytes_;
  QByteArray lowered_;
  const std::optional<WorkspaceGlob> glob_;
  QStringList hits_;
  QSet<QString> entered_;
  int searched_ = 0;
  bool stopped_ = false;
};

}  // namespace

WorkspaceToolResult searchFiles(const WorkspaceFs& fs, const Json& input) {
  const QString query = asString(field(input, "query"), QString());
  if (query.trimmed().isEmpty()) return {.error = QStringLiteral("query est vide")};
  const WorkspacePath path = normalizeWorkspacePath(asString(field(input, "path"), QStringLiteral(".")));
  const QString display = joinWorkspacePath(path);
  checkWorkspaceAccess(path, false);
  std::optional<WorkspaceGlob> glob;
  if (const std::optional<QString> pattern = asStringOrNull(field(input, "glob"));
      pattern && !pattern->trimmed().isEmpty()) {
    glob.emplace(pattern->trimmed());
  }
  const std::optional<WorkspaceEntry> entry = fs.stat(path);
  if (!entry) throw WorkspaceException(WorkspaceErrorKind::notFound, display);
  if (!entry->isDirectory) throw WorkspaceException(WorkspaceErrorKind::notDirectory, display);

  Search search(fs, query.toLower(), std::move(glob));
  search.walk(path, true);
  QString output = search.hits().join(QLatin1Char('\n'));
  if (search.stopped()) output += QStringLiteral("\n[… 200 premiers résultats]");
  return {.output = output, .count = search.hits().size(), .path = display};
}

}  // namespace tavro::tools_detail
