// Folding 5,000 streamed events (text deltas, tool events, sources, agent
// updates) into one assistant message through its copy operations, as the
// conversation engine does: every event replaces the message by a modified
// copy. The "per_event" counter is the time of one fold.
#include <benchmark/benchmark.h>

#include "models/chat_message.h"

namespace {

constexpr int kEvents = 5000;

tavro::ChatMessage fold(const tavro::ChatMessage& start, const QDateTime& now) {
  using tavro::ToolActivity;
  using tavro::ToolStatus;
  const QString delta = QStringLiteral("une phrase de réponse, ");
  tavro::ChatMessage m = start;
  for (int i = 0; i < kEvents; ++i) {
    switch (i % 20) {
      case 3:
      case 13: {
        const bool done = i % 40 >= 20;
        const ToolActivity event({.name = i % 80 < 40 ? QStringLiteral("web_fetch") : QStringLiteral("web_search"),
                                  .status = done ? ToolStatus::done : ToolStatus::running,
                                  .label = done ? QString() : QStringLiteral("example.com/%1").arg(i)});
        m = m.copyWith({.tools = tavro::withToolEvent(m.tools(), event)});
        break;
      }
      case 7: {
        auto sources = m.sources();
        sources.append(tavro::WebSource(QStringLiteral("https://example.com/page/%1").arg(i % 400),
                                        QStringLiteral("Page %1").arg(i)));
        m = m.copyWith({.sources = tavro::mergeSources(sources)});
        break;
      }
      case 17: {
        const tavro::AgentActivity agent({.index = i % 6, .name = QStringLiteral("agent"), .steps = i});
        m = m.copyWith({.agents = tavro::withAgentEvent(m.agents(), agent, now)});
        break;
      }
      default:
        m = m.copyWith({.content = m.content() + delta, .status = QStringLiteral("streaming")});
        break;
    }
  }
  return m;
}

void BM_FoldStreamedEvents(benchmark::State& state) {
  const tavro::ChatMessage start({.id = "local-a1", .role = "assistant", .content = "", .status = "pending"});
  const QDateTime now = QDateTime::currentDateTimeUtc();
  for (auto _ : state) {
    auto message = fold(start, now);
    benchmark::DoNotOptimize(message);
  }
  state.counters["per_event"] =
      benchmark::Counter(kEvents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FoldStreamedEvents)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
