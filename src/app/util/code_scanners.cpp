// One pass per scanner over a range of the text, character classes ASCII
// only, so positions stay UTF-16 code units of the original text.
#include "util/code_scanners.h"

#include <iterator>
#include <string>

namespace tavro::code_scan {

namespace {

bool isLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// "$" counts as a letter of a name, so "$name" is read as one word and generic can tell a variable
// by its first character.
bool isIdentStart(char16_t c) { return isLetter(c) || c == u'_' || c == u'$'; }
bool isIdentChar(char16_t c) { return isIdentStart(c) || isDigit(c); }

struct Scan {
  const char16_t* s;
  int size;
  char16_t at(int i) const { return i >= 0 && i < size ? s[i] : u'\0'; }
  bool startsWith(int p, int end, std::u16string_view what) const {
    // Measured against the end of the range, not of the text, so a delimiter cut in two by the
    // range's end does not match.
    if (p + static_cast<int>(what.size()) > end) return false;
    return std::u16string_view(s + p, what.size()) == what;
  }
  /// The first position of `what` from `from` (before `end`), or -1.
  int find(int from, int end, std::u16string_view what) const {
    // The view starts at the text's first character, so the result is a position in the whole text
    // and needs no offset. A `from` beyond `end` finds nothing.
    const std::u16string_view range(s, static_cast<size_t>(end));
    const size_t at = range.find(what, static_cast<size_t>(from));
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
  }
  /// The first position from `from` where `lower` is written in any ASCII
  /// letter case, or -1.
  int findAsciiCaseless(int from, std::u16string_view lower) const {
    // Searches to the end of the text rather than of a range, so the caller has to cut the result
    // to its own end.
    const int n = static_cast<int>(lower.size());
    for (int i = from; i + n <= size; ++i) {
      int k = 0;
      while (k < n) {
        char16_t c = s[i + k];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        if (c != lower[k]) break;
        ++k;
      }
      if (k == n) return i;
    }
    return -1;
  }
  /// After the closing quote, before a line feed when the string may not span
  /// lines, or at the end of the range.
  int stringEnd(int p, int end, std::u16string_view closing, bool multiLine) const {
    while (p < end) {
      if (startsWith(p, end, closing)) return p + static_cast<int>(closing.size());
      const char16_t c = s[p];
      if (c == u'\\') {
        // Skips the escaped character too, so an escaped quote does not close the string and an
        // escaped line feed does not end a single-line one. This may step past `end`; the loop
        // then stops and `end` itself is returned.
        p += 2;
        continue;
      }
      if (c == u'\n' && !multiLine) return p;
      ++p;
    }
    return end;
  }
  int skipWhile(int p, int end, bool (*accept)(char16_t)) const {
    while (p < end && accept(s[p])) ++p;
    return p;
  }
};

void addSpan(QList<CodeSpan>& out, int start, int end, CodeToken kind) {
  // Empty ranges are dropped here, so callers need not test for them, as with blank lines inside a
  // Markdown fence.
  if (end > start) out.append(CodeSpan{start, end, kind});
}

bool isIdentOrDot(char16_t c) { return isIdentChar(c) || c == u'.'; }
bool isDataWordChar(char16_t c) { return isIdentChar(c) || c == u'-' || c == u'.'; }
bool isIdentOrDash(char16_t c) { return isIdentChar(c) || c == u'-'; }
bool isCssNumberChar(char16_t c) { return isIdentChar(c) || c == u'.' || c == u'%'; }
bool isTagNameChar(char16_t c) { return isIdentChar(c) || c == u'-' || c == u':' || c == u'!'; }
bool isAttributeChar(char16_t c) { return isIdentChar(c) || c == u'-' || c == u':' || c == u'@' || c == u'.'; }
bool isSpaceOrTab(char16_t c) { return c == u' ' || c == u'\t'; }
bool isSpace(char16_t c) { return c == u' '; }

bool isKeyword(const Lang& lang, std::u16string_view word) {
  if (!lang.ignoreCase) return lang.keywords.contains(word);
  // No keyword is this long; shorter words are lowered on the stack.
  char16_t lower[16];
  // Keeps the copy below inside the buffer. A new keyword for a language that ignores case must
  // therefore fit in 16 characters.
  if (word.size() > std::size(lower)) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    const char16_t c = word[i];
    lower[i] = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
  }
  return lang.keywords.contains(std::u16string_view(lower, word.size()));
}

// Only points into the text, which must outlive the Scan.
Scan scanOf(QStringView text) {
  return Scan{reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int>(text.size())};
}

}  // namespace

