#include "models/answer.h"

#include <QRegularExpression>
#include <algorithm>

#include "models/chat_message.h"
#include "models/message_memo.h"
#include "models/project_paths.h"

namespace tavro {

namespace {

constexpr int kMaxSuggestions = 3;

enum class Special { none, file, delete_, legacy, suggestions };

/// "^ {0,3}(`{3,})(.*)$": the opening ticks and the rest of the line.
struct Fence {
  qsizetype ticks = 0;
  QStringView info;
};

std::optional<Fence> fenceOpen(QStringView line) {
  qsizetype i = 0;
  while (i < 3 && i < line.size() && line.at(i) == u' ') ++i;
  const qsizetype start = i;
  while (i < line.size() && line.at(i) == u'`') ++i;
  if (i - start < 3) return std::nullopt;
  return Fence{i - start, line.mid(i)};
}

/// "^ {0,3}`{1,2}$"
bool partialTicks(QStringView line) {
  qsizetype i = 0;
  while (i < 3 && i < line.size() && line.at(i) == u' ') ++i;
  const qsizetype ticks = line.size() - i;
  return ticks >= 1 && ticks <= 2 && line.mid(i).count(u'`') == ticks;
}

/// "^ {0,3}`{3,}[^`]*$"
bool partialFence(QStringView line) {
  const auto fence = fenceOpen(line);
  return fence && !fence->info.contains(u'`');
}

/// At most three blanks, at least as many ticks as the opener, then only
/// ticks and blanks.
bool closesFence(QStringView line, qsizetype ticks) {
  qsizetype i = 0;
  while (i < line.size() && line.at(i).isSpace()) ++i;
  if (i > 3) return false;
  qsizetype run = 0;
  while (i + run < line.size() && line.at(i + run) == u'`') ++run;
  if (run < ticks) return false;
  const QStringView rest = line.mid(i + run);
  return std::all_of(rest.begin(), rest.end(), [](QChar c) { return c == u'`' || c.isSpace(); });
}

/// The path of a file= attribute, quoted or bare.
std::optional<QString> fileAttribute(QStringView info) {
  static const QRegularExpression attribute(
      QStringLiteral(R"re((?:^|\s)file\s*=\s*(?:"([^"]*)"|'([^']*)'|(\S+)))re"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  if (!info.contains(u'=')) return std::nullopt;
  const auto match = attribute.match(info);
  if (!match.hasMatch()) return std::nullopt;
  for (int group = 1; group <= 3; ++group) {
    if (match.capturedStart(group) >= 0) return match.captured(group);
  }
  return std::nullopt;
}

bool nextFileOpener(QStringView line) {
  const auto fence = fenceOpen(line);
  return fence && fence->ticks == 3 && fileAttribute(fence->info).has_value();
}

QString firstWord(QStringView info) {
  const auto end = std::find_if(info.begin(), info.end(), [](QChar c) { return c.isSpace(); });
  return info.first(end - info.begin()).toString().toLower();
}

/// "^(?:[-*•]|\d+[.)])\s+" removed once.
QStringView withoutBullet(QStringView line) {
  qsizetype i = 0;
  if (!line.isEmpty() && (line.at(0) == u'-' || line.at(0) == u'*' || line.at(0) == u'\u2022')) {
    i = 1;
  } else {
    while (i < line.size() && line.at(i).unicode() >= '0' && line.at(i).unicode() <= '9') ++i;
    if (i == 0 || i >= line.size() || (line.at(i) != u'.' && line.at(i) != u')')) return line;
    ++i;
  }
  qsizetype blanks = i;
  while (blanks < line.size() && line.at(blanks).isSpace()) ++blanks;
  return blanks > i ? line.mid(blanks) : line;
}

/// The text spanning lines [first, end) of the split text.
QStringView span(const QList<QStringView>& lines, qsizetype first, qsizetype end) {
  if (first >= end) return {};
  const QChar* begin = lines.at(first).data();
  const QStringView last = lines.at(end - 1);
  return QStringView(begin, last.data() + last.size());
}

bool blank(QStringView line) { return line.trimmed().isEmpty(); }

/// Without its leading and trailing blank lines, trimmed at its end.
QStringView cleanSegment(const QList<QStringView>& lines, qsizetype first, qsizetype end) {
  while (first < end && blank(lines.at(first))) ++first;
  while (end > first && blank(lines.at(end - 1))) --end;
  QStringView text = span(lines, first, end);
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return text;
}

Special specialOf(const QString& language, bool hasPath, bool legacyTaken) {
  if (language == u"suggestions") return Special::suggestions;
  if (!hasPath) return language.startsWith(u"html") && !legacyTaken ? Special::legacy : Special::none;
  return language == u"delete" ? Special::delete_ : Special::file;
}

}  // namespace

bool AnswerBuild::closed() const {
  return std::all_of(d_.blocks.begin(), d_.blocks.end(), [](const FileBlock& b) { return b.closed(); });
}

AnswerView parseAnswer(QStringView text, bool live) {
  const QList<QStringView> lines = text.split(u'\n');
  const qsizetype openLine = live && !text.endsWith(u'\n') ? lines.size() - 1 : -1;

  // Prose segments as ranges of lines: every segment is contiguous.
  QList<std::pair<qsizetype, qsizetype>> segments{{0, 0}};
  const auto extend = [&segments](qsizetype end) { segments.last().second = end; };
  QList<FileBlock> blocks;
  QStringList suggestions;
  bool fileTaken = false;
  bool legacyTaken = false;

  qsizetype i = 0;
  while (i < lines.size()) {
    const QStringView line = lines.at(i);
    auto fence = fenceOpen(line);
    if (fence && fence->info.contains(u'`')) fence.reset();
    if (!fence) {
      if (i == openLine && partialTicks(line)) break;
      extend(++i);
      continue;
    }
    if (i == openLine) break;

    const QStringView info = fence->info.trimmed();
    const std::optional<QString> path = fileAttribute(info);
    QString language = firstWord(info);
    if (language.startsWith(u"file=")) language.clear();
    const Special kind = specialOf(language, path.has_value(), legacyTaken);
    const bool fileLike = kind == Special::file || kind == Special::delete_;

    qsizetype end = i + 1;
    bool closed = false;
    bool fenceConsumed = false;
    for (; end < lines.size(); ++end) {
      const QStringView body = lines.at(end);
      if (closesFence(body, fence->ticks)) {
        closed = fenceConsumed = true;
        break;
      }
      if (fileLike && fence->ticks == 3 && nextFileOpener(body)) {
        closed = end != openLine;
        break;
      }
      if (end == openLine && (partialTicks(body) || (kind != Special::none && partialFence(body)))) break;
    }
    const qsizetype bodyFirst = i + 1;
    const qsizetype next = fenceConsumed ? end + 1 : end;

    if (kind == Special::none) {
      extend(next);
    } else {
      segments.append({next, next});
      const QStringView body = span(lines, bodyFirst, end);
      switch (kind) {
        case Special::legacy:
          blocks.append(FileBlock({.path = QStringLiteral("index.html"),
                                   .language = QStringLiteral("html"),
                                   .content = body.toString(),
                                   .closed = closed}));
          legacyTaken = true;
          break;
        case Special::suggestions:
          for (qsizetype k = bodyFirst; k < end && suggestions.size() < kMaxSuggestions; ++k) {
            const QStringView entry = withoutBullet(lines.at(k).trimmed()).trimmed();
            if (!entry.isEmpty()) suggestions.append(entry.toString());
          }
          break;
        case Special::delete_:
        case Special::file:
          if (const auto accepted = normalizeProjectPath(*path)) {
            const bool deleted = kind == Special::delete_;
            blocks.append(FileBlock({.path = *accepted,
                                     .language = deleted ? QString() : language,
                                     .content = deleted ? QString() : body.toString(),
                                     .closed = closed,
                                     .deleted = deleted}));
            fileTaken = true;
          }
          break;
        case Special::none:
          break;
      }
    }
    if (!closed) break;
    i = next;
  }

  QString prose;
  for (const auto& [first, end] : segments) {
    const QStringView cleaned = cleanSegment(lines, first, end);
    if (cleaned.isEmpty()) continue;
    if (!prose.isEmpty()) prose += QLatin1String("\n\n");
    prose += cleaned;
  }
  AnswerView::Data view{.prose = prose, .build = std::nullopt, .suggestions = suggestions};
  if (!blocks.isEmpty()) view.build = AnswerBuild({.blocks = blocks, .legacyOnly = legacyTaken && !fileTaken});
  return AnswerView(std::move(view));
}

std::shared_ptr<const AnswerView> answerOf(const ChatMessage& message) {
  thread_local MessageMemo<std::shared_ptr<const AnswerView>> answers;
  if (const auto* kept = answers.find(message)) return *kept;
  return answers.store(message, std::make_shared<const AnswerView>(parseAnswer(message.content(), message.isLive())));
}

}  // namespace tavro
