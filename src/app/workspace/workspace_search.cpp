// The search_files tool: a case-insensitive literal search through a directory
// and all its subdirectories, bounded in files and hits.

#include <string.h>

#include <QSet>
#include <algorithm>

#include "workspace/ascii_search.h"
#include "workspace/folded_query_filter.h"
#include "workspace/workspace_sandbox.h"
#include "workspace/workspace_tools_p.h"

namespace tavro::tools_detail {

namespace {

constexpr qsizetype kMaxHits = 200;
constexpr int kMaxSearchedFiles = 20000;
constexpr qint64 kMaxSearchedSize = 1048576;
constexpr qsizetype kHitChars = 300;

using Entry = WorkspaceDirectory::Entry;
using EntryKind = WorkspaceDirectory::Kind;

// Files before directories, each group by name lower-cased (UTF-16 units).
void sortFilesFirst(QList<Entry>& entries) {
  struct Keyed {
    QString key;
    Entry entry;
  };
  QList<Keyed> keyed;
  keyed.reserve(entries.size());
  for (Entry& entry : entries) keyed.append({entry.name.toLower(), std::move(entry)});
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    const bool aDirectory = a.entry.kind == EntryKind::directory;
    const bool bDirectory = b.entry.kind == EntryKind::directory;
    if (aDirectory != bDirectory) return bDirectory;
    return a.key < b.key;
  });
  entries.clear();
  for (Keyed& item : keyed) entries.append(std::move(item.entry));
}

// glibc's memmem, much faster than a hashed scan on short needles.
qsizetype searchFindBytes(QByteArrayView haystack, QByteArrayView needle, qsizetype from = 0) {
  if (from > haystack.size()) return -1;
  const void* at =
      ::memmem(haystack.data() + from, size_t(haystack.size() - from), needle.data(), size_t(needle.size()));
  return at ? static_cast<const char*>(at) - haystack.data() : -1;
}

// Code points beyond ASCII whose lower case holds an ASCII letter: U+0130
// (to "i" and a combining dot) and U+212A, the Kelvin sign (to "k"). Where a
// file holds neither that the query could meet, an ASCII query is found among
// the file's bytes exactly where its lower-cased text holds it: no other
// character lowers to anything ASCII, and continuation bytes are never ASCII.
// Both are looked for by the vector scan of first and last bytes (bytes
// above 0x7F only match themselves there): glibc's memmem took four times
// as long as the search itself on text with many non-ASCII characters.
bool mayMeetLettersLoweredToAscii(QByteArrayView bytes, QByteArrayView query) {
  // The dot follows the "i", so only a query ending in "i" can take it.
  if (query.endsWith('i') && findAsciiFolded(bytes, "\xC4\xB0") >= 0) return true;
  return query.contains('k') && findAsciiFolded(bytes, "\xE2\x84\xAA") >= 0;
}

class Search {
 public:
  Search(QString query, std::optional<WorkspaceGlob> glob) : query_(std::move(query)), glob_(std::move(glob)) {
    asciiQuery_ = std::all_of(query_.begin(), query_.end(), [](QChar c) { return c.unicode() < 0x80; });
    queryBytes_ = query_.toUtf8();
    if (!asciiQuery_) filter_.emplace(queryBytes_);
  }

  // `prefix` is the directory's path from the root with a final "/", or empty
  // for the root.
  void walk(const WorkspaceDirectory& directory, const QString& prefix, bool start) {
    QList<Entry> entries;
    try {
      // Each real directory once: a link back to a parent is not walked again.
      const QString identity = directory.identity();
      if (!identity.isEmpty()) {
        if (entered_.contains(identity)) return;
        entered_.insert(identity);
      }
      entries = directory.entries();
    } catch (const WorkspaceException&) {
      if (start) throw;
      return;
    }
    sortFilesFirst(entries);
    for (const Entry& entry : entries) {
      if (stopped_ || searched_ >= kMaxSearchedFiles) return;
      if (entry.kind == EntryKind::directory) {
        if (isIgnoredDirectory(entry.name)) continue;
        std::unique_ptr<WorkspaceDirectory> child;
        try {
          child = directory.open(entry.name);
        } catch (const WorkspaceException&) {
          continue;
        }
        walk(*child, prefix + entry.name + QLatin1Char('/'), false);
        continue;
      }
      if (isProtectedFile(entry.name)) continue;
      if (glob_ && !glob_->matches(prefix + entry.name)) continue;
      std::optional<QByteArray> bytes;
      try {
        // Nothing but a regular file is read; anything else counts as searched.
        if (entry.kind == EntryKind::file) {
          bytes = directory.readFile(entry.name, kMaxSearchedSize);
          if (!bytes) continue;  // above the limit: not searched
        }
      } catch (const WorkspaceException&) {
        // An unreadable file is left out.
      }
      ++searched_;
      if (bytes) searchFile(*bytes, prefix, entry.name);
    }
  }

  const QStringList& hits() const { return hits_; }
  bool stopped() const { return stopped_; }

 private:
  // One pass over the bytes, or over the file folded to lower case: ASCII
  // letters match in either case, other characters once lowered as they are
  // decoded.
  void searchFile(const QByteArray& bytes, const QString& prefix, const QString& name) {
    if (looksBinary(bytes)) return;
    if (asciiQuery_ && !mayMeetLettersLoweredToAscii(bytes, queryBytes_)) {
      const qsizetype first = findAsciiFolded(bytes, queryBytes_);
      if (first >= 0) searchLines(bytes, bytes, first, prefix + name, true);
      return;
    }
    // Lower-cased ASCII holds nothing else: a plain ASCII file is done with
    // at the speed of a scan, and another is told at its first other byte.
    if (!asciiQuery_ && isAsciiText(bytes)) return;
    if (filter_ && filter_->usable()) {
      searchCandidateLines(bytes, prefix, name);
      return;
    }
    folded_.resize(0);  // its room is kept for the next file
    appendFoldedUtf8(bytes, folded_);
    const qsizetype first = searchFindBytes(folded_, queryBytes_);
    if (first >= 0) searchLines(folded_, bytes, first, prefix + name, false);
  }

