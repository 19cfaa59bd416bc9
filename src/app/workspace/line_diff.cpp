/*
 * Compares two texts line by line, and also reads the same kind of line records from unified diff
 * text. For a comparison, splitLines() makes the two lists, and diffLines() sets their common ends
 * aside, has myers() script the middle and numbers the result. withContext() and diffStats() take
 * such a list, the first to fold away lines far from a change, the second to count the changes.
 */
#include "workspace/line_diff.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace tavro {

namespace {

// Leaves room below the int limit of 2,147,483,647 for counting body lines on from a header's
// number.
constexpr int kMaxLineNumber = 1'000'000'000;

// The shortest edit script (Myers' greedy algorithm) between two line lists;
// nothing when they differ in more than kMaxDiffEdits lines. Memory grows with
// the square of the number of edits, which the limit bounds.
std::optional<std::vector<DiffOp>> myers(const QStringList& a, const QStringList& b) {
  const int n = int(a.size());
  const int m = int(b.size());
  if (n == 0) return std::vector<DiffOp>(size_t(m), DiffOp::added);
  if (m == 0) return std::vector<DiffOp>(size_t(n), DiffOp::removed);
  const int limit = std::min(n + m, kMaxDiffEdits);

  // trace[d][k + d]: the furthest old position on diagonal k after d edits.
  std::vector<std::vector<int>> trace;
  int found = -1;
  // Chooses how diagonal k is reached: from k + 1 by an added line or from k - 1 by a removed one,
  // whichever got further; a tie counts as a removal. The way back must ask this same question of
  // the same row, or it would leave the path found.
  auto isAddition = [](const std::vector<int>& p, int k, int d) {
    return k == -d || (k != d && p[size_t(k - 1 + d - 1)] < p[size_t(k + 1 + d - 1)]);
  };
  for (int d = 0; d <= limit && found < 0; ++d) {
    std::vector<int> v(size_t(2 * d + 1), 0);
    for (int k = -d; k <= d; k += 2) {
      int x = 0;
      if (d > 0) {
        const auto& p = trace.back();
        x = isAddition(p, k, d) ? p[size_t(k + 1 + d - 1)] : p[size_t(k - 1 + d - 1)] + 1;
      }
      int y = x - k;
      // Equal lines cost no edit. For old lines A, B and new line B, one removal starts diagonal 1
      // at x = 1, y = 0; B matches, so it slides to (2, 1), both ends, and found is 1.
      while (x < n && y < m && a.at(x) == b.at(y)) {
        ++x;
        ++y;
      }
      v[size_t(k + d)] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
    trace.push_back(std::move(v));
  }
  if (found < 0) return std::nullopt;

  std::vector<DiffOp> ops;
  ops.reserve(size_t(n + m));
  int x = n;
  int y = m;
  for (int d = found; d >= 1; --d) {
    const auto& p = trace[size_t(d - 1)];
    const int k = x - y;
    const bool add = isAddition(p, k, d);
    const int prevK = add ? k + 1 : k - 1;
    const int prevX = p[size_t(prevK + d - 1)];
    const int prevY = prevX - prevK;
    // Going forward, the edit came before the slide over equal lines, so going back the slide is
    // undone first. The operations come out last to first and are reversed at the end.
    while (x > prevX && y > prevY) {
      ops.push_back(DiffOp::same);
      --x;
      --y;
    }
    if (add) {
      ops.push_back(DiffOp::added);
      --y;
    } else {
      ops.push_back(DiffOp::removed);
      --x;
    }
  }
  // What remains is the slide made before the first edit.
  while (x > 0 && y > 0) {
    ops.push_back(DiffOp::same);
    --x;
    --y;
  }
  std::reverse(ops.begin(), ops.end());
  return ops;
}

}  // namespace

QString DiffLine::toString() const {
  switch (op_) {
    case DiffOp::same:
      return QStringLiteral("  ") + text_;
    case DiffOp::added:
      return QStringLiteral("+ ") + text_;
    case DiffOp::removed:
      return QStringLiteral("- ") + text_;
    case DiffOp::gap:
      break;
  }
  // A gap prints its count and not its text: 12 hidden lines give "@@ 12 @@".
  return QStringLiteral("@@ %1 @@").arg(hidden_);
}

QStringList splitLines(const QString& text) {
  if (text.isEmpty()) return {};
  QString normal = text;
  // Pairs go first; otherwise the next replacement would turn each one into two line breaks.
  normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = normal.split(QLatin1Char('\n'));
  // A closing line break ends the last line and starts no new one: "a\n" is one line, "a\n\n" is
  // two.
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QList<DiffLine> diffLines(const QStringList& oldLines, const QStringList& newLines) {
  const int oldCount = int(oldLines.size());
  const int newCount = int(newLines.size());
  int prefix = 0;
  while (prefix < oldCount && prefix < newCount && oldLines.at(prefix) == newLines.at(prefix)) ++prefix;
  int oldEnd = oldCount;
  int newEnd = newCount;
  // Stopping at prefix keeps a line from being matched twice: for old A and new A, A the prefix
  // takes the only old line, and the second new A is left as an addition.
  while (oldEnd > prefix && newEnd > prefix && oldLines.at(oldEnd - 1) == newLines.at(newEnd - 1)) {
    --oldEnd;
    --newEnd;
  }
  const QStringList oldMiddle = oldLines.mid(prefix, oldEnd - prefix);
  const QStringList newMiddle = newLines.mid(prefix, newEnd - prefix);
  auto ops = myers(oldMiddle, newMiddle);
  if (!ops) {
    // Too different for an edit script: the whole middle goes, then comes back.
    ops.emplace(size_t(oldMiddle.size()), DiffOp::removed);
    ops->insert(ops->end(), size_t(newMiddle.size()), DiffOp::added);
  }

  QList<DiffLine> out;
  out.reserve(qsizetype(prefix + ops->size() + size_t(oldCount - oldEnd)));
  for (int i = 0; i < prefix; ++i) out.append(DiffLine(DiffOp::same, oldLines.at(i), i + 1, i + 1));
  int oldNo = prefix + 1;
  int newNo = prefix + 1;
  for (const DiffOp op : *ops) {
    switch (op) {
      case DiffOp::same:
        out.append(DiffLine(DiffOp::same, oldLines.at(oldNo - 1), oldNo, newNo));
        ++oldNo;
        ++newNo;
        break;
      case DiffOp::removed:
        out.append(DiffLine(DiffOp::removed, oldLines.at(oldNo - 1), oldNo, std::nullopt));
        ++oldNo;
        break;
      case DiffOp::added:
        out.append(DiffLine(DiffOp::added, newLines.at(newNo - 1), std::nullopt, newNo));
        ++newNo;
        break;
      case DiffOp::gap:
        break;
    }
  }
  // The script has used up both middles, so oldNo is oldEnd + 1 and newNo is newEnd + 1, and the
  // common tail numbers on from there.
  for (int i = oldEnd; i < oldCount; ++i) {
    out.append(DiffLine(DiffOp::same, oldLines.at(i), oldNo, newNo));
    ++oldNo;
    ++newNo;
  }
  return out;
}

QList<DiffLine> withContext(const QList<DiffLine>& lines) {
  constexpr qsizetype kContext = 3;
  const bool changed = std::any_of(lines.begin(), lines.end(), [](const DiffLine& l) {
    return l.op() == DiffOp::added || l.op() == DiffOp::removed;
  });
  // Equal texts give an empty list, not one gap that hides everything.
  if (!changed) return {};
  const qsizetype count = lines.size();
  std::vector<bool> marked(size_t(count), false);
  for (qsizetype i = 0; i < count; ++i) {
    // Gaps already in the list count like changes here, so they are kept along with the lines
    // around them.
    if (lines.at(i).op() == DiffOp::same) continue;
    const qsizetype from = std::max<qsizetype>(0, i - kContext);
    // With one change at index 10 of 20 lines, 7 to 13 are marked, and the 7 lines before and 6
    // after become gaps. Windows that touch or overlap merge, with no gap between them.
    const qsizetype to = std::min(count - 1, i + kContext);
    for (qsizetype j = from; j <= to; ++j) marked[size_t(j)] = true;
  }
  QList<DiffLine> out;
  int run = 0;
  for (qsizetype i = 0; i < count; ++i) {
    if (!marked[size_t(i)]) {
      ++run;
      continue;
    }
    if (run > 0) {
      out.append(DiffLine(DiffOp::gap, QString(), std::nullopt, std::nullopt, run));
      run = 0;
    }
    out.append(lines.at(i));
  }
  if (run > 0) out.append(DiffLine(DiffOp::gap, QString(), std::nullopt, std::nullopt, run));
  return out;
}

DiffStats diffStats(const QList<DiffLine>& lines) {
  DiffStats stats;
  for (const auto& line : lines) {
    if (line.op() == DiffOp::added) ++stats.added;
    if (line.op() == DiffOp::removed) ++stats.removed;
  }
  return stats;
}

QList<DiffLine> parseUnifiedDiff(const QString& text) {
  static const QRegularExpression kHunk(QStringLiteral(R"(^@@ -(\d+)(?:,(\d+))? \+(\d+)(?:,(\d+))? @@)"));
  QList<DiffLine> out;
  int oldNo = 1;
  int newNo = 1;
  int next = 1;  // the old line the previous body line ended at
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (QString line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const auto header = kHunk.match(line);
    if (header.hasMatch()) {
      // These start true because number() leaves the flag alone when a span is absent and its
      // fallback of 1 is used.
      bool ok[4] = {true, true, true, true};
      // Numbers too large for a line count make the line no header.
      auto number = [&](int group, int fallback, bool& valid) {
        if (!header.hasCaptured(group)) return fallback;
        const int value = header.capturedView(group).toInt(&valid);
        valid = valid && value < kMaxLineNumber;
        return value;
      };
      const int oldStart = number(1, 1, ok[0]);
      const int oldSpan = number(2, 1, ok[1]);
      const int newStart = number(3, 1, ok[2]);
      const int newSpan = number(4, 1, ok[3]);
      if (ok[0] && ok[1] && ok[2] && ok[3]) {
        // A span of 0 names the line before the hunk, so numbering starts one later: "@@ -5,0 +6,2
        // @@" sets both oldNo and newNo to 6.
        oldNo = oldStart + (oldSpan == 0 ? 1 : 0);
        if (oldNo > next) out.append(DiffLine(DiffOp::gap, QString(), std::nullopt, std::nullopt, oldNo - next));
        newNo = newStart + (newSpan == 0 ? 1 : 0);
        continue;
      }
      // A header whose numbers do not fit is not a header: it is ignored below.
    }
    // split() yields an empty string after a closing line break, and at(0) below needs a
    // character.
    if (line.isEmpty()) continue;
    switch (line.at(0).unicode()) {
      case ' ':
        out.append(DiffLine(DiffOp::same, line.mid(1), oldNo++, newNo++));
        break;
      case '-':
        out.append(DiffLine(DiffOp::removed, line.mid(1), oldNo++, std::nullopt));
        break;
      case '+':
        out.append(DiffLine(DiffOp::added, line.mid(1), std::nullopt, newNo++));
        break;
      case '\\':
        out.append(DiffLine(DiffOp::gap, line));
        break;
      default:
        break;
    }
    next = oldNo;
  }
  return out;
}

}  // namespace tavro
