// The folder tools over a generated tree of 20,000 text files (about 200 MB,
// with some binaries and ignored folders), made under a temporary folder at
// start, and over a copy of the system headers. search_files is timed against
// `grep -rFiI` on the same tree with the same caps (ignored folders, 200 hits)
// in the same run: the two alternate, after one warm-up run each, and the
// medians and their ratio are reported.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "workspace/workspace_fs_io.h"
#include "workspace/workspace_tools.h"

namespace {

constexpr int kFiles = 20000;
constexpr const char* kRareLiteral = "zanzibar_marker";  // in 1 file of 400: 50 hits, the whole tree is read
constexpr std::array kWords = {"const", "return", "value", "function", "import", "export", "class", "struct",
                               "while", "for", "if", "else", "let", "var", "string", "number",
                               "promise", "async", "await", "render", "state", "props", "config", "build"};

struct Tree {
  QTemporaryDir dir;
  QString root;
  qint64 bytes = 0;
};

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) std::abort();
  file.write(bytes);
}

QByteArray textOf(std::mt19937& random, int size, bool marker) {
  QByteArray text;
  text.reserve(size + 64);
  std::uniform_int_distribution<int> word(0, int(kWords.size()) - 1);
  std::uniform_int_distribution<int> lineLength(4, 14);
  const int markerLine = marker ? size / 80 / 2 : -1;
  for (int line = 0; text.size() < size; ++line) {
    const int words = lineLength(random);
    for (int w = 0; w < words; ++w) {
      text += kWords[size_t(word(random))];
      text += ' ';
    }
    if (line == markerLine) text += kRareLiteral;
    text += '\n';
  }
  return text;
}

const Tree& generatedTree() {
  // Destroyed at exit, which removes the temporary folder.
  static const std::unique_ptr<Tree> tree = [] {
    auto made = std::make_unique<Tree>();
    made->root = made->dir.path() + QStringLiteral("/project");
    std::mt19937 random(42);
    std::uniform_int_distribution<int> size(2000, 18000);
    // 20 top folders, 10 subfolders each, 100 files per subfolder.
    for (int i = 0; i < kFiles; ++i) {
      const QString folder =
          made->root + QStringLiteral("/pkg%1/mod%2").arg(i / 1000, 2, 10, QLatin1Char('0')).arg(i / 100 % 10);
      if (i % 100 == 0) QDir().mkpath(folder);
      QByteArray bytes = textOf(random, size(random), i % 400 == 7);
      if (i % 50 == 3) bytes[100] = '\0';  // a binary now and then
      made->bytes += bytes.size();
      writeFile(folder + QStringLiteral("/file%1.ts").arg(i), bytes);
    }
    // Ignored folders full of matches, which neither side may read.
    for (const char* ignored : {"node_modules/lib", ".git/objects", "dist"}) {
      const QString folder = made->root + QLatin1Char('/') + QLatin1String(ignored);
      QDir().mkpath(folder);
      for (int i = 0; i < 500; ++i) {
        writeFile(folder + QStringLiteral("/f%1.js").arg(i), textOf(random, 4000, true));
      }
    }
    return made;
  }();
  return *tree;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

QByteArray grepCommand(const QString& root) {
  QByteArray command = "grep -rFiI";
  for (const char* dir : {".git", ".ssh", ".gnupg", ".aws", "node_modules", "build", ".dart_tool", "Pods", ".gradle",
                          "dist", "vendor", ".idea", ".venv", "__pycache__"}) {
    command += QByteArray(" --exclude-dir=") + dir;
  }
  command += QByteArray(" -- ") + kRareLiteral + " '" + QFile::encodeName(root) + "' | head -n 200 > /dev/null";
  return command;
}

// /usr/include copied as it is (links kept), so both sides read the same files.
const QString& systemHeaders() {
  static const std::unique_ptr<Tree> tree = [] {
    auto made = std::make_unique<Tree>();
    made->root = made->dir.path() + QStringLiteral("/include");
    if (QFileInfo(QStringLiteral("/usr/include")).isDir()) {
      const QByteArray copy = "cp -a /usr/include '" + QFile::encodeName(made->root) + "'";
      if (std::system(copy.constData()) != 0) made->root.clear();
    } else {
      made->root.clear();
    }
    return made;
  }();
  return tree->root;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void searchVersusGrep(benchmark::State& state, const QString& root) {
  if (root.isEmpty()) {
    state.SkipWithError("no tree");
    return;
  }
  const tavro::WorkspaceTools tools(tavro::IoWorkspaceFs::open(root));
  const tavro::Json input = {{"query", kRareLiteral}};
  const QByteArray grep = grepCommand(root);
  const auto ours = [&] { return tools.runBlocking(QStringLiteral("search_files"), input).count.value_or(-1); };
  const auto theirs = [&] { return std::system(grep.constData()) == 0; };
  ours();  // warm-up: both sides read from the page cache
  theirs();
  std::vector<double> oursMs, grepMs;
  qint64 hits = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    hits = ours();
    oursMs.push_back(millisecondsSince(start));
    start = std::chrono::steady_clock::now();
    if (!theirs()) state.SkipWithError("grep failed");
    grepMs.push_back(millisecondsSince(start));
    state.SetIterationTime(oursMs.back() / 1000.0);
  }
  const double oursMedian = median(oursMs);
  const double grepMedian = median(grepMs);
  state.counters["ours_ms"] = oursMedian;
  state.counters["grep_ms"] = grepMedian;
  state.counters["ratio"] = grepMedian > 0 ? oursMedian / grepMedian : 0;
  state.counters["hits"] = double(hits);
}

void BM_SearchFilesVersusGrep(benchmark::State& state) {
  const Tree& tree = generatedTree();
  searchVersusGrep(state, tree.root);
  state.counters["tree_MB"] = double(tree.bytes) / 1e6;
}
BENCHMARK(BM_SearchFilesVersusGrep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_SearchSystemHeadersVersusGrep(benchmark::State& state) { searchVersusGrep(state, systemHeaders()); }
BENCHMARK(BM_SearchSystemHeadersVersusGrep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_ListFiles(benchmark::State& state) {
  const tavro::WorkspaceTools tools(tavro::IoWorkspaceFs::open(generatedTree().root));
  const tavro::Json input = {{"path", "."}, {"depth", 4}};
  qint64 lines = 0;
  for (auto _ : state) {
    const tavro::WorkspaceToolResult result = tools.runBlocking(QStringLiteral("list_files"), input);
    lines = result.count.value_or(-1);
    benchmark::DoNotOptimize(result);
  }
  state.counters["lines"] = double(lines);
}
BENCHMARK(BM_ListFiles)->Unit(benchmark::kMillisecond);

void BM_FilesHint(benchmark::State& state) {
  const tavro::WorkspaceTools tools(tavro::IoWorkspaceFs::open(generatedTree().root));
  for (auto _ : state) benchmark::DoNotOptimize(tools.filesHintBlocking());
}
BENCHMARK(BM_FilesHint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
