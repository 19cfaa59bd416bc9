/*
 * Decides which file paths a project may hold, and orders, tags and measures files for display.
 * Normalizing trims the path, checks its length and depth, then tests each segment against the
 * character rule and the folder list, and finally judges the last segment as a file name. The name
 * tables are matched with regard to case, whereas extensions are lower-cased first, so "Main.PY"
 * passes but "makefile" does not. The functions share only constant tables and keep no state
 * between calls.
 */
#include "models/project_paths.h"

#include <QList>
#include <algorithm>
#include <array>
#include <string_view>

namespace tavro {

namespace {

constexpr qsizetype kMaxPathLength = 200;
constexpr qsizetype kMaxSegments = 10;

constexpr std::array<std::string_view, 8> kExcludedDirs{".git", "node_modules", "vendor",      "build",
                                                        "dist", ".dart_tool",   "__pycache__", ".venv"};

constexpr std::array<std::string_view, 12> kDotFiles{
    ".gitignore", ".gitattributes", ".editorconfig", ".htaccess", ".env.example", ".prettierrc",
    ".eslintrc",  ".eslintrc.json", ".npmrc",        ".nvmrc",    ".babelrc",     ".dockerignore"};

constexpr std::array<std::string_view, 9> kBareNames{"Dockerfile", "Makefile", "Procfile", "Gemfile", "Rakefile",
                                                     "artisan",    "LICENSE",  "README",   "gradlew"};

// These are refused by full name because their extensions, "json" and "lock", are accepted ones.
// Another name such as "Cargo.lock" still passes.
constexpr std::array<std::string_view, 4> kLockFiles{"package-lock.json", "composer.lock", "pubspec.lock", "yarn.lock"};

// Entries must be lower case, since lastExtension lowers what it is compared with. The size must
// equal the number of entries: a larger one would pad the table with empty names, and an empty
// extension would then match.
constexpr std::array<std::string_view, 87> kExtensions{
    "html",  "htm",   "css",      "scss",         "sass",    "less",       "js",     "mjs",    "cjs",  "jsx", "ts",
    "tsx",   "vue",   "svelte",   "astro",        "json",    "jsonc",      "md",     "mdx",    "txt",  "svg", "xml",
    "yaml",  "yml",   "toml",     "ini",          "cfg",     "conf",       "php",    "py",     "pyi",  "rb",  "go",
    "mod",   "sum",   "rs",       "java",         "kt",      "kts",        "swift",  "dart",   "arb",  "c",   "h",
    "cc",    "cpp",   "hpp",      "cs",           "fs",      "vb",         "sql",    "sh",     "bash", "zsh", "ps1",
    "bat",   "cmd",   "gradle",   "properties",   "graphql", "gql",        "prisma", "csv",    "tsv",  "lua", "r",
    "scala", "ex",    "exs",      "erl",          "hrl",     "hs",         "clj",    "elm",    "sol",  "tf",  "hcl",
    "proto", "plist", "xcconfig", "entitlements", "pbxproj", "storyboard", "xib",    "csproj", "sln",  "lock"};

// The size is passed along because a string_view need not end in a zero character.
template <size_t N>
bool listed(const std::array<std::string_view, N>& names, QStringView text) {
  return std::any_of(names.begin(), names.end(), [text](std::string_view name) {
    return text == QLatin1String(name.data(), qsizetype(name.size()));
  });
}

// Refusing an empty segment is what rejects "/a", "a//b" and "a/", as splitting at the slashes
// keeps empty parts. Backslashes, colons and blanks inside a path fail the character test.
bool plainSegment(QStringView segment) {
  if (segment.isEmpty()) return false;
  return std::all_of(segment.begin(), segment.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' || u == '_' ||
           u == '-';
  });
}

// The order matters: a leading dot is settled by its own list alone, so ".env.example" passes and
// ".env" does not. Bare names come before the extension test, which they would fail, and lock
// files must be refused before their extension admits them.
bool acceptedFileName(QStringView name) {
  if (name.startsWith(u'.')) return listed(kDotFiles, name);
  if (listed(kBareNames, name)) return true;
  if (listed(kLockFiles, name)) return false;
  const QString extension = lastExtension(name);
  return !extension.isEmpty() && listed(kExtensions, extension);
}

QChar lowered(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return (u >= 'A' && u <= 'Z') ? QChar(char16_t(u + 32)) : c;
  return c.toLower();
}

}  // namespace

