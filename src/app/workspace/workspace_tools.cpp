#include "workspace/workspace_tools.h"

#include <algorithm>

#include "util/off_thread.h"
#include "workspace/workspace_sandbox.h"
#include "workspace/workspace_tools_p.h"

namespace tavro {

namespace {

constexpr qsizetype kMaxOutputBytes = 204800;
constexpr qsizetype kCutOutputBytes = 204736;
constexpr qsizetype kMaxErrorChars = 2000;
constexpr qint64 kReadLimit = 204800;
constexpr qint64 kMaxReadLines = 2000;
constexpr qint64 kMaxShownBytes = 204680;
constexpr int kListEntries = 2000;
constexpr int kHintEntries = 400;
constexpr qsizetype kHintChars = 4000;

// A name as one line of a listing: control characters and line separators
// escaped, so a name cannot add a line of its own.
QString listedName(const QString& name) {
  const auto special = [](char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; };
  if (std::none_of(name.begin(), name.end(), [&](QChar c) { return special(c.unicode()); })) return name;
  QString listed;
  for (QChar c : name) {
    const char16_t u = c.unicode();
    if (!special(u)) {
      listed += c;
    } else if (u == u'\n') {
      listed += QStringLiteral("\\n");
    } else if (u == u'\r') {
      listed += QStringLiteral("\\r");
    } else if (u == u'\t') {
      listed += QStringLiteral("\\t");
    } else if (u < 0x100) {
      listed += QStringLiteral("\\x") + QString::number(u, 16).rightJustified(2, QLatin1Char('0'));
    } else {
      listed += QStringLiteral("\\u") + QString::number(u, 16);
    }
  }
  return listed;
}

struct Tree {
  QStringList lines;
  bool stopped = false;
};

// Lines of a directory's tree, its entries at level 0.
void walkTree(const WorkspaceFs& fs, const WorkspacePath& directory, int level, int depth, int limit, bool sizes,
              Tree& tree) {
  QList<WorkspaceEntry> entries;
  try {
    entries = fs.list(directory);
  } catch (const WorkspaceException&) {
    if (level == 0) throw;
    return;
  }
  tools_detail::sortEntries(entries, true);
  for (const WorkspaceEntry& entry : entries) {
    if (entry.isDirectory ? isIgnoredDirectory(entry.name) : isProtectedFile(entry.name)) continue;
    if (tree.lines.size() >= limit) {
      tree.stopped = true;
      return;
    }
    QString line = QString(2 * level, QLatin1Char(' ')) + listedName(entry.name);
    if (entry.isDirectory) {
      line += QLatin1Char('/');
    } else if (sizes) {
      line += QStringLiteral("  (") + formatWorkspaceSize(entry.size) + QLatin1Char(')');
    }
    tree.lines.append(line);
    if (entry.isDirectory && level + 1 < depth) {
      walkTree(fs, directory + QStringList{entry.name}, level + 1, depth, limit, sizes, tree);
      if (tree.stopped) return;
    }
  }
}

Tree treeOf(const WorkspaceFs& fs, const WorkspacePath& directory, int depth, int limit, bool sizes) {
  Tree tree;
  walkTree(fs, directory, 0, depth, limit, sizes, tree);
  return tree;
}

WorkspaceToolResult listFiles(const WorkspaceFs& fs, const Json& input) {
  const WorkspacePath path =
      normalizeWorkspacePath(asString(field(input, "path"), QStringLiteral(".")), fs.pathRules());
  const QString display = joinWorkspacePath(path);
  checkWorkspaceAccess(path, false);
  const int depth = int(std::clamp<qint64>(asIntOrNull(field(input, "depth")).value_or(2), 1, 4));
  const std::optional<WorkspaceEntry> entry = fs.stat(path);
  if (!entry) throw WorkspaceException(WorkspaceErrorKind::notFound, display);
  if (!entry->isDirectory) throw WorkspaceException(WorkspaceErrorKind::notDirectory, display);

  const Tree tree = treeOf(fs, path, depth, kListEntries, true);
  QString output = tree.lines.join(QLatin1Char('\n'));
  if (tree.stopped) output += QStringLiteral("\n[… 2000 premières entrées]");
  return {.output = output, .count = tree.lines.size(), .path = display};
}

WorkspaceToolResult readFile(const WorkspaceFs& fs, const Json& input) {
  const WorkspacePath path = normalizeWorkspacePath(asString(field(input, "path"), QString()), fs.pathRules());
  const QString display = joinWorkspacePath(path);
  if (path.isEmpty()) throw WorkspaceException(WorkspaceErrorKind::notFile, display);
  checkWorkspaceAccess(path, true);
  const std::optional<WorkspaceEntry> entry = fs.stat(path);
  if (!entry) throw WorkspaceException(WorkspaceErrorKind::notFound, display);
  if (entry->isDirectory) throw WorkspaceException(WorkspaceErrorKind::notFile, display);

  const bool over = entry->size > kReadLimit;
  const QByteArray bytes = fs.read(path, kReadLimit);
  if (looksBinary(bytes)) throw WorkspaceException(WorkspaceErrorKind::binary, display);
  QString text = QString::fromUtf8(bytes);
  if (over) {
    // No partial line at the cut.
    const qsizetype lastBreak = text.lastIndexOf(QLatin1Char('\n'));
    if (lastBreak > 0) text.truncate(lastBreak);
  }
  const QStringList lines = tools_detail::splitFileLines(text);
  if (lines.isEmpty()) return {.output = QString(), .path = display};

  const qint64 total = lines.size();
  const qint64 first = std::max<qint64>(1, asIntOrNull(field(input, "start_line")).value_or(1));
  if (total < first) {
    return {.error = QStringLiteral("start_line au-delà de la fin du fichier (") + QString::number(total) +
                     QStringLiteral(" lignes)"),
            .path = display};
  }
  const std::optional<qint64> endLine = asIntOrNull(field(input, "end_line"));
  const qint64 last = endLine && *endLine >= first && *endLine <= total ? *endLine : total;
  const qint64 upTo = std::min(last, first + kMaxReadLines - 1);

  QString output;
  qint64 bytesShown = 0;
  qint64 shown = first - 1;
  for (qint64 number = first; number <= upTo; ++number) {
    const QString written = QString::number(number) + QStringLiteral(": ") + lines[number - 1];
    const qint64 size = written.toUtf8().size() + 1;
    if (bytesShown + size > kMaxShownBytes) break;
    if (number > first) output += QLatin1Char('\n');
    output += written;
    bytesShown += size;
    shown = number;
  }
  if (shown < first) {
    output = WorkspaceTools::cutToBytes(QString::number(first) + QStringLiteral(": ") + lines[first - 1],
                                        kMaxShownBytes);
    shown = first;
  }
  if (shown < last || over) {
    const QString of = over ? QStringLiteral("plus de ") + QString::number(total) : QString::number(total);
    output += QStringLiteral("\n[… tronqué : lignes ") + QString::number(first) + QLatin1Char('-') +
              QString::number(shown) + QStringLiteral(" sur ") + of + QLatin1Char(']');
  }
  return {.output = output, .startLine = first, .endLine = shown, .path = display};
}

}  // namespace

namespace tools_detail {

QStringList splitFileLines(const QString& text) {
  if (text.isEmpty()) return {};
  QStringList lines = text.split(QLatin1Char('\n'));
  if (lines.last().isEmpty()) lines.removeLast();
  for (QString& line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  }
  return lines;
}

void sortEntries(QList<WorkspaceEntry>& entries, bool directoriesFirst) {
  struct Keyed {
    QString key;
    WorkspaceEntry entry;
  };
  QList<Keyed> keyed;
  keyed.reserve(entries.size());
  for (WorkspaceEntry& entry : entries) keyed.append({entry.name.toLower(), std::move(entry)});
  std::sort(keyed.begin(), keyed.end(), [directoriesFirst](const Keyed& a, const Keyed& b) {
    if (a.entry.isDirectory != b.entry.isDirectory) return a.entry.isDirectory == directoriesFirst;
    // QString's ordering compares UTF-16 units.
    return a.key < b.key;
  });
  entries.clear();
  for (Keyed& item : keyed) entries.append(std::move(item.entry));
}

}  // namespace tools_detail

WorkspaceTools::WorkspaceTools(WorkspaceFsPtr fs) : fs_(std::move(fs)) {}

WorkspaceToolResult WorkspaceTools::runBlocking(const QString& name, const Json& input) const {
  WorkspaceToolResult result;
  try {
    if (name == u"list_files") {
      result = listFiles(*fs_, input);
    } else if (name == u"read_file") {
      result = readFile(*fs_, input);
    } else if (name == u"search_files") {
      result = tools_detail::searchFiles(*fs_, input);
    } else {
      result = {.error = QStringLiteral("outil inconnu : ") + name};
    }
  } catch (const WorkspaceException& error) {
    result = {.error = error.toolMessage(), .path = error.path()};
  } catch (const std::exception& error) {
    result = {.error = QStringLiteral("erreur : ") + QString::fromUtf8(error.what())};
  }
  return boundToolResult(std::move(result));
}

QCoro::Task<WorkspaceToolResult> WorkspaceTools::run(QString name, Json input) const {
  // Named, not a temporary in the co_await expression: GCC 12 destroys such
  // temporaries twice.
  auto work = [tools = WorkspaceTools(fs_), name = std::move(name), input = std::move(input)] {
    return tools.runBlocking(name, input);
  };
  QCoro::Task<WorkspaceToolResult> task = offThread(std::move(work));
  co_return co_await std::move(task);
}

QString WorkspaceTools::filesHintBlocking() const {
  try {
    Tree tree = treeOf(*fs_, {}, 2, kHintEntries, false);
    QString text = tree.lines.join(QLatin1Char('\n'));
    if (text.size() > kHintChars) {
      tree = treeOf(*fs_, {}, 1, kHintEntries, false);
      text = tree.lines.join(QLatin1Char('\n'));
    }
    if (text.size() > kHintChars || (tree.stopped && text.size() > kHintChars - 2)) {
      const qsizetype lastBreak = text.lastIndexOf(QLatin1Char('\n'), kHintChars - 2);
      text.truncate(lastBreak <= 0 ? kHintChars - 2 : lastBreak);
      text += QStringLiteral("\n…");
    } else if (tree.stopped) {
      text += QStringLiteral("\n…");
    }
    return text;
  } catch (const WorkspaceException&) {
    return QString();
  }
}

QCoro::Task<QString> WorkspaceTools::filesHint() const {
  auto work = [tools = WorkspaceTools(fs_)] { return tools.filesHintBlocking(); };
  QCoro::Task<QString> task = offThread(std::move(work));
  co_return co_await std::move(task);
}

QString WorkspaceTools::cutToBytes(const QString& text, qsizetype maxBytes) {
  const QByteArray utf8 = text.toUtf8();
  if (utf8.size() <= maxBytes) return text;
  qsizetype position = maxBytes;
  while (position > 0 && (uchar(utf8[position]) & 0xC0) == 0x80) --position;
  const QString head = QString::fromUtf8(utf8.first(position));
  const qsizetype lastBreak = head.lastIndexOf(QLatin1Char('\n'));
  return lastBreak >= 1 ? head.left(lastBreak) : head;
}

QString formatWorkspaceSize(qint64 bytes) {
  if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
  if (bytes < 1048576) return QString::number(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
  return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

WorkspaceToolResult boundToolResult(WorkspaceToolResult result) {
  if (result.error && result.error->size() > kMaxErrorChars) {
    return {.error = result.error->left(kMaxErrorChars), .path = result.path};
  }
  if (result.output && result.output->toUtf8().size() > kMaxOutputBytes) {
    result.output = WorkspaceTools::cutToBytes(*result.output, kCutOutputBytes) +
                    QStringLiteral("\n[… tronqué à 200 Ko]");
  }
  return result;
}

}  // namespace tavro
