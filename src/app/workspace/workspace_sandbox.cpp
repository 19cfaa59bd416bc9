#include "workspace/workspace_sandbox.h"

#include <array>

#include "util/file_export.h"

namespace tavro {

namespace {

// Plain character tests instead of shared regular expressions: they run on
// worker threads, for every path and every listed entry.

bool isAsciiLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

bool hasControlCharacter(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() <= 0x1F || c.unicode() == 0x7F) return true;
  }
  return false;
}

bool hasDriveLetter(const QString& text) { return text.size() >= 2 && isAsciiLetter(text[0]) && text[1] == u':'; }

// "~" followed by a decimal digit: an 8.3 short name such as PROGRA~1.
bool hasShortName(const QString& segment) {
  for (qsizetype i = 0; i + 1 < segment.size(); ++i) {
    if (segment[i] == u'~' && isAsciiDigit(segment[i + 1])) return true;
  }
  return false;
}

bool isInvisible(char16_t u) {
  return u == 0x00AD || u == 0x180E || (u >= 0x200B && u <= 0x200F) || (u >= 0x202A && u <= 0x202E) ||
         (u >= 0x2060 && u <= 0x206F) || u == 0xFEFF;
}

bool hasInvisible(const QString& segment) {
  for (QChar c : segment) {
    if (isInvisible(c.unicode())) return true;
  }
  return false;
}

constexpr std::array<const char16_t*, 14> kIgnoredDirectories = {
    u".git",  u".ssh",   u".gnupg", u".aws",  u"node_modules", u"build", u".dart_tool",
    u"Pods",  u".gradle", u"dist",  u"vendor", u".idea",       u".venv", u"__pycache__"};

constexpr std::array<const char16_t*, 7> kProtectedNames = {
    u"key.properties", u".npmrc", u".pypirc", u".netrc", u"_netrc", u".git-credentials", u".htpasswd"};

constexpr std::array<const char16_t*, 11> kProtectedEndings = {
    u".pem", u".key", u".p8", u".jks", u".keystore", u".p12", u".pfx", u".ppk", u".kdbx", u".sqlite", u".sqlite3"};

constexpr std::array<const char16_t*, 4> kKeyPrefixes = {u"id_rsa", u"id_dsa", u"id_ecdsa", u"id_ed25519"};

// "service", then "-" or "_" or nothing, then "account", anywhere in the name.
bool mentionsServiceAccount(const QString& lower) {
  static const QString service = QStringLiteral("service");
  static const QString account = QStringLiteral("account");
  for (qsizetype at = lower.indexOf(service); at >= 0; at = lower.indexOf(service, at + 1)) {
    qsizetype next = at + service.size();
    if (lower.mid(next, account.size()) == account) return true;
    if (next < lower.size() && (lower[next] == u'-' || lower[next] == u'_') &&
        lower.mid(next + 1, account.size()) == account) {
      return true;
    }
  }
  return false;
}

}  // namespace

WorkspacePath normalizeWorkspacePath(const QString& path, PathRules rules) {
  const auto refuse = [&path](WorkspaceErrorKind kind) { return WorkspaceException(kind, path); };
  QString text = path.trimmed();
  if (text.contains(QChar(0))) throw refuse(WorkspaceErrorKind::invalidPath);
  if (hasControlCharacter(text)) throw refuse(WorkspaceErrorKind::invalidPath);
  text.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (text.startsWith(u'/')) throw refuse(WorkspaceErrorKind::outside);
  if (text.startsWith(u'~')) throw refuse(WorkspaceErrorKind::outside);
  if (hasDriveLetter(text)) throw refuse(WorkspaceErrorKind::outside);

  WorkspacePath segments;
  for (const QString& piece : text.split(QLatin1Char('/'))) {
    if (piece.isEmpty() || piece == u".") continue;
    if (piece == u"..") throw refuse(WorkspaceErrorKind::outside);
    if (piece.contains(u':') || piece.endsWith(u'.') || piece.endsWith(u' ') || hasShortName(piece) ||
        hasInvisible(piece) || (rules == PathRules::windows && isWindowsDeviceName(piece))) {
      throw refuse(WorkspaceErrorKind::invalidPath);
    }
    segments.append(piece);
  }
  return segments;
}

