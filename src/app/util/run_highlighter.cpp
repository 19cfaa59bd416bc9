/*
 * Formats a block by searching for the first run that ends after the block's start, then walking
 * on until a run starts at or past its end; run positions count over the whole document.
 */
#include "util/run_highlighter.h"

#include <QTextCharFormat>
#include <algorithm>

namespace tavro {

RunHighlighter::RunHighlighter(QObject* parent) : QSyntaxHighlighter(parent) {}

void RunHighlighter::setRuns(QList<HighlightRun> runs) {
  runs_ = std::move(runs);
  ++generation_;
}

void RunHighlighter::highlightBlock(const QString& text) {
  setCurrentBlockState(generation_);
  const int blockStart = currentBlock().position();
  const int blockEnd = blockStart + static_cast<int>(text.size());
  // The search needs runs sorted and not overlapping. For a block at 10, a run at 4 of length 6
  // ends at 10 and is passed over; one of length 8 formats the block's first two characters.
  auto it = std::upper_bound(runs_.cbegin(), runs_.cend(), blockStart,
                             [](int position, const HighlightRun& run) { return position < run.start + run.length; });
  for (; it != runs_.cend() && it->start < blockEnd; ++it) {
    if (!it->color && !it->italic) continue;
    QTextCharFormat format;
    if (it->color) format.setForeground(*it->color);
    if (it->italic) format.setFontItalic(true);
    const int from = std::max(it->start, blockStart);
    const int to = std::min(it->start + it->length, blockEnd);
    setFormat(from - blockStart, to - from, format);
  }
}

}  // namespace tavro

#include "moc_run_highlighter.cpp"
