#include "util/line_diff.h"

#include <QHashFunctions>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "util/line_ends.h"

namespace tavro {

namespace {

constexpr int kMaxLineNumber = 1'000'000'000;

// Lines as numbers, equal numbers for equal lines, so that the edit script
// compares integers. An open-addressing table over the lines' hashes.
class LineNumbering {
 public:
  explicit LineNumbering(qsizetype lines) {
    qsizetype size = 16;
    while (size < 2 * lines) size *= 2;
    slots_.assign(size_t(size), -1);
    mask_ = size_t(size - 1);
  }

  int number(const QString& line) {
    const size_t hash = qHash(QStringView(line), kSeed);
    for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
      const int id = slots_[at];
      if (id < 0) {
        slots_[at] = int(lines_.size());
        lines_.push_back(&line);
        hashes_.push_back(hash);
        return slots_[at];
      }
      if (hashes_[size_t(id)] == hash && *lines_[size_t(id)] == line) return id;
    }
  }
  int count() const { return int(lines_.size()); }

 private:
  static constexpr size_t kSeed = 0x9e3779b9;
  std::vector<int> slots_;
  size_t mask_ = 0;
  std::vector<const QString*> lines_;
  std::vector<size_t> hashes_;
};

// The shortest edit script (Myers' greedy algorithm) between two line lists;
// nothing when they differ in more than kMaxDiffEdits lines. Memory grows with
// the square of the number of edits, which the limit bounds.
std::optional<std::vector<DiffOp>> myers(const std::vector<int>& a, const std::vector<int>& b) {
  const int n = int(a.size());
  const int m = int(b.size());
  if (n == 0) return std::vector<DiffOp>(size_t(m), DiffOp::added);
  if (m == 0) return std::vector<DiffOp>(size_t(n), DiffOp::removed);
  const int limit = std::min(n + m, kMaxDiffEdits);

  // The furthest old position on diagonal k after d edits, for every pass d:
  // pass d holds d + 1 diagonals (k = -d, -d + 2, ..., d). Passes are laid
  // one after the other in blocks that are never moved, so the passes made
  // so far are neither copied nor cleared as more come.
  std::vector<std::unique_ptr<int[]>> blocks;
  std::vector<int*> passes;
  size_t room = 0;
  auto newPass = [&](int d) {
    const size_t size = size_t(d) + 1;
    if (room < size) {
      room = std::max<size_t>(size, 1 << 16);
      blocks.push_back(std::make_unique_for_overwrite<int[]>(room));
      passes.push_back(blocks.back().get());
    } else {
      passes.push_back(passes.back() + d);
    }
    room -= size;
    return passes.back();
  };
  // Diagonal k of pass d, for d >= 0 and |k| <= d of the same parity.
  auto at = [](const int* p, int k, int d) { return p[(k + d) / 2]; };
  auto isAddition = [&](const int* p, int k, int d) {
    return k == -d || (k != d && at(p, k - 1, d - 1) < at(p, k + 1, d - 1));
  };
  int found = -1;
  for (int d = 0; d <= limit && found < 0; ++d) {
    int* v = newPass(d);
    const int* p = d > 0 ? passes[size_t(d - 1)] : nullptr;
    for (int k = -d; k <= d; k += 2) {
      int x = 0;
      if (d > 0) {
        x = isAddition(p, k, d) ? at(p, k + 1, d - 1) : at(p, k - 1, d - 1) + 1;
      }
      int y = x - k;
      while (x < n && y < m && a[size_t(x)] == b[size_t(y)]) {
        ++x;
        ++y;
      }
      v[(k + d) / 2] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return std::nullopt;

  std::vector<DiffOp> ops;
  ops.reserve(size_t(n + m));
  int x = n;
  int y = m;
  for (int d = found; d >= 1; --d) {
    const int* p = passes[size_t(d - 1)];
    const int k = x - y;
    const bool add = isAddition(p, k, d);
    const int prevK = add ? k + 1 : k - 1;
    const int prevX = at(p, prevK, d - 1);
    const int prevY = prevX - prevK;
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
  while (x > 0 && y > 0) {
    ops.push_back(DiffOp::same);
    --x;
    --y;
  }
  std::reverse(ops.begin(), ops.end());
  return ops;
}

// The edit script of the middle parts, or nothing past the limit. Every line
// that one side has more often than the other needs an edit of its own, so
// when those alone pass the limit the script is not looked for.
std::optional<std::vector<DiffOp>> middleScript(const QStringList& oldLines, int oldFrom, int oldTo,
                                                const QStringList& newLines, int newFrom, int newTo) {
  if (std::abs((oldTo - oldFrom) - (newTo - newFrom)) > kMaxDiffEdits) return std::nullopt;
  LineNumbering numbering((oldTo - oldFrom) + (newTo - newFrom));
  std::vector<int> a;
  std::vector<int> b;
  a.reserve(size_t(oldTo - oldFrom));
  b.reserve(size_t(newTo - newFrom));
  for (int i = oldFrom; i < oldTo; ++i) a.push_back(numbering.number(oldLines.at(i)));
  for (int i = newFrom; i < newTo; ++i) b.push_back(numbering.number(newLines.at(i)));
  std::vector<int> balance(size_t(numbering.count()), 0);
  for (const int id : a) ++balance[size_t(id)];
  for (const int id : b) --balance[size_t(id)];
  qint64 unmatched = 0;
  for (const int c : balance) unmatched += std::abs(c);
  if (unmatched > kMaxDiffEdits) return std::nullopt;
  return myers(a, b);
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
  return QStringLiteral("@@ %1 @@").arg(hidden_);
}

QStringList splitLines(const QString& text) {
  QStringList lines;
  const char16_t* p = QStringView(text).utf16();
  const qsizetype n = text.size();
  qsizetype start = 0;
  LineEnds ends(p, 0, n);
  for (qsizetype end = ends.next(); end < n; end = ends.next()) {
    if (end < start) continue;  // the LF of a CR LF
    lines.append(QString(text.constData() + start, end - start));
    start = end + 1;
    if (p[end] == u'\r' && start < n && p[start] == u'\n') ++start;
  }
  if (start < n) lines.append(QString(text.constData() + start, n - start));
  return lines;
}

QList<DiffLine> diffLines(const QStringList& oldLines, const QStringList& newLines) {
  const int oldCount = int(oldLines.size());
  const int newCount = int(newLines.size());
  int prefix = 0;
  while (prefix < oldCount && prefix < newCount && oldLines.at(prefix) == newLines.at(prefix)) ++prefix;
  int oldEnd = oldCount;
  int newEnd = newCount;
  while (oldEnd > prefix && newEnd > prefix && oldLines.at(oldEnd - 1) == newLines.at(newEnd - 1)) {
    --oldEnd;
    --newEnd;
  }
  auto ops = middleScript(oldLines, prefix, oldEnd, newLines, prefix, newEnd);
  if (!ops) {
    // Too different for an edit script: the whole middle goes, then comes back.
    ops.emplace(size_t(oldEnd - prefix), DiffOp::removed);
    ops->insert(ops->end(), size_t(newEnd - prefix), DiffOp::added);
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
  if (!changed) return {};
  const qsizetype count = lines.size();
  std::vector<bool> marked(size_t(count), false);
  for (qsizetype i = 0; i < count; ++i) {
    if (lines.at(i).op() == DiffOp::same) continue;
    const qsizetype from = std::max<qsizetype>(0, i - kContext);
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
        oldNo = oldStart + (oldSpan == 0 ? 1 : 0);
        if (oldNo > next) out.append(DiffLine(DiffOp::gap, QString(), std::nullopt, std::nullopt, oldNo - next));
        newNo = newStart + (newSpan == 0 ? 1 : 0);
        continue;
      }
      // A header whose numbers do not fit is not a header: it is ignored below.
    }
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
