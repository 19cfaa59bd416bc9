/*
 * Splits a reply written in Markdown into prose, file blocks and suggestions. Complete lines go
 * through `readLine`, which either continues the open block or lets `readOutside` look for a new
 * fence; the unfinished tail goes through `feedUnfinishedLine`, which can only add prose. The
 * state holds positions in the text (`lineStart_`, `fed_`, `block_.bodyStart`) instead of copies
 * of block bodies, so each call must be given a text that begins with what was read before. `view`
 * finishes the last line and any open block on a copy of the reader, so the reader itself can go
 * on.
 */
#include "models/answer_reader.h"

#include <QRegularExpression>
#include <algorithm>

#include "models/project_paths.h"

namespace tavro {

namespace {

constexpr int kMaxSuggestions = 3;

/// "^ {0,3}(`{3,})(.*)$": the opening ticks and the rest of the line.
struct Fence {
  qsizetype ticks = 0;
  QStringView info;
};

// "  ````html" gives ticks = 4 and info "html". With four leading blanks the scan stops at the
// fourth, finds no tick there and returns nothing. The info is neither trimmed nor checked for
// ticks; callers do that.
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
  // The count must equal the whole rest of the line, so "`a" fails, and a blank line fails because
  // it has no tick at all.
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
  // A shorter run stays in the body, which lets a block opened with four ticks contain "```"
  // lines.
  if (run < ticks) return false;
  const QStringView rest = line.mid(i + run);
  return std::all_of(rest.begin(), rest.end(), [](QChar c) { return c == u'`' || c.isSpace(); });
}

/// The path of a file= attribute, quoted or bare.
std::optional<QString> fileAttribute(QStringView info) {
  // `file` must begin the info or follow a blank, so "profile=x" does not match. Quoted paths may
  // contain blanks; a bare one ends at the first blank.
  static const QRegularExpression attribute(
      QStringLiteral(R"re((?:^|\s)file\s*=\s*(?:"([^"]*)"|'([^']*)'|(\S+)))re"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  if (!info.contains(u'=')) return std::nullopt;
  const auto match = attribute.match(info);
  if (!match.hasMatch()) return std::nullopt;
  for (int group = 1; group <= 3; ++group) {
    // A group that took no part starts at -1. Testing the start and not the text makes file=""
    // count as a path that is present but empty.
    if (match.capturedStart(group) >= 0) return match.captured(group);
  }
  return std::nullopt;
}

// Only an opener of exactly three ticks with a file attribute counts, such as "```js file=a.js".
// It lets a file block without a closing fence end where the next file begins.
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
    // Digits need a "." or ")" after them to be a list number, so "2024" comes back whole.
    if (i == 0 || i >= line.size() || (line.at(i) != u'.' && line.at(i) != u')')) return line;
    ++i;
  }
  qsizetype blanks = i;
  while (blanks < line.size() && line.at(blanks).isSpace()) ++blanks;
  // Without a blank after the marker the line is kept: "1. Add tests" becomes "Add tests", but
  // "1.5 times" and "-5" stay as they are.
  return blanks > i ? line.mid(blanks) : line;
}

}  // namespace

// Commits the range up to its last non-blank character and notes in `waitFrom_` where the blanks
// after it begin. The next commit starts from there and so brings them along: "Hi \n" commits "Hi"
// and waits from 2, then "you" commits from 2 and the prose reads "Hi \nyou".
void AnswerReader::Prose::put(QStringView text, qsizetype from, qsizetype to) {
  qsizetype i = from;
  bool separated = false;
  if (!started_) {
    // Blank lines before the segment's first text are dropped; the blanks
    // that begin its first line stay.
    for (; i < to; ++i) {
      const QChar c = text.at(i);
      if (c == u'\n') {
        waitFrom_ = -1;
      } else if (!c.isSpace()) {
        break;
      } else if (waitFrom_ < 0) {
        waitFrom_ = i;
      }
    }
    // Only blanks so far: the segment stays unstarted, but `waitFrom_` keeps the start of a
    // possible indentation for the next call.
    if (i == to) return;
    started_ = true;
    separated = length_ > 0;
  }
  qsizetype last = to;
  while (last > i && text.at(last - 1).isSpace()) --last;
  if (last > i) {
    commit(text, waitFrom_ >= 0 ? waitFrom_ : i, last, separated);
    waitFrom_ = -1;
  }
  // An earlier waiting position is kept, so blanks spread over several calls stay one run.
  if (last < to && waitFrom_ < 0) waitFrom_ = last;
}

void AnswerReader::Prose::commit(QStringView text, qsizetype from, qsizetype to, bool separated) {
  // The prose stays verbatim while each commit starts exactly where the last one ended. A
  // separator or a skipped stretch ends that for good, and the prefix not copied until now must be
  // stored before anything is appended.
  if (verbatim_ && (separated || from != length_)) {
    verbatim_ = false;
    if (!copying_) text_.append(text.first(length_));
  }
  if (copying_ || !verbatim_) {
    if (separated) text_.append(u"\n\n");
    text_.append(text.mid(from, to - from));
  }
  // Counted even when nothing is copied, because the length alone then describes the prose.
  length_ += (separated ? 2 : 0) + to - from;
}