  // The lines around the places the filter finds in the raw bytes, each
  // folded alone: most of a file is never decoded.
  void searchCandidateLines(const QByteArray& bytes, const QString& prefix, const QString& name) {
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    QString display;
    qint64 number = 1;
    qsizetype counted = 0;  // line breaks before here are in number
    for (qsizetype at = filter_->find(bytes); at >= 0;) {
      const void* before = ::memrchr(data + counted, '\n', size_t(at - counted));
      const qsizetype start = before ? static_cast<const char*>(before) - data + 1 : counted;
      number += std::count(data + counted, data + start, '\n');
      counted = start;
      const void* after = ::memchr(data + at, '\n', size_t(size - at));
      const qsizetype end = after ? static_cast<const char*>(after) - data : size;
      const qsizetype textEnd = end > start && data[end - 1] == '\r' ? end - 1 : end;
      folded_.resize(0);
      appendFoldedUtf8(QByteArrayView(data + start, textEnd - start), folded_, start == 0);
      if (searchFindBytes(folded_, queryBytes_) >= 0) {
        if (display.isEmpty()) display = prefix + name;
        if (!addHit(display, number, lineText(data, start, textEnd))) return;
      }
      if (end >= size) return;
      at = filter_->find(bytes, end + 1);
    }
  }

  qsizetype find(const QByteArray& haystack, qsizetype from, bool asciiFolded) const {
    return asciiFolded ? findAsciiFolded(haystack, queryBytes_, from) : searchFindBytes(haystack, queryBytes_, from);
  }

  // The lines of `text` (the file's bytes, or them folded) that hold the
  // query, from its first occurrence at `found`; lines are split as
  // splitFileLines splits them, and shown from the file's own bytes, whose
  // lines are those of `text` one for one.
  void searchLines(const QByteArray& text, const QByteArray& bytes, qsizetype found, const QString& display,
                   bool asciiFolded) {
    const char* data = text.constData();
    const qsizetype size = text.size();
    const bool same = &text == &bytes;
    qint64 number = 1;
    qsizetype counted = 0;    // line breaks of `text` before here are in number
    qsizetype lineStart = 0;  // of line `number` in `bytes`
    while (found >= 0) {
      const qsizetype start = QByteArrayView(data, found).lastIndexOf('\n') + 1;
      const qsizetype breakAt = text.indexOf('\n', found);
      const qsizetype end = breakAt >= 0 ? breakAt : size;
      const qsizetype textEnd = end > start && data[end - 1] == '\r' ? end - 1 : end;
      if (found + queryBytes_.size() > textEnd) {
        // Across a line break or into the line's last "\r": not in this line.
        found = find(text, found + 1, asciiFolded);
        continue;
      }
      const qsizetype lines = std::count(data + counted, data + start, '\n');
      number += lines;
      counted = start;
      if (same) {
        lineStart = start;
      } else {
        for (qsizetype i = 0; i < lines; ++i) lineStart = bytes.indexOf('\n', lineStart) + 1;
      }
      qsizetype lineEnd = same ? end : bytes.indexOf('\n', lineStart);
      if (lineEnd < 0) lineEnd = bytes.size();
      if (lineEnd > lineStart && bytes[lineEnd - 1] == '\r') --lineEnd;
      if (!addHit(display, number, lineText(bytes.constData(), lineStart, lineEnd))) return;
      found = find(text, end + 1, asciiFolded);
    }
  }

  // A line as the decoded file holds it: a byte-order mark opening a line
  // after the first is a character of the text, which decoding the line
  // alone would drop.
  static QString lineText(const char* data, qsizetype start, qsizetype end) {
    QString text = QString::fromUtf8(data + start, end - start);
    if (start > 0 && end - start >= 3 && ::memcmp(data + start, "\xEF\xBB\xBF", 3) == 0) text.prepend(QChar(0xFEFF));
    return text;
  }

  // False once the hit limit is passed.
  bool addHit(const QString& display, qint64 number, const QString& line) {
    if (hits_.size() >= kMaxHits) {
      stopped_ = true;
      return false;
    }
    QString shown = line.trimmed();
    if (shown.size() > kHitChars) shown = shown.left(kHitChars) + QStringLiteral("…");
    hits_.append(display + QLatin1Char(':') + QString::number(number) + QStringLiteral(": ") + shown);
    return true;
  }

  const QString query_;  // lower-cased
  bool asciiQuery_ = false;
  QByteArray queryBytes_;  // its UTF-8
  QByteArray folded_;      // the file or line being searched, lower-cased, used again
  std::optional<FoldedQueryFilter> filter_;  // for a query beyond ASCII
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
  const WorkspacePath path =
      normalizeWorkspacePath(asString(field(input, "path"), QStringLiteral(".")), fs.pathRules());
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

  Search search(query.toLower(), std::move(glob));
  const std::unique_ptr<WorkspaceDirectory> directory = fs.openDirectory(path);
  search.walk(*directory, path.isEmpty() ? QString() : display + QLatin1Char('/'), true);
  QString output = search.hits().join(QLatin1Char('\n'));
  if (search.stopped()) output += QStringLiteral("\n[… 200 premiers résultats]");
  return {.output = output, .count = search.hits().size(), .path = display};
}

}  // namespace tavro::tools_detail
