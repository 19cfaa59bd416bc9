// The reply-stream parser over a 50 MB stream of reply events, read in
// network-sized chunks; compared with a plain memchr scan for line ends.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include "api/sse.h"

namespace {

constexpr size_t kStreamBytes = 50u << 20;
constexpr size_t kChunkBytes = 16 * 1024;

std::string replyStream() {
  static const char* words[] = {"Voici",  " une",  " réponse", " avec",   " du",    " **Markdown**",
                                " et",    " des",  " accents", " — ",     "é",      " `code`",
                                " naïve", " über", " العربية", " 日本語", " façon", "\\n\\n"};
  std::string out;
  out.reserve(kStreamBytes + 4096);
  out += ": stream opened\n\n";
  out += "event: start\ndata: {\"message_id\":\"msg_1\",\"conversation_id\":\"c_1\"}\n\n";
  size_t i = 0;
  while (out.size() < kStreamBytes) {
    if (i % 200 == 199) {
      out += "event: tool\ndata: {\"name\":\"read_file\",\"arguments\":{\"path\":\"src/app/main.cpp\",";
      out += "\"start_line\":1,\"end_line\":80},\"id\":\"call_" + std::to_string(i) + "\"}\n\n";
    } else if (i % 97 == 0) {
      out += ": keep-alive\n\n";
    } else if (i % 50 == 0) {
      out += "event: thinking\ndata: {\"text\":\"Je réfléchis\"}\ndata: {\"text\":\"encore\"}\n\n";
    } else {
      out += "event: delta\ndata: {\"text\":\"";
      out += words[i % (sizeof(words) / sizeof(*words))];
      out += words[(i * 7) % (sizeof(words) / sizeof(*words))];
      out += "\"}\n\n";
    }
    ++i;
  }
  out += "event: done\ndata: {}\n\n";
  return out;
}

const std::string& stream() {
  static const std::string s = replyStream();
  return s;
}

size_t memchrLineEnds(const std::string& s) {
  size_t count = 0;
  const char* p = s.data();
  const char* end = p + s.size();
  while ((p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))))) {
    ++count;
    ++p;
  }
  return count;
}

size_t parseAll(const std::string& s) {
  tavro::SseTransformer transformer;
  size_t events = 0;
  for (size_t at = 0; at < s.size(); at += kChunkBytes) {
    const size_t n = std::min(kChunkBytes, s.size() - at);
    events += size_t(transformer.add(QByteArrayView(s.data() + at, qsizetype(n))).size());
  }
  events += size_t(transformer.close().size());
  return events;
}

void BM_SseParse(benchmark::State& state) {
  const std::string& s = stream();
  using clock = std::chrono::steady_clock;
  // The baseline, timed over several passes so that it is stable.
  const auto m0 = clock::now();
  size_t lines = 0;
  constexpr int kMemchrPasses = 20;
  for (int k = 0; k < kMemchrPasses; ++k) benchmark::DoNotOptimize(lines += memchrLineEnds(s));
  const double memchrSeconds = std::chrono::duration<double>(clock::now() - m0).count() / kMemchrPasses;

  double parseSeconds = 0;
  size_t events = 0;
  for (auto _ : state) {
    const auto t0 = clock::now();
    events = parseAll(s);
    benchmark::DoNotOptimize(events);
    parseSeconds += std::chrono::duration<double>(clock::now() - t0).count();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
  const double perPass = parseSeconds / double(state.iterations());
  state.counters["MB/s"] = double(s.size()) / perPass / 1e6;
  state.counters["memchr_MB/s"] = double(s.size()) / memchrSeconds / 1e6;
  state.counters["x_memchr"] = perPass / memchrSeconds;  // how many times slower than the scan
  state.counters["events"] = double(events);
}
BENCHMARK(BM_SseParse)->Unit(benchmark::kMillisecond);

void BM_MemchrLineEnds(benchmark::State& state) {
  const std::string& s = stream();
  for (auto _ : state) benchmark::DoNotOptimize(memchrLineEnds(s));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}
BENCHMARK(BM_MemchrLineEnds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