// Tries the token kinds in a fixed order at each position; the first match adds its span and moves
// p to the span's end, and anything else moves p on. That keeps the spans ordered and disjoint.
// Positions refer to the whole text, so markup can pass just the content of a script element.
void generic(QStringView text, int start, int end, const Lang& lang, QList<CodeSpan>& out) {
  const Scan t = scanOf(text);
  int p = start;
  while (p < end) {
    const char16_t c = t.s[p];
    if (lang.blockComments && t.startsWith(p, end, u"/*")) {
      const int close = t.find(p + 2, end, u"*/");
      // An unclosed comment runs to the end of the range.
      const int stop = close < 0 ? end : close + 2;
      addSpan(out, p, stop, CodeToken::comment);
      p = stop;
      continue;
    }
    bool commented = false;
    for (const std::u16string_view prefix : lang.lineComments) {
      if (!t.startsWith(p, end, prefix)) continue;
      // In "$#" the "#" belongs to the variable before it. Leaving the loop with `commented` still
      // false lets the tests below step over it.
      if (prefix == u"#" && lang.dollarVariables && p > 0 && t.s[p - 1] == u'$') break;
      // The line feed stays outside the comment and is stepped over in the next round.
      const int lineEnd = t.find(p, end, u"\n");
      const int stop = lineEnd < 0 ? end : lineEnd;
      addSpan(out, p, stop, CodeToken::comment);
      p = stop;
      commented = true;
      break;
    }
    if (commented) continue;
    // Must come before the single-quote test, which would read the first two of three quotes as an
    // empty string.
    if (lang.tripleQuotes && (t.startsWith(p, end, u"\"\"\"") || t.startsWith(p, end, u"'''"))) {
      const std::u16string_view closing(t.s + p, 3);
      const int stop = t.stringEnd(p + 3, end, closing, true);
      addSpan(out, p, stop, CodeToken::string);
      p = stop;
      continue;
    }
    if (c == u'`' && lang.backticks) {
      const int stop = t.stringEnd(p + 1, end, u"`", true);
      addSpan(out, p, stop, CodeToken::string);
      p = stop;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      const int stop = t.stringEnd(p + 1, end, std::u16string_view(t.s + p, 1), false);
      // In data a quoted text followed by a colon is a key, with blanks allowed between: in {"a" :
      // "b"} the first string becomes a property and the second stays a string.
      const int after = t.skipWhile(stop, end, isSpaceOrTab);
      const bool key = lang.data && after < end && t.s[after] == u':';
      addSpan(out, p, stop, key ? CodeToken::property : CodeToken::string);
      p = stop;
      continue;
    }
    if (isDigit(c) && (p == start || !isIdentChar(t.s[p - 1]))) {
      // Letters and dots are taken along, so "0xFF" and "1.5f" are one number each.
      const int stop = t.skipWhile(p, end, isIdentOrDot);
      addSpan(out, p, stop, CodeToken::number);
      p = stop;
      continue;
    }
    if (c == u'@' && !lang.data && p + 1 < end && isIdentStart(t.s[p + 1])) {
      const int stop = t.skipWhile(p + 1, end, isIdentChar);
      addSpan(out, p, stop, CodeToken::attribute);
      p = stop;
      continue;
    }
    if (!isIdentStart(c) && !(lang.data && c == u'-' && p == start)) {
      ++p;
      continue;
    }
    const int stop = t.skipWhile(p, end, lang.data ? isDataWordChar : isIdentChar);
    const std::u16string_view word(t.s + p, static_cast<size_t>(stop - p));
    // Only the character directly after the word counts, so "run(" is a function while "run (" is
    // not.
    const char16_t next = stop < end ? t.s[stop] : u'\0';
    // The order decides: a keyword before "(" stays a keyword, as in "if(". Without
    // dollarVariables a "$" is an ordinary name, so "$(" in "js" is a function.
    if (lang.dollarVariables && c == u'$') {
      addSpan(out, p, stop, CodeToken::variable);
    } else if (isKeyword(lang, word)) {
      addSpan(out, p, stop, CodeToken::keyword);
    } else if (lang.data) {
      // Plain values in data, neither keyword nor key, stay in the base colour.
      if (next == u':') addSpan(out, p, stop, CodeToken::property);
    } else if (next == u'(') {
      addSpan(out, p, stop, CodeToken::function);
    } else if (c >= u'A' && c <= u'Z' && word.size() >= 2) {
      // The length test leaves single capitals such as "T" uncoloured.
      addSpan(out, p, stop, CodeToken::type);
    }
    p = stop;
  }
}