GrowingText AnswerReader::Prose::text(QStringView from) const {
  if (copying_ || !verbatim_) return text_;
  return GrowingText(from.first(length_).toString());
}

// `length_` is kept: when it is above zero, the next segment's first text gets the blank line
// before it.
void AnswerReader::Prose::endSegment() {
  waitFrom_ = -1;
  started_ = false;
}

void AnswerReader::read(QStringView text) {
  // The tail left by the last call holds no newline, so the search starts at `read_`, while the
  // line itself still starts at `lineStart_`. After "ab", reading "ab\ncd" finds the newline at 2
  // and reads the line from 0 to 2.
  qsizetype from = read_;
  for (;;) {
    const qsizetype newline = text.indexOf(u'\n', from);
    if (newline < 0) break;
    readLine(text, lineStart_, newline, true);
    lineStart_ = fed_ = newline + 1;
    head_ = LineHead{.scanned = lineStart_};
    from = lineStart_;
  }
  read_ = text.size();
  feedUnfinishedLine(text);
}

// The prose of the line being written shows as soon as the line can no
// longer become what a live reply hides: ticks being typed, or a fence
// (outside code: "^ {0,3}(`{1,2}|`{3,}[^`]*)$"; inside ordinary code only
// the ticks). Until then its blanks and ticks wait.
void AnswerReader::feedUnfinishedLine(QStringView text) {
  if (lineStart_ >= text.size()) return;
  if (inBlock_ && block_.kind != Special::none) return;
  if (!head_.decided) {
    const bool outside = !inBlock_;
    LineHead& h = head_;
    // Scanning resumes at `scanned`, so each character of a long line is examined once however
    // many deltas bring it.
    for (qsizetype i = std::max(h.scanned, lineStart_); i < text.size() && !h.decided; ++i) {
      const QChar c = text.at(i);
      if (h.ticks == 0) {
        if (c == u' ' && h.spaces < 3) {
          ++h.spaces;
        } else if (c == u'`') {
          h.ticks = 1;
        } else {
          h.decided = true;
        }
      } else if (!h.info) {
        if (c == u'`') {
          ++h.ticks;
          // Inside ordinary code a closing fence is itself prose, so three ticks have nothing left
          // to hide. Outside, they may open a special block and must wait.
          if (!outside && h.ticks > 2) h.decided = true;
        } else if (outside && h.ticks >= 3) {
          h.info = true;
        } else {
          h.decided = true;
        }
      } else if (c == u'`') {
        // A tick in the info rules out a fence, so "```a`" can be shown at once.
        h.decided = true;
      }
    }
    h.scanned = text.size();
    if (!h.decided) return;
  }
  putProse(text, fed_, text.size(), false);
  fed_ = text.size();
}

void AnswerReader::readLine(QStringView text, qsizetype start, qsizetype end, bool newline) {
  if (!inBlock_) {
    readOutside(text, start, end, newline);
    return;
  }
  const QStringView line = text.mid(start, end - start);
  if (closesFence(line, block_.ticks)) {
    if (block_.kind == Special::none) {
      putProse(text, start, end, newline);
    } else {
      // `start - 1` leaves out the newline before the fence. When the fence is the first body
      // line, that falls before `bodyStart`, and the maximum gives an empty body.
      endBlock(text, true, std::max(block_.bodyStart, start - 1));
    }
    inBlock_ = false;
    return;
  }
  const bool fileLike = block_.kind == Special::file || block_.kind == Special::delete_;
  if (fileLike && block_.ticks == 3 && nextFileOpener(line)) {
    endBlock(text, true, std::max(block_.bodyStart, start - 1));
    inBlock_ = false;
    // The same line is read again as an opener, so the file block before it has to be ended first.
    readOutside(text, start, end, newline);
    return;
  }
  // File, delete and legacy lines need no work here, since `endBlock` cuts their body out of the
  // text in one piece.
  if (block_.kind == Special::none) {
    putProse(text, start, end, newline);
  } else if (block_.kind == Special::suggestions) {
    addSuggestion(line);
  }
}

