/*
 * Cuts a growing Markdown reply into speakable pieces. Each update replaces the text and scan
 * walks on from position_, one block per pass: fences and tables become notes, paragraphs and
 * finished sentences go through prose, and the results wait in pending_ until take. Whatever could
 * still change with more text stays unconsumed until a later update or until the reply is done.
 */
#include "speech/voice_speech_queue.h"

#include <QRegularExpression>
#include <algorithm>

#include "speech/speakable_text.h"

namespace tavro {

namespace {

using RE = QRegularExpression;

struct QueuePatterns {
  RE fenceOpen{QStringLiteral("^ {0,3}(`{3,}|~{3,})(.*)$")};
  RE tableLine{QStringLiteral("^ {0,3}\\|")};
  // The lookahead leaves a fence or table line unconsumed, so the next pass sees it at the start
  // of a block.
  RE paragraphEnd{QStringLiteral("\\n[ \\t]*\\n|\\n(?= {0,3}(?:`{3}|~{3}|\\|))")};
  // A mark after a digit or capital doesn't end a sentence, so "3. " or "A. " isn't cut. The
  // whitespace must already be there, because a mark at the very end may still grow.
  RE sentenceEnd{QStringLiteral("(?<![\\d\\p{Lu}])[.!?\u2026\u061F\u3002]+(?=\\s)"), RE::UseUnicodePropertiesOption};
  RE budgetCut{QStringLiteral("[.!?\u2026\u061F\u3002]\\s"), RE::UseUnicodePropertiesOption};
  RE whiteSpace{QStringLiteral("\\s+"), RE::UseUnicodePropertiesOption};
};

const QueuePatterns& queuePatterns() {
  static const QueuePatterns patterns;
  return patterns;
}

bool isBlankText(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

}  // namespace

void VoiceSpeechQueue::update(const QString& text, bool done) {
  text_ = text;
  text_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // A reply that got shorter would otherwise leave the offset past its end.
  if (text_.size() < position_) position_ = text_.size();
  scan(done);
}

std::optional<QString> VoiceSpeechQueue::take() {
  if (pending_.isEmpty()) return std::nullopt;
  const QString joined = pending_.join(QStringLiteral("\n\n"));
  pending_.clear();
  return joined;
}

void VoiceSpeechQueue::note(bool& noted, const QString& text) {
  if (noted) return;
  noted = true;
  pending_.append(text);
}

// In the loop, continue means a block was consumed, return means wait for more text, and break
// leaves the rest unspoken, to be consumed at the end if the reply is done.
void VoiceSpeechQueue::scan(bool done) {
  const QueuePatterns& p = queuePatterns();
  const qsizetype size = text_.size();
  while (!stopped_) {
    qsizetype start = position_;
    while (start < size && (text_[start] == QLatin1Char('\n') || text_[start] == QLatin1Char('\r'))) ++start;
    const QStringView rest = QStringView(text_).mid(start);
    if (isBlankText(rest)) break;
    const qsizetype lineBreak = text_.indexOf(QLatin1Char('\n'), start);
    const bool lineOpen = lineBreak < 0;
    const QString firstLine = text_.mid(start, lineOpen ? -1 : lineBreak - start);

    if (const auto fence = p.fenceOpen.match(firstLine); fence.hasMatch()) {
      // The word after the marks may be half written, and it decides whether a note is due.
      if (lineOpen && !done) return;
      const QString info = fence.captured(2).trimmed();
      const QString firstWord = info.split(p.whiteSpace, Qt::SkipEmptyParts).value(0).toLower();
      if (firstWord != QLatin1String("suggestions")) note(codeNoted_, notes_.code);
      if (lineOpen) {
        position_ = size;
        return;
      }
      const QString marks = fence.captured(1);
      // The closing line needs the same character at least as often: a block opened with four
      // backticks isn't closed by three.
      const RE closing(QStringLiteral("^ {0,3}") + RE::escape(marks.left(1)) + QStringLiteral("{%1,}[ \\t]*$").arg(marks.size()),
                       RE::MultilineOption);
      const auto close = closing.match(text_, lineBreak + 1);
      if (!close.hasMatch()) break;
      // A closing line at the very end of the text may still gain characters that make it ordinary
      // code.
      if (close.capturedEnd() < size || done) {
        position_ = close.capturedEnd();
        continue;
      }
      return;
    }

    if (p.tableLine.match(firstLine).hasMatch()) {
      if (lineOpen && !done) return;
      note(tableNoted_, notes_.table);
      // The table ends at the first line that is not one of its rows.
      qsizetype end = -1;
      qsizetype at = lineOpen ? size : lineBreak + 1;
      while (end < 0) {
        if (at >= size) {
          if (!done) return;
          end = size;
          break;
        }
        const qsizetype next = text_.indexOf(QLatin1Char('\n'), at);
        const bool complete = next >= 0;
        const QString line = text_.mid(at, complete ? next - at : -1);
        if (p.tableLine.match(line).hasMatch()) {
          at = complete ? next + 1 : size;
          continue;
        }
        // A last line of blanks only may still turn into a row. In "|a|\n|b|\nText" the line at
        // offset 8 is no row, so the table ends there and "Text" becomes prose.
        if (!complete && isBlankText(line) && !done) return;
        end = at;
      }
      position_ = end;
      continue;
    }

    if (const auto paragraph = p.paragraphEnd.match(text_, start); paragraph.hasMatch()) {
      prose(text_.mid(start, paragraph.capturedStart() - start));
      position_ = paragraph.capturedEnd();
      continue;
    }
    if (done) {
      prose(text_.mid(start));
      position_ = size;
      return;
    }
    // Speak what is complete: whole lines and whole sentences.
    qsizetype cut = text_.lastIndexOf(QLatin1Char('\n')) + 1;
    cut = std::max(cut, start);
    // Adds finished sentences of the last, open line: "Hello there. How are" is cut at 12, and "
    // How are" waits.
    for (auto it = p.sentenceEnd.globalMatch(text_, start); it.hasNext();) cut = std::max(cut, it.next().capturedEnd());
    if (cut > start) {
      prose(text_.mid(start, cut - start));
      position_ = cut;
    }
    return;
  }
  if (done) position_ = size;
}

void VoiceSpeechQueue::prose(const QString& markdown) {
  const QString spoken = cleanSpokenText(speakableText(markdown));
  if (spoken.isEmpty()) return;
  const int left = kBudget - queued_;
  if (spoken.size() <= left) {
    pending_.append(spoken);
    queued_ += int(spoken.size());
    return;
  }
  // With 2400 characters queued and 300 more to come, 100 are left; these are cut back to their
  // last sentence mark followed by a space. Without such a mark only the note is spoken.
  const QString head = spoken.left(std::max(left, 0));
  qsizetype lastCut = -1;
  for (auto it = queuePatterns().budgetCut.globalMatch(head); it.hasNext();) lastCut = it.next().capturedStart();
  if (lastCut > 0) pending_.append(head.left(lastCut + 1));
  pending_.append(notes_.more);
  stopped_ = true;
}

}  // namespace tavro
