// Highlighting a 5,000-line file of each scanner family: markup (HTML with a
// script and a style), style sheets, Markdown, and the keyword scanner on code
// (JavaScript, Python), on data (JSON) and without regard to case (SQL).
// References from the same run: one plain pass over the same text (counting
// identifier characters), and the code view's cost of applying the runs to a
// text document.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QStringList>
#include <QTextDocument>

#include "util/code_highlight.h"
#include "util/code_highlighter.h"
#include "util/run_highlighter.h"

namespace {

// Times the highlighter on seven synthetic files, one per language, picked by the benchmark
// argument. That argument indexes kSamples and kLanguages alike, so the two tables must keep the
// same order and length, and the registered ranges must stay inside them. fileOf stretches a
// sample into a full file before the timed loop starts, so building the text is not measured. For
// a given argument the benchmarks work on identical text, and labelled closes each one so that
// their rates can be compared.
const QStringList kSamples[] = {
    // js
    {"import { useState } from 'react';", "// A counter with a label", "export default function Counter() {",
     "  const [n, setN] = useState(0);", "  const label = `clicked ${n} times`;", "  if (n > 10) return null;",
     "  /* keep it small */", "  return <Button onClick={() => setN(n + 1)}>", "    {label}", "  </Button>;", "}"},
    // python
    {"from app import db", "class User(db.Model):", "    \"\"\"A person.\"\"\"", "    id = db.Column(1)",
     "    def name(self):", "        # trimmed", "        return self.raw.strip()",
     "    async def save(self):", "        await db.commit(0.5)"},
    // json
    {"{", "  \"name\": \"app\",", "  \"version\": \"1.0.0\",", "  \"private\": true,", "  \"size\": 1024,",
     "  \"tags\": [\"a\", \"b\"],", "  \"main\": null", "},"},
    // sql
    {"SELECT id, name", "FROM users u", "LEFT JOIN teams t ON t.id = u.team", "WHERE u.age > 18",
     "  AND name LIKE 'a%' -- adults", "ORDER BY name LIMIT 50;"},
    // html
    {"<!DOCTYPE html>", "<html lang=\"en\">", "<!-- header -->", "<div class=\"card\" :id='x'>", "  <p>{{ title }}</p>",
     "  <a href=\"/a\">Go</a>", "</div>", "<style>", ".card { color: #333; }", "</style>", "<script>",
     "const n = 1; // one", "</script>"},
    // css
    {"/* cards */", ".card {", "  color: #333;", "  margin: 0 auto;", "  width: 50%;", "}", "@media (x) {",
     "  a:hover { top: 1.5em; }", "}"},
    // markdown
    {"# Title", "Some text with `code` in it.", "", "```js", "const a = 1;", "```", "- a list item", "## Part two"},
};
const char* const kLanguages[] = {"js", "python", "json", "sql", "html", "css", "markdown"};

QString fileOf(int family) {
  QStringList lines;
  const QStringList& sample = kSamples[family];
  // The sample repeats from its top and the last copy may be cut short: the 11 js lines fit 454
  // times into 4,994 lines, so that file ends with the sample's first 6.
  for (int i = 0; i < 5000; ++i) lines << sample.at(i % sample.size());
  return lines.join(u'\n');
}

void labelled(benchmark::State& state, const QString& text) {
  state.SetLabel(kLanguages[state.range(0)]);
  // A QChar takes two bytes, so the rate counts bytes of UTF-16, not characters. The total needs
  // the finished iteration count, hence the call after the loop.
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
  // Marks the run as failed instead of reporting a time for a text longer than the limit.
  if (text.size() > tavro::kMaxHighlightedLength) state.SkipWithError("over the highlighting limit");
}

void BM_HighlightCode(benchmark::State& state) {
  const QString text = fileOf(int(state.range(0)));
  const QString language = QString::fromLatin1(kLanguages[state.range(0)]);
  for (auto _ : state) {
    auto runs = tavro::highlightCode(text, language, tavro::CodePalette::dark());
    benchmark::DoNotOptimize(runs);
  }
  labelled(state, text);
}
BENCHMARK(BM_HighlightCode)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

void BM_PlainPass(benchmark::State& state) {
  const QString text = fileOf(int(state.range(0)));
  for (auto _ : state) {
    int identifierCharacters = 0;
    for (const QChar c : text) identifierCharacters += c.isLetterOrNumber() || c == u'_' ? 1 : 0;
    benchmark::DoNotOptimize(identifierCharacters);
  }
  labelled(state, text);
}
BENCHMARK(BM_PlainPass)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

void BM_ApplyToDocument(benchmark::State& state) {
  const QString text = fileOf(int(state.range(0)));
  const QString language = QString::fromLatin1(kLanguages[state.range(0)]);
  QTextDocument document(text);
  tavro::RunHighlighter highlighter;
  highlighter.setDocument(&document);
  for (auto _ : state) {
    // Finding the runs is timed here too, so the cost of applying them alone is this result minus
    // that of BM_HighlightCode for the same argument, which is reported in microseconds.
    highlighter.setRuns(tavro::highlightCode(text, language, tavro::CodePalette::dark()));
    highlighter.rehighlight();
  }
  labelled(state, text);
}
BENCHMARK(BM_ApplyToDocument)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The platform plugin is chosen while QGuiApplication is constructed, so this has to come first;
  // a value already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
