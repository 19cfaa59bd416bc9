// The reply-stream parser (UTF-8 decoding and event parsing) over a 50 MB
// stream of reply events read in network-sized chunks, against a memchr scan
// for the line ends of the same bytes; alternating runs, medians.
#include <cstdio>
#include <cstring>
#include <string>

#include "api/sse.h"
#include "side_by_side.h"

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

}  // namespace

int main() {
  const std::string stream = replyStream();
  size_t events = 0;
  size_t lines = 0;
  const auto t = bench::alternate([&]() -> std::optional<double> { events = parseAll(stream); return std::nullopt; },
                                  [&]() -> std::optional<double> { lines = memchrLineEnds(stream); return std::nullopt; },
                                  15);
  const double mb = double(stream.size()) / 1e6;
  std::printf("%.1f MB, %zu events, %zu line ends\n", mb, events, lines);
  std::printf("%-22s %10s %10s\n", "", "time", "MB/s");
  std::printf("%-22s %10s %10.0f\n", "parser", bench::milliseconds(t.a).c_str(), mb / t.a);
  std::printf("%-22s %10s %10.0f\n", "memchr line scan", bench::milliseconds(t.b).c_str(), mb / t.b);
  std::printf("parser speed against the memchr scan: %.3f x\n", t.b / t.a);
  return 0;
}
