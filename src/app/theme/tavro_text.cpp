/*
 * Builds text styles as plain values and turns them into fonts on demand. The style functions
 * choose family, size, weight and spacing; TextStyle::font() then maps these onto a QFont, leaving
 * line height, colour and variation axes for the caller to apply. A process-wide flag decides
 * whether display and serif type is tightened. It is read while a style is being built, so styles
 * made earlier keep their spacing when it changes.
 */
#include "theme/tavro_text.h"

#include "theme/fonts.h"

#include <QFontDatabase>
#include <algorithm>
#include <atomic>

namespace tavro {

namespace {
// Atomic, so the flag can be read and set from different threads without a data race.
std::atomic<bool> gTight{true};
}

QFont TextStyle::font() const {
  QFont f;
  QStringList families{family};
  families += fallbacks;
  // The order is the preference: the style's own family first, then its fallbacks.
  f.setFamilies(families);
  // Logical pixels to points at the reference 96 dpi, keeping fractions (16.5 px).
  f.setPointSizeF(size * 0.75);
  // Zero must not reach QFont as a weight; skipping the call keeps the default one.
  if (weight > 0) f.setWeight(QFont::Weight(weight));
  f.setItalic(italic);
  if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  noteFontInUse(f);
  return f;
}

namespace TavroText {

bool tightLetterSpacing() { return gTight.load(); }
void setTightLetterSpacing(bool tight) { gTight.store(tight); }

TextStyle display(const QColor& color, double size) {
  TextStyle s;
  s.family = QStringLiteral("Geist");
  s.size = size;
  s.weight = 600;
  s.height = 1.15;
  s.color = color;
  // Spacing grows with the size: at 24 px it is -0.6 px when tight, otherwise 0.
  s.letterSpacing = tightLetterSpacing() ? -0.025 * size : 0;
  return s;
}

TextStyle serif(const QColor& color, double size, int weight, bool italic) {
  TextStyle s;
  s.family = QStringLiteral("SourceSerif4");
  s.size = size;
  s.weight = weight;
  s.italic = italic;
  s.height = 1.12;
  s.color = color;
  s.letterSpacing = tightLetterSpacing() ? -0.018 * size : 0;
  // The optical size follows the text size but stays within 8 to 60, so 72 px type asks for 60.
  s.variations = {{QStringLiteral("wght"), double(weight)}, {QStringLiteral("opsz"), std::clamp(size, 8.0, 60.0)}};
  return s;
}

TextStyle mono(double size, std::optional<QColor> color, double height) {
  TextStyle s;
  s.family = QStringLiteral("GeistMono");
  s.fallbacks = {QStringLiteral("Menlo"),       QStringLiteral("SF Mono"),          QStringLiteral("Consolas"),
                 QStringLiteral("Roboto Mono"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Courier New")};
  s.size = size;
  s.color = color;
  s.height = height;
  return s;
}

TextStyle reading(const QColor& color, ReplyFont font, double size) {
  TextStyle s;
  s.color = color;
  // Sizes and line heights differ per family: a requested 16.5 stays 16.5 for serif and legible
  // but becomes 16 for sans and system. Weight stays 0, and the tight-spacing flag has no effect
  // here.
  switch (font) {
    case ReplyFont::serif:
      s.family = QStringLiteral("SourceSerif4");
      s.size = size;
      s.height = 1.65;
      break;
    case ReplyFont::sans:
      s.family = QStringLiteral("Geist");
      s.size = size - 0.5;
      s.height = 1.62;
      break;
    case ReplyFont::system:
      s.family = systemFamily();
      s.size = size - 0.5;
      s.height = 1.6;
      break;
    case ReplyFont::legible:
      s.family = QStringLiteral("AtkinsonHyperlegible");
      s.size = size;
      s.height = 1.6;
      s.letterSpacing = 0.1;
      break;
  }
  return s;
}

QString systemFamily() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(); }

}  // namespace TavroText

}  // namespace tavro
