// splitLines and diffLines of two texts against GNU diff of the same texts
// as files, on generated pairs of 10,000 and 100,000 lines with 5 % and 60 %
// of the lines changed. diff runs as a child process writing to /dev/null;
// its start-up (a diff of two empty files, median) is taken off each run.
// Alternating runs, medians.
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "side_by_side.h"
#include "util/line_diff.h"

// Compares the in-process line diff with an external one on the same generated texts. main first
// measures the child process on two empty files, then for each size and change rate writes the
// pair to disk, passes both sides to bench::alternate and prints a table row. The files must be
// written before the runs, since the child reads them by path while diffLines works on the strings
// in memory.
extern char** environ;

namespace {

struct Pair {
  QString oldText;
  QString newText;
};

Pair generate(int lines, int changedPercent) {
  // The fixed seed makes the pairs the same each time the program runs.
  QRandomGenerator rng(42);
  QString oldText;
  QString newText;
  for (int i = 0; i < lines; ++i) {
    const QString line = QStringLiteral("    const value%1 = compute(%1, \"text of line %1\");\n").arg(i);
    oldText += line;
    // bounded(100) yields 0 to 99, so a rate of 5 picks the draws 0 to 4, about 5 % of the lines.
    // A changed line only gains a suffix, so both texts keep the same number of lines.
    if (int(rng.bounded(100)) < changedPercent) {
      newText += QStringLiteral("    const value%1 = compute(%1, \"text of line %1\"); // changed\n").arg(i);
    } else {
      newText += line;
    }
  }
  return {oldText, newText};
}

void write(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) std::abort();
}

// Wall time of `diff a b > /dev/null`.
double runDiff(const QByteArray& a, const QByteArray& b) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>("diff"), const_cast<char*>(a.constData()), const_cast<char*>(b.constData()),
                  nullptr};
  // The clock covers spawning and waiting as well as the comparison, which is why main subtracts
  // the start-up time.
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "diff", &actions, nullptr, argv, environ) != 0) std::abort();
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  posix_spawn_file_actions_destroy(&actions);
  // diff exits with 0 for equal files and 1 for different ones; 2 or more means trouble, and a
  // child killed by a signal fails WIFEXITED.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) std::abort();
  return seconds;
}

}  // namespace

int main() {
  QTemporaryDir dir;
  const QByteArray emptyA = (dir.path() + "/empty-a").toUtf8();
  const QByteArray emptyB = (dir.path() + "/empty-b").toUtf8();
  write(emptyA, {});
  write(emptyB, {});
  const double startUp = bench::alone([&]() -> std::optional<double> { return runDiff(emptyA, emptyB); }, 31);
  std::printf("GNU diff start-up (two empty files): %s, taken off each diff run\n",
              bench::milliseconds(startUp).c_str());
  std::printf("%8s %8s  %14s %14s %8s  %s\n", "lines", "changed", "diffLines", "GNU diff", "ratio", "rows");
  for (const int lines : {10000, 100000}) {
    for (const int changed : {5, 60}) {
      const Pair pair = generate(lines, changed);
      const QByteArray a = (dir.path() + "/old.txt").toUtf8();
      const QByteArray b = (dir.path() + "/new.txt").toUtf8();
      write(a, pair.oldText);
      write(b, pair.newText);
      qsizetype rows = 0;
      const auto t = bench::alternate(
          [&]() -> std::optional<double> {
            // Splitting both texts is part of the measured work, as diff also has to find the
            // lines in its files.
            const auto result = tavro::diffLines(tavro::splitLines(pair.oldText), tavro::splitLines(pair.newText));
            rows = result.size();
            return std::nullopt;
          },
          [&]() -> std::optional<double> { return runDiff(a, b) - startUp; }, lines >= 100000 ? 11 : 21);
      std::printf("%8d %7d%%  %14s %14s %8.3f  %lld\n", lines, changed, bench::milliseconds(t.a).c_str(),
                  bench::milliseconds(t.b).c_str(), t.ratio(), static_cast<long long>(rows));
    }
  }
  return 0;
}
