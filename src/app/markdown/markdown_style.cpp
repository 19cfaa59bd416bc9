/*
 * Turns a theme into the fonts and colours for drawing Markdown and hands them out as small values
 * sharing one immutable sheet. A lookup by theme key builds a sheet only on a miss; later lookups
 * share its pointer, so equality can compare pointers.
 */
#include "markdown/markdown_style.h"

#include <map>
#include <tuple>


namespace tavro {

namespace {

int gBuilds = 0;

std::shared_ptr<const MarkdownSheet> build(const TavroThemeData& theme) {
  ++gBuilds;
  const TavroColors& c = theme.colors;
  auto sheet = std::make_shared<MarkdownSheet>();
  sheet->body = TavroText::reading(c.ink, theme.replyFont);
  sheet->code = TavroText::mono(13.5, c.ink, 1.6);
  static constexpr double kHeadingSizes[] = {23, 20, 18, 16.5, 16.5, 16.5};
  for (int i = 0; i < 6; ++i) {
    TextStyle h = sheet->body;
    h.size = kHeadingSizes[i];
    h.weight = 600;
    // Must match the literal 1.3 that headingLineHeight() returns.
    h.height = 1.3;
    sheet->headings[i] = h;
  }
  sheet->ink = c.ink;
  sheet->muted = c.inkMuted;
  sheet->link = c.accentInk;
  sheet->accent = c.accent;
  sheet->subtle = c.surfaceMuted;
  sheet->line = c.line;
  return sheet;
}

}  // namespace

const MarkdownSheet& MarkdownStyle::sheet() const {
  if (d_) return *d_;
  // A default-constructed style has no sheet, so it reads this light serif one, fixed at first
  // use.
  static const MarkdownStyle kLight = tavroMarkdownStyle(buildTavroTheme(Brightness::light, ReplyFont::serif));
  return *kLight.d_;
}

// Out-of-range levels are clamped: 0 gives heading 1, 9 gives heading 6.
QFont MarkdownStyle::headingFont(int level) const {
  return sheet().headings[std::clamp(level, 1, 6) - 1].font();
}

MarkdownStyle tavroMarkdownStyle(const TavroThemeData& theme) {
  // A theme is known by what it is built from; there are at most sixteen.
  using Key = std::tuple<Brightness, ReplyFont, bool>;
  static std::map<Key, MarkdownStyle> sheets;
  // Colours are not in the key, so they must follow from brightness.
  const Key key{theme.brightness, theme.replyFont, TavroText::tightLetterSpacing()};
  auto found = sheets.find(key);
  if (found == sheets.end()) found = sheets.emplace(key, MarkdownStyle(build(theme))).first;
  return found->second;
}

int markdownStyleBuilds() { return gBuilds; }

}  // namespace tavro

#include "moc_markdown_style.cpp"
