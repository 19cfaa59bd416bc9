// The folder tools over generated trees of 20,000 text files (about 200 MB,
// with some binaries and ignored folders: one of ASCII text, one of UTF-8
// text in several scripts), made under a temporary folder at start, and over
// a copy of the system headers. search_files is timed against `grep -rFiI`
// launched directly (no shell, no pipe; in a UTF-8 locale, so that it folds
// the same letters) on the same tree with the same ignored folders, for an
// ASCII and a non-ASCII word found in few files (both sides read every file,
// neither reaches 200 hits). The sides alternate, the first changing every
// round, after one warm-up run each; medians, their ratio and the lowest and
// highest runs are reported.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "side_by_side.h"
#include "workspace/workspace_fs_io.h"
#include "workspace/workspace_tools.h"

extern char** environ;

namespace {

constexpr int kFiles = 20000;
constexpr const char* kRareLiteral = "zanzibar_marker";  // in 1 file of 400: 50 hits, the whole tree is read
// In the UTF-8 tree in 1 file of 400 too, written in capitals there.
constexpr const char* kRareUtf8 = "ÜBERMÄCHTIG_ÉTÉ_МАРКЕР";
constexpr const char* kRareUtf8Query = "übermächtig_été_маркер";
constexpr std::array kUtf8Words = {"déjà",  "über",    "naïve", "façon",  "Straße", "ελληνικά", "Ωμέγα",   "русский",
                                   "Язык",  "العربية", "مرحبا", "日本語", "中文",   "한국어",   "value",   "return",
                                   "const", "Ärger",   "ÉCOLE", "ĞÜŞ",    "Ελλάδα", "ПРИВЕТ",   "emoji 😀", "x"};
constexpr std::array kWords = {"const",   "return", "value", "function", "import", "export", "class",  "struct",
                               "while",   "for",    "if",    "else",     "let",    "var",    "string", "number",
                               "promise", "async",  "await", "render",   "state",  "props",  "config", "build"};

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

template <size_t N>
QByteArray textOf(std::mt19937& random, int size, bool marker, const std::array<const char*, N>& vocabulary,
                  const char* literal) {
  QByteArray text;
  text.reserve(size + 64);
  std::uniform_int_distribution<int> word(0, int(vocabulary.size()) - 1);
  std::uniform_int_distribution<int> lineLength(4, 14);
  const int markerLine = marker ? size / 80 / 2 : -1;
  for (int line = 0; text.size() < size; ++line) {
    const int words = lineLength(random);
    for (int w = 0; w < words; ++w) {
      text += vocabulary[size_t(word(random))];
      text += ' ';
    }
    if (line == markerLine) text += literal;
    text += '\n';
  }
  return text;
}

QByteArray textOf(std::mt19937& random, int size, bool marker) {
  return textOf(random, size, marker, kWords, kRareLiteral);
}

std::unique_ptr<Tree> makeTree(bool utf8) {
  auto made = std::make_unique<Tree>();
  made->root = made->dir.path() + QStringLiteral("/project");
  std::mt19937 random(42);
  std::uniform_int_distribution<int> size(2000, 18000);
  // 20 top folders, 10 subfolders each, 100 files per subfolder.
  for (int i = 0; i < kFiles; ++i) {
    const QString folder =
        made->root + QStringLiteral("/pkg%1/mod%2").arg(i / 1000, 2, 10, QLatin1Char('0')).arg(i / 100 % 10);
    if (i % 100 == 0) QDir().mkpath(folder);
    QByteArray bytes = utf8 ? textOf(random, size(random), i % 400 == 7, kUtf8Words, kRareUtf8)
                            : textOf(random, size(random), i % 400 == 7);
    if (utf8 && i % 400 == 207) bytes += QByteArray("\n") + kRareLiteral + "\n";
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
}

const Tree& generatedTree() {
  // Destroyed at exit, which removes the temporary folder.
  static const std::unique_ptr<Tree> tree = makeTree(false);
  return *tree;
}

const Tree& utf8Tree() {
  static const std::unique_ptr<Tree> tree = makeTree(true);
  return *tree;
}

std::vector<std::string> grepArguments(const QString& root, const char* query) {
  std::vector<std::string> arguments = {"grep", "-rFiI"};
  for (const char* dir : {".git", ".ssh", ".gnupg", ".aws", "node_modules", "build", ".dart_tool", "Pods", ".gradle",
                          "dist", "vendor", ".idea", ".venv", "__pycache__"}) {
    arguments.push_back(std::string("--exclude-dir=") + dir);
  }
  arguments.insert(arguments.end(), {"--", query, QFile::encodeName(root).toStdString()});
  return arguments;
}

// grep itself, its output to /dev/null; false when it failed (1, nothing found, is no failure).
bool runGrep(const std::vector<std::string>& arguments) {
  static const std::vector<std::string> environment = [] {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      if (std::strncmp(*e, "LC_", 3) != 0 && std::strncmp(*e, "LANG", 4) != 0) env.emplace_back(*e);
    }
    env.emplace_back("LC_ALL=C.UTF-8");
    return env;
  }();
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) <= 1;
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

void searchVersusGrep(benchmark::State& state, const QString& root, const char* query) {
  if (root.isEmpty()) {
    state.SkipWithError("no tree");
    return;
  }
  const tavro::WorkspaceTools tools(tavro::IoWorkspaceFs::open(root));
  const tavro::Json input = {{"query", query}};
  const std::vector<std::string> grep = grepArguments(root, query);
  qint64 hits = 0;
  bool grepFound = true;
  const auto ours = [&]() -> std::optional<double> {
    hits = tools.runBlocking(QStringLiteral("search_files"), input).count.value_or(-1);
    return std::nullopt;
  };
  const auto theirs = [&]() -> std::optional<double> {
    grepFound = runGrep(grep) && grepFound;
    return std::nullopt;
  };
  bench::Samples samples;
  for (auto _ : state) {
    samples = bench::alternateSamples(ours, theirs, 9);
    state.SetIterationTime(bench::median(samples.a));
  }
  if (!grepFound) state.SkipWithError("grep failed");
  const bench::Medians m = samples.medians();
  state.counters["ours_ms"] = m.a * 1e3;
  state.counters["grep_ms"] = m.b * 1e3;
  state.counters["ratio"] = m.ratio();
  state.counters["ours_lo_ms"] = bench::range(samples.a).first * 1e3;
  state.counters["ours_hi_ms"] = bench::range(samples.a).second * 1e3;
  state.counters["grep_lo_ms"] = bench::range(samples.b).first * 1e3;
  state.counters["grep_hi_ms"] = bench::range(samples.b).second * 1e3;
  state.counters["hits"] = double(hits);
  double load[1] = {0};
  if (getloadavg(load, 1) == 1) state.counters["load"] = load[0];
}

void BM_SearchAsciiTreeAsciiWord(benchmark::State& state) {
  const Tree& tree = generatedTree();
  searchVersusGrep(state, tree.root, kRareLiteral);
  state.counters["tree_MB"] = double(tree.bytes) / 1e6;
}
BENCHMARK(BM_SearchAsciiTreeAsciiWord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SearchUtf8TreeNonAsciiWord(benchmark::State& state) {
  const Tree& tree = utf8Tree();
  searchVersusGrep(state, tree.root, kRareUtf8Query);
  state.counters["tree_MB"] = double(tree.bytes) / 1e6;
}
BENCHMARK(BM_SearchUtf8TreeNonAsciiWord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SearchUtf8TreeAsciiWord(benchmark::State& state) {
  const Tree& tree = utf8Tree();
  searchVersusGrep(state, tree.root, kRareLiteral);
  state.counters["tree_MB"] = double(tree.bytes) / 1e6;
}
BENCHMARK(BM_SearchUtf8TreeAsciiWord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A non-ASCII word with few hits in the system headers (authors' names).
void BM_SearchSystemHeadersNonAsciiWord(benchmark::State& state) {
  searchVersusGrep(state, systemHeaders(), "\xC3\x89");
}
BENCHMARK(BM_SearchSystemHeadersNonAsciiWord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SearchSystemHeadersAsciiWord(benchmark::State& state) {
  searchVersusGrep(state, systemHeaders(), kRareLiteral);
}
BENCHMARK(BM_SearchSystemHeadersAsciiWord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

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
