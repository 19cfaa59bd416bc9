// The reply-stream parser (UTF-8 decoding and event parsing) over a stream of
// reply events in English, Arabic and CJK text, read in 16 KiB chunks, in
// 1,448-byte chunks (one TCP segment) and one event per chunk, against a
// memchr scan for the line ends of the same chunks. The sides alternate (the
// first changes every round); medians with the lowest and highest run. The
// reader's freeing of each chunk's events is part of the parser's time.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "api/sse.h"
#include "side_by_side.h"

namespace {

constexpr size_t kStreamBytes = 16u << 20;

struct Language {
  const char* name;
  std::vector<const char*> words;
};

const std::vector<Language>& languages() {
  static const std::vector<Language> all = {
      {"English",
       {"Here",  " is", " an",   " answer", " with",  " some",  " **Markdown**", " and",      " a", " `code`",
        " span", ",",   " then", " more",   " words", " about", " the",          " question", ".",  "\\n\\n"}},
      {"Arabic",
       {"هذه", " إجابة", " مع", " بعض", " **التنسيق**", " و", " `رمز`", " ثم", " كلمات", " أخرى", " حول", " السؤال",
        "،", " والمزيد", ".", "\\n\\n"}},
      {"CJK",
       {"这是", "一个", "回答", "，", "带有", "**格式**", "和", "`代码`", "。", "日本語", "の", "文章", "も",
        "あります", "。", "\\n\\n"}},
  };
  return all;
}

std::string replyStream(const Language& language) {
  const auto& words = language.words;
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
      out += "event: thinking\ndata: {\"text\":\"";
      out += words[i % words.size()];
      out += "\"}\ndata: {\"text\":\"";
      out += words[(i + 3) % words.size()];
      out += "\"}\n\n";
    } else {
      out += "event: delta\ndata: {\"text\":\"";
      out += words[i % words.size()];
      out += words[(i * 7) % words.size()];
      out += "\"}\n\n";
    }
    ++i;
  }
  out += "event: done\ndata: {}\n\n";
  return out;
}

// Chunk ends: every `size` bytes, or after each blank line (one event or
// comment per chunk) when `size` is 0.
std::vector<size_t> chunkEnds(const std::string& s, size_t size) {
  std::vector<size_t> ends;
  if (size > 0) {
    for (size_t at = size; at < s.size(); at += size) ends.push_back(at);
  } else {
    for (size_t at = s.find("\n\n"); at != std::string::npos; at = s.find("\n\n", at + 2)) ends.push_back(at + 2);
  }
  if (ends.empty() || ends.back() != s.size()) ends.push_back(s.size());
  return ends;
}

size_t memchrLineEnds(const std::string& s, const std::vector<size_t>& ends) {
  size_t count = 0;
  size_t from = 0;
  for (const size_t to : ends) {
    const char* p = s.data() + from;
    const char* end = s.data() + to;
    while ((p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))))) {
      ++count;
      ++p;
    }
    from = to;
  }
  return count;
}

size_t parseAll(const std::string& s, const std::vector<size_t>& ends) {
  tavro::SseTransformer transformer;
  size_t events = 0;
  size_t from = 0;
  for (const size_t to : ends) {
    events += size_t(transformer.add(QByteArrayView(s.data() + from, qsizetype(to - from))).size());
    from = to;
  }
  events += size_t(transformer.close().size());
  return events;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 11;
  std::printf("%-8s %-10s %8s %26s %26s %8s\n", "text", "chunks", "events", "parser MB/s (low-high)",
              "memchr MB/s (low-high)", "ratio");
  for (const Language& language : languages()) {
    const std::string stream = replyStream(language);
    const double mb = double(stream.size()) / 1e6;
    for (const auto& [label, size] :
         {std::pair<const char*, size_t>{"16 KiB", 16384}, {"1,448 B", 1448}, {"one event", 0}}) {
      const std::vector<size_t> ends = chunkEnds(stream, size);
      size_t events = 0;
      size_t lines = 0;
      const bench::Samples t = bench::alternateSamples(
          [&]() -> std::optional<double> {
            events = parseAll(stream, ends);
            return std::nullopt;
          },
          [&]() -> std::optional<double> {
            lines = memchrLineEnds(stream, ends);
            return std::nullopt;
          },
          runs);
      const bench::Medians m = t.medians();
      const auto [pLow, pHigh] = bench::range(t.a);
      const auto [mLow, mHigh] = bench::range(t.b);
      char parser[64];
      char scan[64];
      std::snprintf(parser, sizeof parser, "%.0f (%.0f-%.0f)", mb / m.a, mb / pHigh, mb / pLow);
      std::snprintf(scan, sizeof scan, "%.0f (%.0f-%.0f)", mb / m.b, mb / mHigh, mb / mLow);
      std::printf("%-8s %-10s %8zu %26s %26s %7.3fx\n", language.name, label, events, parser, scan, m.b / m.a);
      (void)lines;
    }
  }
  std::printf("ratio: the parser's speed against the memchr scan of the same chunks (medians of %d runs)\n", runs);
  return 0;
}
