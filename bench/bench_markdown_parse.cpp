// Parsing a streamed reply: one 20-character delta handled by the block list
// model (which parses only the unfinished tail) at 10, 50 and 95 % of a
// 2,000-line reply, against parsing the whole prefix again (the reference:
// what a view without the incremental model would do per delta). The cost of
// a delta should not grow with the length already shown; the whole parse does.
#include <benchmark/benchmark.h>

#include "bench_markdown_sample.h"
#include "markdown/markdown_document.h"

#include <algorithm>

namespace {

const QString& reply() {
  static const QString text = tavro::bench::longReply();
  return text;
}

qsizetype at(const benchmark::State& state) { return reply().size() * state.range(0) / 100; }

// Deltas over the next 2,000 characters from a point, then back to it.
void BM_DeltaIncremental(benchmark::State& state) {
  tavro::MarkdownDocument doc;
  const qsizetype start = std::min(at(state), reply().size() - 2000);
  doc.setSource(reply(), start);
  qsizetype n = start;
  for (auto _ : state) {
    n += 20;
    if (n > start + 2000) {
      state.PauseTiming();
      doc.setSource(reply(), start);
      n = start + 20;
      state.ResumeTiming();
    }
    doc.setSource(reply(), n);
  }
  state.counters["rows"] = double(doc.rowCount());
}
BENCHMARK(BM_DeltaIncremental)->Arg(10)->Arg(50)->Arg(95)->Unit(benchmark::kMicrosecond);

void BM_DeltaWholeParse(benchmark::State& state) {
  const qsizetype n = at(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(tavro::parseMarkdown(QStringView(reply()).first(n)));
  }
}
BENCHMARK(BM_DeltaWholeParse)->Arg(10)->Arg(50)->Arg(95)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