// The brace depth decides how a character is read: at depth 0 words are selectors, inside braces
// they are declarations. So "#" starts an id selector outside and a colour value inside.
void css(QStringView text, int start, int end, QList<CodeSpan>& out) {
  const Scan t = scanOf(text);
  int depth = 0;
  int p = start;
  while (p < end) {
    const char16_t c = t.s[p];
    if (t.startsWith(p, end, u"/*")) {
      const int close = t.find(p + 2, end, u"*/");
      const int stop = close < 0 ? end : close + 2;
      addSpan(out, p, stop, CodeToken::comment);
      p = stop;
    } else if (t.startsWith(p, end, u"//") && (p == start || t.s[p - 1] != u':')) {
      const int lineEnd = t.find(p, end, u"\n");
      const int stop = lineEnd < 0 ? end : lineEnd;
      addSpan(out, p, stop, CodeToken::comment);
      p = stop;
    } else if (c == u'"' || c == u'\'') {
      const int stop = t.stringEnd(p + 1, end, std::u16string_view(t.s + p, 1), false);
      addSpan(out, p, stop, CodeToken::string);
      p = stop;
    } else if (c == u'{' || c == u'}') {
      if (c == u'{') {
        ++depth;
      } else if (depth > 0) {
        // A stray closing brace leaves the depth at 0, so the selectors after it are still
        // recognised.
        --depth;
      }
      ++p;
    } else if (c == u'@' || c == u'$') {
      const int stop = t.skipWhile(p + 1, end, isIdentOrDash);
      addSpan(out, p, stop, c == u'@' ? CodeToken::keyword : CodeToken::variable);
      p = stop;
    } else if (depth == 0 && (c == u'.' || c == u'#') && p + 1 < end &&
               (isIdentStart(t.s[p + 1]) || t.s[p + 1] == u'-')) {
      const int stop = t.skipWhile(p + 1, end, isIdentOrDash);
      addSpan(out, p, stop, CodeToken::type);
      p = stop;
    } else if (depth > 0 && c == u'#') {
      const int stop = t.skipWhile(p + 1, end, isIdentChar);
      addSpan(out, p, stop, CodeToken::number);
      p = stop;
    } else if (isDigit(c) && (p == start || !isIdentChar(t.s[p - 1]))) {
      // The unit belongs to the number: "12.5px" and "50%" are one span each.
      const int stop = t.skipWhile(p, end, isCssNumberChar);
      addSpan(out, p, stop, CodeToken::number);
      p = stop;
    } else if (isLetter(c) || c == u'-' || c == u'_') {
      const int stop = t.skipWhile(p, end, isIdentOrDash);
      if (depth == 0) {
        addSpan(out, p, stop, CodeToken::tag);
      } else {
        const int after = t.skipWhile(stop, end, isSpace);
        // Of "color: red" only "color" is coloured, since no colon follows "red".
        if (after < end && t.s[after] == u':') addSpan(out, p, stop, CodeToken::property);
      }
      p = stop;
    } else {
      ++p;
    }
  }
}

// Works line by line, with `fenced` as the only state carried from one line to the next. Inline
// code must therefore open and close on the same line, and an unclosed fence colours everything to
// the end of the text.
void markdown(QStringView text, QList<CodeSpan>& out) {
  const Scan t = scanOf(text);
  bool fenced = false;
  int lineStart = 0;
  // lineStart equals the size for an empty text or after a final line feed; the search then finds
  // no feed and the loop ends below.
  while (lineStart <= t.size) {
    const int feed = t.find(lineStart, t.size, u"\n");
    const int lineEnd = feed < 0 ? t.size : feed;
    const int first = t.skipWhile(lineStart, lineEnd, [](char16_t c) { return c == u' ' || c == u'\t'; });
    // Tested before `fenced`, because the same kind of line opens and closes a block; the fence
    // lines themselves are coloured as well.
    if (t.startsWith(first, lineEnd, u"```")) {
      fenced = !fenced;
      addSpan(out, lineStart, lineEnd, CodeToken::string);
    } else if (fenced) {
      addSpan(out, lineStart, lineEnd, CodeToken::string);
    } else if (lineStart < lineEnd && t.s[lineStart] == u'#') {
      addSpan(out, lineStart, lineEnd, CodeToken::keyword);
    } else {
      int p = lineStart;
      for (;;) {
        const int open = t.find(p, lineEnd, u"`");
        if (open < 0) break;
        const int close = t.find(open + 1, lineEnd, u"`");
        if (close < 0) break;
        // An empty pair gives no span, and its second backtick may open the next one: in "``a`"
        // the first round moves p to 1, and the second finds backticks at 1 and 3 and adds the
        // span 1 to 4.
        if (close == open + 1) {
          p = open + 1;
          continue;
        }
        addSpan(out, open, close + 1, CodeToken::string);
        p = close + 1;
      }
    }
    if (feed < 0) break;
    lineStart = feed + 1;
  }
}