std::optional<WorkspaceErrorKind> workspaceAccessRefusal(const WorkspacePath& segments, bool isFile) {
  const qsizetype directories = isFile && !segments.isEmpty() ? segments.size() - 1 : segments.size();
  for (qsizetype i = 0; i < directories; ++i) {
    if (isIgnoredDirectory(segments[i])) return WorkspaceErrorKind::ignored;
  }
  if (isFile && !segments.isEmpty() && isProtectedFile(segments.last())) return WorkspaceErrorKind::protectedFile;
  return std::nullopt;
}

void checkWorkspaceAccess(const WorkspacePath& segments, bool isFile) {
  if (const std::optional<WorkspaceErrorKind> kind = workspaceAccessRefusal(segments, isFile)) {
    throw WorkspaceException(*kind, joinWorkspacePath(segments));
  }
}

bool isIgnoredDirectory(const QString& name) {
  for (const char16_t* ignored : kIgnoredDirectories) {
    if (name.compare(QStringView(ignored), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool isProtectedFile(const QString& name) {
  const QString lower = name.toLower();
  for (const char16_t* listed : kProtectedNames) {
    if (lower == QStringView(listed)) return true;
  }
  if (lower.startsWith(u".env")) return true;
  for (const char16_t* prefix : kKeyPrefixes) {
    if (lower.startsWith(QStringView(prefix))) return true;
  }
  if (lower.startsWith(u"credentials") || lower.startsWith(u"secrets.")) return true;
  if (lower.endsWith(u".json") && mentionsServiceAccount(lower)) return true;
  for (const char16_t* ending : kProtectedEndings) {
    if (lower.endsWith(QStringView(ending))) return true;
  }
  return false;
}

bool looksBinary(QByteArrayView bytes) {
  return bytes.first(std::min<qsizetype>(bytes.size(), 8000)).contains('\0');
}

WorkspaceGlob::WorkspaceGlob(const QString& pattern) {
  QString text = pattern;
  text.replace(QLatin1Char('\\'), QLatin1Char('/'));
  nameOnly_ = !text.contains(u'/');
  if (text.startsWith(u"./")) text.remove(0, 2);

  QString regex;
  QString literal;  // escaped as a whole, so surrogate pairs stay together
  int openGroups = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const bool special = c == u'*' || c == u'?' || c == u'{' || ((c == u'}' || c == u',') && openGroups > 0);
    if (!special) {
      literal += c;
      continue;
    }
    regex += QRegularExpression::escape(literal);
    literal.clear();
    if (c == u'*') {
      if (i + 1 < text.size() && text[i + 1] == u'*') {
        if (i + 2 < text.size() && text[i + 2] == u'/') {
          regex += QStringLiteral("(?:.*/)?");
          i += 2;
        } else {
          regex += QStringLiteral(".*");
          i += 1;
        }
      } else {
        regex += QStringLiteral("[^/]*");
      }
    } else if (c == u'?') {
      regex += QStringLiteral("[^/]");
    } else if (c == u'{') {
      regex += QStringLiteral("(?:");
      ++openGroups;
    } else if (c == u'}') {
      regex += QLatin1Char(')');
      --openGroups;
    } else {
      regex += QLatin1Char('|');
    }
  }
  regex += QRegularExpression::escape(literal);
  regex += QString(openGroups, QLatin1Char(')'));
  expression_ = QRegularExpression(QLatin1Char('^') + regex + QLatin1Char('$'),
                                   QRegularExpression::CaseInsensitiveOption);
}

bool WorkspaceGlob::matches(const QString& path) const {
  const QString tested = nameOnly_ ? path.section(QLatin1Char('/'), -1) : path;
  return expression_.match(tested).hasMatch();
}

}  // namespace tavro
