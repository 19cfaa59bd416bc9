/*
 * Picks a language from a file's path, has the matching scanner mark the tokens, and turns them
 * into coloured runs. highlightLanguageOf gives the language name that codeSpans uses to choose a
 * scanner, and highlightCode fills the gaps between the spans it gets back. A missing language,
 * one without a scanner or a text over the length limit gives no spans, so such a text comes out
 * as a single uncoloured run.
 */
#include "util/code_highlight.h"

#include <QHash>

#include "util/code_scanners.h"

namespace tavro {

namespace {

CodePalette paletteOf(std::initializer_list<std::pair<CodeToken, QRgb>> colors) {
  CodePalette palette;
  // fromRgb ignores the alpha byte and makes the colour opaque; the palettes' literals leave that
  // byte at zero.
  for (const auto& [kind, rgb] : colors) palette.setColor(kind, QColor::fromRgb(rgb));
  return palette;
}

// Built once, on the first lookup. Extensions are stored in lower case without the dot, and if one
// stood in two groups, the later group would win.
const QHash<QString, QString>& languageByExtension() {
  static const QHash<QString, QString> table = [] {
    // Language, then its extensions separated by spaces.
    const std::pair<const char*, const char*> groups[] = {
        {"js", "js mjs cjs jsx ts tsx"},
        {"dart", "dart"},
        {"php", "php"},
        {"python", "py pyi"},
        {"html", "html htm vue svelte astro xml svg plist storyboard xib csproj"},
        {"css", "css scss sass less"},
        {"json", "json jsonc arb"},
        {"yaml", "yaml yml"},
        {"ini", "toml ini cfg conf properties xcconfig lock mod sum"},
        {"sql", "sql prisma"},
        {"shell", "sh bash zsh ps1 bat cmd"},
        {"kotlin", "kt kts gradle"},
        {"swift", "swift"},
        {"java", "java scala"},
        {"go", "go"},
        {"rust", "rs"},
        {"csharp", "cs fs vb"},
        {"c", "c h cc cpp hpp rb ex exs lua r graphql gql tf hcl proto sol"},
        {"markdown", "md mdx"},
    };
    QHash<QString, QString> out;
    for (const auto& [language, extensions] : groups) {
      for (const QString& extension : QString::fromLatin1(extensions).split(u' ')) {
        out.insert(extension, QString::fromLatin1(language));
      }
    }
    return out;
  }();
  return table;
}

}  // namespace

const CodePalette& CodePalette::dark() {
  static const CodePalette palette = paletteOf({
      {CodeToken::keyword, 0xFF7B72},
      {CodeToken::string, 0xA5D6FF},
      {CodeToken::comment, 0x8B949E},
      {CodeToken::number, 0x79C0FF},
      {CodeToken::type, 0xFFA657},
      {CodeToken::function, 0xD2A8FF},
      {CodeToken::tag, 0x7EE787},
      {CodeToken::attribute, 0x79C0FF},
      {CodeToken::property, 0x79C0FF},
      {CodeToken::variable, 0xFFA657},
  });
  return palette;
}

const CodePalette& CodePalette::light() {
  static const CodePalette palette = paletteOf({
      {CodeToken::keyword, 0xCF222E},
      {CodeToken::string, 0x0A3069},
      {CodeToken::comment, 0x6E7781},
      {CodeToken::number, 0x0550AE},
      {CodeToken::type, 0x953800},
      {CodeToken::function, 0x8250DF},
      {CodeToken::tag, 0x116329},
      {CodeToken::attribute, 0x0550AE},
      {CodeToken::property, 0x0550AE},
      {CodeToken::variable, 0x953800},
  });
  return palette;
}

std::optional<QString> highlightLanguageOf(QStringView path) {
  // Without a slash lastIndexOf gives -1, so the name starts at 0 and is the whole path.
  const QStringView name = path.mid(path.lastIndexOf(u'/') + 1);
  const QString lower = name.toString().toLower();
  // Must come before the extension lookup, which would see only "php" and choose that language.
  if (lower.endsWith(QLatin1String(".blade.php"))) return QStringLiteral("html");
  for (const char* shell : {"Dockerfile", "Makefile", "Procfile", "gradlew"}) {
    if (name == QLatin1String(shell)) return QStringLiteral("shell");
  }
  if (name == QLatin1String("artisan")) return QStringLiteral("php");
  // Whole names are compared with their case kept. The lookup below would take "gitignore" for an
  // extension and find nothing.
  for (const char* ini : {".gitignore", ".dockerignore", ".gitattributes", ".npmrc", ".nvmrc", ".editorconfig",
                          ".env.example", ".htaccess"}) {
    if (name == QLatin1String(ini)) return QStringLiteral("ini");
  }
  // Only the part after the last dot counts, in lower case: "App.test.TSX" looks up "tsx" and
  // gives "js". A name ending in a dot looks up an empty extension and finds none.
  const qsizetype dot = lower.lastIndexOf(u'.');
  if (dot < 0) return std::nullopt;
  const auto it = languageByExtension().constFind(lower.mid(dot + 1));
  if (it == languageByExtension().cend()) return std::nullopt;
  return *it;
}

QList<CodeSpan> codeSpans(QStringView text, const std::optional<QString>& language) {
  QList<CodeSpan> spans;
  if (!language || text.size() > kMaxHighlightedLength) return spans;
  const int end = static_cast<int>(text.size());
  if (*language == QLatin1String("html")) {
    code_scan::markup(text, end, spans);
  } else if (*language == QLatin1String("css")) {
    code_scan::css(text, 0, end, spans);
  } else if (*language == QLatin1String("markdown")) {
    code_scan::markdown(text, spans);
  } else if (const code_scan::Lang* lang = code_scan::langOf(*language)) {
    code_scan::generic(text, 0, end, *lang, spans);
  }
  return spans;
}

// Walks the spans once and relies on them being in order and not overlapping, with `end`
// exclusive. For 10 units and one span from 2 to 5, the runs are 0 with length 2 uncoloured, 2
// with length 3 coloured, and 5 with length 5 uncoloured.
QList<HighlightRun> highlightCode(QStringView text, const std::optional<QString>& language, const CodePalette& palette) {
  QList<HighlightRun> runs;
  const QList<CodeSpan> spans = codeSpans(text, language);
  // Room for the worst case: a gap before each span, plus the tail.
  runs.reserve(spans.size() * 2 + 1);
  int position = 0;
  for (const CodeSpan& span : spans) {
    if (span.start > position) runs.append(HighlightRun{position, span.start - position, std::nullopt, std::nullopt, false});
    runs.append(HighlightRun{span.start, span.end - span.start, span.kind, palette.colorOf(span.kind),
                        span.kind == CodeToken::comment});
    position = span.end;
  }
  const int size = static_cast<int>(text.size());
  // Covers the text after the last span, or all of it when there are no spans; an empty text gives
  // no runs.
  if (size > position) runs.append(HighlightRun{position, size - position, std::nullopt, std::nullopt, false});
  return runs;
}

}  // namespace tavro