// Walks through the text outside tags, reads each tag to its ">", and hands the content of script
// and style elements to generic and css. These append to the same list, and scanning resumes where
// the content ends, so the order of the spans holds.
void markup(QStringView text, int end, QList<CodeSpan>& out) {
  const Scan t = scanOf(text);
  static const Lang* const script = langOf(u"js");
  int p = 0;
  while (p < end) {
    const char16_t c = t.s[p];
    // Must come before the tag test, which accepts "!" as the start of a name and would take
    // "<!--" for a tag.
    if (t.startsWith(p, end, u"<!--")) {
      const int close = t.find(p + 4, end, u"-->");
      const int stop = close < 0 ? end : close + 3;
      addSpan(out, p, stop, CodeToken::comment);
      p = stop;
      continue;
    }
    if (t.startsWith(p, end, u"{{")) {
      const int close = t.find(p + 2, end, u"}}");
      const int stop = close < 0 ? end : close + 2;
      addSpan(out, p, stop, CodeToken::variable);
      p = stop;
      continue;
    }
    // A name character before the "@", as in a mail address, means it starts no keyword.
    if (c == u'@' && p + 1 < end && isIdentStart(t.s[p + 1]) && (p == 0 || !isIdentChar(t.s[p - 1]))) {
      const int stop = t.skipWhile(p + 1, end, isIdentChar);
      addSpan(out, p, stop, CodeToken::keyword);
      p = stop;
      continue;
    }
    const bool closing = t.at(p + 1) == u'/';
    const int nameStart = p + (closing ? 2 : 1);
    // A "<" counts as a tag only with a name or "!" after it, so the one in "a < b" is stepped
    // over.
    if (c != u'<' || nameStart >= end || !(isIdentStart(t.s[nameStart]) || t.s[nameStart] == u'!')) {
      ++p;
      continue;
    }
    const int nameEnd = t.skipWhile(nameStart, end, isTagNameChar);
    addSpan(out, p, nameEnd, CodeToken::tag);
    std::u16string name(t.s + nameStart, static_cast<size_t>(nameEnd - nameStart));
    // Lowered so that "<SCRIPT>" and "<Style>" are recognised below.
    for (char16_t& ch : name) {
      if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch + 32);
    }
    p = nameEnd;
    while (p < end && t.s[p] != u'>') {
      const char16_t a = t.s[p];
      // Quoted values are consumed whole, so a ">" inside one does not end the tag.
      if (a == u'"' || a == u'\'') {
        const int stop = t.stringEnd(p + 1, end, std::u16string_view(t.s + p, 1), true);
        addSpan(out, p, stop, CodeToken::string);
        p = stop;
      } else if (a == u'$' || a == u':' || a == u'@' || isLetter(a) || a == u'_') {
        const int stop = t.skipWhile(p, end, isAttributeChar);
        addSpan(out, p, stop, CodeToken::attribute);
        p = stop;
      } else {
        ++p;
      }
    }
    if (p >= end) break;
    addSpan(out, p, p + 1, CodeToken::tag);
    ++p;
    if (closing || (name != u"script" && name != u"style")) continue;
    const bool isScript = name == u"script";
    const int close = t.findAsciiCaseless(p, isScript ? u"</script" : u"</style");
    // Without a closing tag inside the range the content runs to its end. Otherwise p stops at the
    // "<" of the closing tag, which the next round reads like any other tag.
    const int contentEnd = close < 0 || close > end ? end : close;
    if (isScript) {
      generic(text, p, contentEnd, *script, out);
    } else {
      css(text, p, contentEnd, out);
    }
    p = contentEnd;
  }
}

}  // namespace tavro::code_scan
