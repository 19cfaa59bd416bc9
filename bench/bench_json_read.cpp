// Reading a large conversation answer (~1 MB) into Json.
#include <benchmark/benchmark.h>

#include <string>

#include "models/json.h"

namespace {

// Builds one conversation in memory, serialises it once, then times only the parsing of that
// string back into a Json. Messages alternate between user and assistant and mix long text with
// numbers, booleans and nested arrays, so the parser meets more than strings.
std::string conversationFixture() {
  tavro::Json messages = tavro::Json::array();
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Une phrase de réponse avec du **Markdown**, du `code` et des accents. ";
  int i = 0;
  while (true) {
    tavro::Json m = {{"id", "msg_" + std::to_string(i)},
                     {"role", i % 2 ? "assistant" : "user"},
                     {"content", text},
                     {"created_at", "2026-12-14T10:20:30.123Z"},
                     {"sources", tavro::Json::array({{{"url", "https://example.com/a"}, {"title", "A"}}})},
                     {"tokens", i * 7.0},
                     {"starred", i % 3 == 0}};
    messages.push_back(std::move(m));
    ++i;
    // dump() serialises the whole array, so the size is checked only after every 50th message; the
    // count is therefore a multiple of 50, and the array has passed 1,000,000 bytes when the loop
    // ends.
    if (i % 50 == 0 && messages.dump().size() > 1'000'000) break;
  }
  tavro::Json answer = {{"data", {{"id", "c1"}, {"title", "Long conversation"}, {"messages", messages}}}};
  return answer.dump();
}

void BM_ReadConversation(benchmark::State& state) {
  const std::string body = conversationFixture();
  for (auto _ : state) {
    tavro::Json parsed = tavro::Json::parse(body);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
  state.counters["bytes"] = double(body.size());
}
BENCHMARK(BM_ReadConversation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
