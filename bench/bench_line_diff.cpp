// The line diff of two 1,500-line files, with 5 % and with 60 % of the lines
// changed (the latter exceeds the edit limit and takes the fall-back).
#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QStringList>

#include "workspace/line_diff.h"

namespace {

void BM_DiffLines(benchmark::State& state) {
  const int changedPercent = int(state.range(0));
  QStringList oldLines, newLines;
  QRandomGenerator rng(42);
  for (int i = 0; i < 1500; ++i) {
    const QString line = QStringLiteral("    const value%1 = compute(%1, \"text of line %1\");").arg(i);
    oldLines << line;
    newLines << (int(rng.bounded(100)) < changedPercent ? line + QStringLiteral(" // changed") : line);
  }
  for (auto _ : state) {
    auto rows = tavro::diffLines(oldLines, newLines);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_DiffLines)->Arg(5)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
