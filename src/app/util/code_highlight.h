#pragma once
// Code highlighting shared by the code views and the code blocks of Markdown:
// small hand-written scanners (markup, style sheets, Markdown, and a keyword
// scanner driven by a table of sixteen languages) that cut a text into token
// spans, and the runs that colour them through a palette. Pure functions: no
// cache, no state; the caller keeps the last result.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace tavro {

enum class CodeToken { keyword, string, comment, number, type, function, tag, attribute, property, variable };

/// A half-open range of UTF-16 positions and its kind.
struct CodeSpan {
  int start = 0;
  int end = 0;
  CodeToken kind = CodeToken::keyword;
  bool operator==(const CodeSpan&) const = default;
};

/// One colour per token kind; a kind without colour is drawn in the base
/// colour.
class CodePalette {
 public:
  CodePalette() = default;
  static const CodePalette& dark();
  static const CodePalette& light();
  /// The dark or the light palette.
  static const CodePalette& forDark(bool dark) { return dark ? CodePalette::dark() : CodePalette::light(); }

  std::optional<QColor> colorOf(CodeToken kind) const { return colors_[static_cast<size_t>(kind)]; }
  void setColor(CodeToken kind, std::optional<QColor> color) { colors_[static_cast<size_t>(kind)] = color; }

 private:
  std::array<std::optional<QColor>, 10> colors_;
};

/// A stretch of text in one style: the base style when `kind` is absent,
/// else the palette's colour for the kind (none when the palette lacks it),
/// italic for comments.
struct HighlightRun {
  int start = 0;
  int length = 0;
  std::optional<CodeToken> kind;
  std::optional<QColor> color;
  bool italic = false;
  bool operator==(const HighlightRun&) const = default;
};

/// Texts longer than this are shown without highlighting.
inline constexpr int kMaxHighlightedLength = 200000;

/// The language key for a file path ("js", "html", "css", "markdown", ...),
/// or nothing when the name says nothing.
std::optional<QString> highlightLanguageOf(QStringView path);

/// The token spans of the text, in order and without overlap; none for a
/// missing or unknown language or a text over the limit.
QList<CodeSpan> codeSpans(QStringView text, const std::optional<QString>& language);

/// Runs covering the whole text in order, without empty runs (an empty text
/// has none): one run in the base style for a missing or unknown language or
/// a text over the limit.
QList<HighlightRun> highlightCode(QStringView text, const std::optional<QString>& language, const CodePalette& palette);

}  // namespace tavro
