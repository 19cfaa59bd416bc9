/*
 * Reduces Markdown to prose by an ordered series of pattern passes, then packs prose into chunks
 * for a speech engine. The two steps are separate calls, the output of the first being fit input
 * for the second, where a builder joins sentences up to the size limit. A lighter pass cleans
 * fragments on its own. The patterns are the only shared state; they are built on first use and
 * not changed afterwards.
 */
#include "speech/speakable_text.h"

#include <QRegularExpression>

namespace tavro {

namespace {

// Counts QString's UTF-16 units, joining spaces included.
constexpr int kChunkMax = 600;

using RE = QRegularExpression;
constexpr auto kUnicode = RE::UseUnicodePropertiesOption;
constexpr auto kLines = RE::MultilineOption | RE::UseUnicodePropertiesOption;

// Built once and shared: a reply is turned into speech many times over.
struct SpeakablePatterns {
  // The \z alternative lets an unclosed fence run to the end of the text, so code still being
  // written is dropped too.
  RE fencedBlock{QStringLiteral("```[\\s\\S]*?(?:```|\\z)")};
  RE image{QStringLiteral("!\\[([^\\]]*)\\]\\([^)]*\\)")};
  RE link{QStringLiteral("\\[([^\\]]+)\\]\\([^)]*\\)")};
  RE bareUrl{QStringLiteral("https?://\\S+"), kUnicode};
  RE inlineCode{QStringLiteral("`([^`]*)`")};
  RE tableRule{QStringLiteral("^\\s*\\|?\\s*:?-{3,}:?\\s*(\\|\\s*:?-{3,}:?\\s*)*\\|?\\s*$"), kLines};
  RE hr{QStringLiteral("^\\s*([-*_])(\\s*\\1){2,}\\s*$"), kLines};
  RE heading{QStringLiteral("^\\s{0,3}#{1,6}\\s*"), kLines};
  RE quote{QStringLiteral("^\\s*>\\s?"), kLines};
  RE bullet{QStringLiteral("^\\s*[-*+]\\s+"), kLines};
  // The same mark must stand on both sides and touch the text inside, so "a * b * c" keeps its
  // stars.
  RE emphasis{QStringLiteral("(\\*\\*|__|\\*|_|~~)(?=\\S)([\\s\\S]*?\\S)\\1"), kUnicode};
  RE htmlTag{QStringLiteral("<[^>]+>")};
  RE pipes{QStringLiteral("\\s*\\|\\s*"), kUnicode};
  RE spacesInLine{QStringLiteral("[ \\t]+")};
  RE blankLines{QStringLiteral("\\n{3,}")};
  RE commaTrim{QStringLiteral("^,\\s*|,\\s*$"), kUnicode};
  RE paragraphBreak{QStringLiteral("\\n\\s*\\n"), kUnicode};
  RE sentenceEnd{QStringLiteral("(?<=[.!?\u2026\u061F\u3002])\\s+"), kUnicode};
  RE leftoverBackticks{QStringLiteral("`+")};
  RE leftoverStars{QStringLiteral("\\*{1,3}(?=\\S)|(?<=\\S)\\*{1,3}"), kUnicode};
  // An underscore between letters or digits stays: "snake_case" is untouched, while "_word" loses
  // its mark.
  RE leftoverUnderscores{QStringLiteral("(?<![\\p{L}\\p{N}])_{1,3}(?=\\S)|(?<=\\S)_{1,3}(?![\\p{L}\\p{N}])"), kUnicode};
  RE leftoverHeading{QStringLiteral("^\\s*#{1,6}\\s+"), kLines};
  RE spaces{QStringLiteral("[ \\t]{2,}")};
};

const SpeakablePatterns& speakablePatterns() {
  static const SpeakablePatterns patterns;
  return patterns;
}

// Replaces every match by the text of one group (0: removal).
QString replaceWithGroup(const QString& text, const RE& pattern, int group) {
  // With the link pattern and group 1, "see [docs](u) now" is copied as "see ", "docs" and " now".
  QString out;
  out.reserve(text.size());
  qsizetype last = 0;
  for (auto it = pattern.globalMatch(text); it.hasNext();) {
    const auto match = it.next();
    out += QStringView(text).mid(last, match.capturedStart() - last);
    if (group > 0) out += match.captured(group);
    last = match.capturedEnd();
  }
  out += QStringView(text).mid(last);
  return out;
}

// Joins pieces with single spaces and starts a new chunk when the next piece would pass the limit.
// With 400 characters held, a piece of 199 still fits (400 + 1 + 199 = 600), but one of 200
// flushes first.
class ChunkBuilder {
 public:
  void addPiece(const QString& piece) {
    if (piece.isEmpty()) return;
    if (!buffer_.isEmpty() && buffer_.size() + 1 + piece.size() > kChunkMax) flush();
    if (piece.size() <= kChunkMax) {
      append(piece);
      return;
    }
    for (QString word : piece.split(QLatin1Char(' '))) {
      // A word over the limit is cut hard: 1300 characters give two chunks of 600, and the last
      // 100 stay in the buffer for the words that follow. Flushing first keeps the text in order.
      while (word.size() > kChunkMax) {
        flush();
        chunks_.append(word.left(kChunkMax));
        word = word.mid(kChunkMax);
      }
      if (!buffer_.isEmpty() && buffer_.size() + 1 + word.size() > kChunkMax) flush();
      append(word);
    }
  }
  // A blank buffer adds no chunk, so flushing twice in a row does no harm.
  void flush() {
    const QString done = buffer_.trimmed();
    if (!done.isEmpty()) chunks_.append(done);
    buffer_.clear();
  }
  QStringList take() {
    flush();
    return std::move(chunks_);
  }

