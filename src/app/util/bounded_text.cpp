#include "util/bounded_text.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace tavro {

namespace {

// What decides whether the cut falls inside a character: a few units after it.
constexpr qsizetype kBoundedTextLookahead = 32;

}  // namespace

QString boundedText(const QString& text, qsizetype maxChars) {
  maxChars = std::max<qsizetype>(maxChars, 0);
  if (text.size() <= maxChars) return text;
  const qsizetype window = std::min(text.size(), maxChars + kBoundedTextLookahead);
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData(), window);
  graphemes.setPosition(maxChars);
  qsizetype cut = maxChars;
  if (!graphemes.isAtBoundary()) cut = std::max<qsizetype>(graphemes.toPreviousBoundary(), 0);
  return text.left(cut) + QChar(0x2026);
}

}  // namespace tavro