std::optional<QString> normalizeProjectPath(QStringView path) {
  QStringView text = path.trimmed();
  while (text.startsWith(u"./")) text = text.mid(2);
  // Measured after trimming, in UTF-16 units: 200 pass, 201 do not.
  if (text.isEmpty() || text.size() > kMaxPathLength) return std::nullopt;
  const QList<QStringView> segments = text.split(u'/');
  if (segments.size() > kMaxSegments) return std::nullopt;
  for (qsizetype i = 0; i < segments.size(); ++i) {
    const QStringView segment = segments.at(i);
    // plainSegment lets dots through, so these two are ruled out by name.
    if (segment == u"." || segment == u"..") return std::nullopt;
    // The folder list applies to the last segment too, so a file called "build" is refused.
    if (!plainSegment(segment) || listed(kExcludedDirs, segment)) return std::nullopt;
    const bool directory = i + 1 < segments.size();
    // Only folders are refused here for a leading dot; a last segment like ".gitignore" is left to
    // acceptedFileName.
    if (directory && segment.startsWith(u'.')) return std::nullopt;
  }
  if (!acceptedFileName(segments.last())) return std::nullopt;
  return text.toString();
}

bool isProjectExtension(QStringView extension) { return listed(kExtensions, extension); }

QString lastExtension(QStringView path) {
  const QStringView name = path.mid(path.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  // Covers both no dot (-1) and a leading one (0): ".npmrc" gives nothing, ".eslintrc.json" gives
  // "json".
  if (dot <= 0) return {};
  return name.mid(dot + 1).toString().toLower();
}

// Walks both paths one segment at a time. "src/z.js" sorts before "a.js" because only the first
// still has a slash. Paths that differ only in case compare as 0, so a zero doesn't prove that
// they are the same path.
int compareProjectPaths(QStringView a, QStringView b) {
  qsizetype i = 0;
  qsizetype j = 0;
  while (true) {
    const qsizetype slashA = a.indexOf(u'/', i);
    const qsizetype slashB = b.indexOf(u'/', j);
    // A folder comes before a file at the same level.
    if ((slashA >= 0) != (slashB >= 0)) return slashA >= 0 ? -1 : 1;
    const QStringView x = a.mid(i, (slashA >= 0 ? slashA : a.size()) - i);
    const QStringView y = b.mid(j, (slashB >= 0 ? slashB : b.size()) - j);
    const qsizetype length = std::min(x.size(), y.size());
    for (qsizetype k = 0; k < length; ++k) {
      const char16_t cx = lowered(x.at(k)).unicode();
      const char16_t cy = lowered(y.at(k)).unicode();
      if (cx != cy) return cx < cy ? -1 : 1;
    }
    // One name is the beginning of the other; the shorter goes first, "app" before "app2".
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    // The slash test above ensures that b has no further segment either.
    if (slashA < 0) return 0;
    i = slashA + 1;
    j = slashB + 1;
  }
}

QString fileLangOf(QStringView path) {
  const QString extension = lastExtension(path);
  if (extension == u"htm") return QStringLiteral("html");
  if (extension == u"mjs" || extension == u"cjs" || extension == u"jsx") return QStringLiteral("js");
  if (extension == u"markdown") return QStringLiteral("md");
  return extension;
}

int countLines(QStringView text) {
  if (text.isEmpty()) return 0;
  return int(text.count(u'\n')) + 1;
}

// Counts without encoding: "a" takes 1 byte, "é" 2, "€" 3 and an emoji stored as a surrogate pair
// 4, so the four together give 10.
qint64 utf8Length(QStringView text) {
  qint64 bytes = 0;
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t u = text.at(i).unicode();
    if (u < 0x80) {
      bytes += 1;
    } else if (u < 0x800) {
      bytes += 2;
    } else if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
      bytes += 4;
      // Skips the low half, which would otherwise be counted again as a lone surrogate with 3
      // bytes.
      ++i;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

}  // namespace tavro