void AnswerReader::readOutside(QStringView text, qsizetype start, qsizetype end, bool newline) {
  const QStringView line = text.mid(start, end - start);
  auto fence = fenceOpen(line);
  if (fence && fence->info.contains(u'`')) fence.reset();
  if (!fence) {
    putProse(text, start, end, newline);
    return;
  }
  const QStringView info = fence->info.trimmed();
  std::optional<QString> path = fileAttribute(info);
  QString language = firstWord(info);
  if (language.startsWith(u"file=")) language.clear();
  Special kind = Special::file;
  if (language == u"suggestions") {
    kind = Special::suggestions;
  } else if (!path) {
    // Only the first html block without a path becomes a page; once `legacyTaken_` is set, later
    // ones remain prose.
    kind = language.startsWith(u"html") && !legacyTaken_ ? Special::legacy : Special::none;
  } else if (language == u"delete") {
    kind = Special::delete_;
  }
  inBlock_ = true;
  // The body starts after the opener's newline. If the opener ends the text, this lies one past
  // the end, which `endBlock` treats as an empty body.
  block_ = Block{kind, fence->ticks, std::move(path), std::move(language), end + 1};
  if (kind == Special::none) {
    putProse(text, start, end, newline);
  } else {
    prose_.endSegment();
  }
}

// The line's '\n' (at `end` when `newline`) belongs to the prose too.
void AnswerReader::putProse(QStringView text, qsizetype start, qsizetype end, bool newline) {
  // Part of the line may already have been fed while unfinished; starting at `fed_` keeps it from
  // being written twice.
  const qsizetype from = std::max(start, fed_);
  const qsizetype to = newline ? end + 1 : end;
  if (from < to) prose_.put(text, from, to);
}

// The block ends: its body runs from its first line to `bodyEnd`.
void AnswerReader::endBlock(QStringView text, bool closed, qsizetype bodyEnd) {
  const auto body = [&] {
    return bodyEnd > block_.bodyStart ? text.mid(block_.bodyStart, bodyEnd - block_.bodyStart).toString() : QString();
  };
  switch (block_.kind) {
    case Special::legacy:
      blocks_.append(FileBlock({.path = QStringLiteral("index.html"),
                                .language = QStringLiteral("html"),
                                .content = body(),
                                .closed = closed}));
      legacyTaken_ = true;
      break;
    case Special::delete_:
    case Special::file:
      // The path is set for both kinds, as `readOutside` chooses them only when it found one. A
      // path that is not accepted drops the block without a trace in the prose.
      if (const auto accepted = normalizeProjectPath(*block_.path)) {
        const bool deleted = block_.kind == Special::delete_;
        blocks_.append(FileBlock({.path = *accepted,
                                  .language = deleted ? QString() : block_.language,
                                  .content = deleted ? QString() : body(),
                                  .closed = closed,
                                  .deleted = deleted}));
        fileTaken_ = true;
      }
      break;
    case Special::suggestions:
    case Special::none:
      break;
  }
}

void AnswerReader::addSuggestion(QStringView line) {
  if (suggestions_.size() >= kMaxSuggestions) return;
  // Trimmed first so that a bullet stands at index 0, where `withoutBullet` looks for it.
  const QStringView entry = withoutBullet(line.trimmed()).trimmed();
  if (!entry.isEmpty()) suggestions_.append(entry.toString());
}

AnswerView AnswerReader::view(QStringView text, bool live, const QString* whole) const {
  AnswerReader s = *this;
  const qsizetype end = text.size();
  if (!live || lineStart_ >= end) {
    // The last line is read as a whole line, and a block still open ends
    // with the text.
    s.readLine(text, lineStart_, end, false);
    if (s.inBlock_) s.endBlock(text, false, end);
  } else if (inBlock_ && block_.kind != Special::none) {
    // A live reply's last line may be half written: a closing fence ends the
    // block, ticks or the next opener being typed end its body before them.
    const QStringView line = text.mid(lineStart_);
    const bool fileLike = block_.kind == Special::file || block_.kind == Special::delete_;
    const qsizetype beforeLine = std::max(block_.bodyStart, lineStart_ - 1);
    if (closesFence(line, block_.ticks)) {
      s.endBlock(text, true, beforeLine);
    } else if ((fileLike && block_.ticks == 3 && nextFileOpener(line)) || partialTicks(line) || partialFence(line)) {
      s.endBlock(text, false, beforeLine);
    } else {
      if (block_.kind == Special::suggestions) s.addSuggestion(line);
      s.endBlock(text, false, end);
    }
  }
  // Otherwise the last line is prose, given as soon as it could not hide.
  // A finished reply's prose keeps no room to grow, and one that is the
  // text's beginning is a prefix of that text rather than a copy.
  GrowingText prose;
  if (live) {
    prose = s.prose_.text(text);
  } else if (whole && s.prose_.verbatim()) {
    prose = GrowingText(*whole).prefix(s.prose_.size());
  } else {
    prose = s.prose_.text(text).squeezed();
  }
  AnswerView::Data data{.prose = prose,
                        .build = std::nullopt,
                        .suggestions = s.suggestions_};
  if (!s.blocks_.isEmpty()) data.build = AnswerBuild({.blocks = s.blocks_, .legacyOnly = s.legacyTaken_ && !s.fileTaken_});
  return AnswerView(std::move(data));
}

}  // namespace tavro
