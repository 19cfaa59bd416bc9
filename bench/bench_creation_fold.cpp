// Folding a conversation of 400 replies into creations. The first reply
// writes a project of 60 files; every later one rewrites two of them, and the
// last one is still streaming, in the middle of a file.
//   BM_FoldFull: every message is a new object, so each reply is parsed and
//     folded ("per_reply" is the time of one).
//   BM_FoldAfterDelta: only the streaming reply got one more delta, as on
//     every streamed update.
//   BM_FoldUnchanged: nothing changed (the reference: one lookup per message).
//   BM_ParseReply / BM_SplitLines: parsing a 10,000-line reply, against only
//     splitting it into lines.
#include <benchmark/benchmark.h>

#include "models/answer.h"
#include "models/build_history.h"
#include "models/chat_message.h"

namespace {

constexpr int kReplies = 400;
constexpr int kFiles = 60;
constexpr int kFileLines = 40;

QString fileBody(int file, int version) {
  QStringList lines;
  for (int l = 0; l < kFileLines; ++l) {
    lines << QStringLiteral("  const value%1 = compute(%2, %3); // line of module %4")
                 .arg(l)
                 .arg(version)
                 .arg(l)
                 .arg(file);
  }
  return lines.join(u'\n');
}

QString path(int file) {
  return file == 0 ? QStringLiteral("index.html") : QStringLiteral("src/module%1.js").arg(file);
}

QString fileBlock(int file, int version) {
  return QStringLiteral("```js file=%1\n%2\n```\n").arg(path(file), fileBody(file, version));
}

QList<tavro::ChatMessage> conversation() {
  QList<tavro::ChatMessage> messages;
  for (int r = 0; r < kReplies; ++r) {
    messages << tavro::ChatMessage({.id = QStringLiteral("u%1").arg(r), .role = "user", .content = "Change it"});
    QString content = QStringLiteral("Here is the update number %1.\n\n").arg(r);
    if (r == 0) {
      for (int f = 0; f < kFiles; ++f) content += fileBlock(f, 0);
    } else {
      content += fileBlock((2 * r) % kFiles, r) + fileBlock((2 * r + 1) % kFiles, r);
    }
    const bool last = r == kReplies - 1;
    if (last) content.chop(QStringLiteral("\n```\n").size() + 20);
    messages << tavro::ChatMessage({.id = QStringLiteral("a%1").arg(r),
                                    .content = content,
                                    .status = last ? QStringLiteral("streaming") : QStringLiteral("complete")});
  }
  return messages;
}

void BM_FoldFull(benchmark::State& state) {
  QList<tavro::ChatMessage> messages = conversation();
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& message : messages) message = message.copyWith({});
    state.ResumeTiming();
    auto history = tavro::buildHistory(messages);
    benchmark::DoNotOptimize(history);
  }
  state.counters["per_reply"] =
      benchmark::Counter(kReplies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FoldFull)->Unit(benchmark::kMillisecond);

void BM_FoldAfterDelta(benchmark::State& state) {
  QList<tavro::ChatMessage> messages = conversation();
  const QString base = messages.last().content();
  benchmark::DoNotOptimize(tavro::buildHistory(messages));
  int delta = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString next = base + (++delta % 2 ? QStringLiteral(" + tail;") : QStringLiteral(" - tail;"));
    messages.last() = messages.last().copyWith({.content = next});
    state.ResumeTiming();
    auto history = tavro::buildHistory(messages);
    benchmark::DoNotOptimize(history);
  }
}
BENCHMARK(BM_FoldAfterDelta)->Unit(benchmark::kMicrosecond);

void BM_FoldUnchanged(benchmark::State& state) {
  const QList<tavro::ChatMessage> messages = conversation();
  benchmark::DoNotOptimize(tavro::buildHistory(messages));
  for (auto _ : state) {
    auto history = tavro::buildHistory(messages);
    benchmark::DoNotOptimize(history);
  }
}
BENCHMARK(BM_FoldUnchanged)->Unit(benchmark::kMicrosecond);

/// 10,000 lines: prose paragraphs, an ordinary code block, 20 files of 450
/// lines and a suggestions block.
QString longReply() {
  QStringList lines;
  for (int f = 0; f < 20; ++f) {
    for (int p = 0; p < 30; ++p)
      lines << QStringLiteral("Paragraph %1 of section %2, with some *Markdown* words.").arg(p).arg(f);
    lines << QStringLiteral("```bash") << QStringLiteral("npm run build") << QStringLiteral("```");
    lines << QStringLiteral("```tsx file=src/components/Part%1.tsx").arg(f);
    for (int l = 0; l < 450; ++l) lines << QStringLiteral("  <div className=\"row-%1\">{items[%1]}</div>").arg(l);
    lines << QStringLiteral("```");
  }
  lines << QStringLiteral("```suggestions") << QStringLiteral("- Add tests") << QStringLiteral("- Dark mode")
        << QStringLiteral("```");
  while (lines.size() < 10000) lines << QStringLiteral("Closing words.");
  return lines.join(u'\n');
}

void BM_ParseReply(benchmark::State& state) {
  const QString text = longReply();
  for (auto _ : state) {
    auto view = tavro::parseAnswer(text, false);
    benchmark::DoNotOptimize(view);
  }
  state.counters["lines"] = double(text.count(u'\n') + 1);
}
BENCHMARK(BM_ParseReply)->Unit(benchmark::kMillisecond);

void BM_SplitLines(benchmark::State& state) {
  const QString text = longReply();
  for (auto _ : state) {
    auto lines = QStringView(text).split(u'\n');
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