 private:
  void append(const QString& piece) {
    if (!buffer_.isEmpty()) buffer_ += QLatin1Char(' ');
    buffer_ += piece;
  }
  QString buffer_;
  QStringList chunks_;
};

}  // namespace

QString speakableText(const QString& markdown) {
  const SpeakablePatterns& p = speakablePatterns();
  QString text = markdown;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Fences go before the other marks, so that brackets or stars inside code are not taken for
  // Markdown.
  text.replace(p.fencedBlock, QStringLiteral("\n"));
  // Images go before links: the link pattern also fits the bracketed part of an image and would
  // leave its "!" behind.
  text = replaceWithGroup(text, p.image, 1);
  text = replaceWithGroup(text, p.link, 1);
  // Has to follow the links: \S+ would swallow the closing parenthesis of a link, which would then
  // no longer match.
  text.remove(p.bareUrl);
  text = replaceWithGroup(text, p.inlineCode, 1);
  text.remove(p.tableRule);
  // Has to precede the bullets: they would take the first dash of "- - -", and the two left are
  // too few for a rule.
  text.remove(p.hr);
  text.remove(p.heading);
  text.remove(p.quote);
  text.remove(p.bullet);
  // The second pass reaches marks nested in the first: "**bold *and* more**" becomes "bold *and*
  // more", then "bold and more".
  for (int pass = 0; pass < 2; ++pass) text = replaceWithGroup(text, p.emphasis, 2);
  text.remove(p.htmlTag);
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    if (line.contains(QLatin1Char('|'))) {
      // The row "| a | b |" becomes ", a, b, " and, once trimmed, "a, b".
      line.replace(p.pipes, QStringLiteral(", "));
      line.remove(p.commaTrim);
    }
    line.replace(p.spacesInLine, QStringLiteral(" "));
    line = line.trimmed();
  }
  text = lines.join(QLatin1Char('\n'));
  text.replace(p.blankLines, QStringLiteral("\n\n"));
  return text.trimmed();
}

QStringList speechChunks(const QString& text) {
  const SpeakablePatterns& p = speakablePatterns();
  ChunkBuilder chunks;
  for (QString paragraph : text.split(p.paragraphBreak)) {
    paragraph = paragraph.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
    if (paragraph.isEmpty()) continue;
    // The pattern looks behind for the punctuation, so it stays with its sentence; it needs white
    // space after it, so "3.5" is not cut.
    for (const QString& sentence : paragraph.split(p.sentenceEnd)) chunks.addPiece(sentence.trimmed());
    chunks.flush();
  }
  return chunks.take();
}

QStringList ttsLanguageCandidates(const QString& language) {
  const auto list = [](std::initializer_list<const char*> tags) {
    QStringList out;
    for (const char* tag : tags) out.append(QString::fromLatin1(tag));
    return out;
  };
  if (language == QLatin1String("fr")) return list({"fr-CA", "fr-FR", "fr"});
  if (language == QLatin1String("en")) return list({"en-US", "en-CA", "en-GB", "en"});
  if (language == QLatin1String("es")) return list({"es-ES", "es-MX", "es-US", "es"});
  if (language == QLatin1String("pt")) return list({"pt-BR", "pt-PT", "pt"});
  if (language == QLatin1String("de")) return list({"de-DE", "de"});
  if (language == QLatin1String("ar")) return list({"ar-SA", "ar-001", "ar"});
  // A language without a list of its own is its only candidate.
  return {language};
}

QString cleanSpokenText(const QString& text) {
  const SpeakablePatterns& p = speakablePatterns();
  QString out = text;
  out.remove(p.leftoverBackticks);
  out.remove(QStringLiteral("~~"));
  out.remove(p.leftoverStars);
  out.remove(p.leftoverUnderscores);
  out.remove(p.leftoverHeading);
  out.replace(p.spaces, QStringLiteral(" "));
  return out.trimmed();
}

}  // namespace tavro
