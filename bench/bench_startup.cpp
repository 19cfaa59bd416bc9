// Start to first frame and idle memory of the application against an empty
// Qt Quick window (bench/startup_empty_window.cpp), and the same window with
// the browser engine set up before the application object as a third side.
// Each program is started the same way: its first frame is the first line
// of Qt's own render-loop timing log on its error output (no code of ours
// in either program), timed from the spawn. The application's first frame
// is its splash; the time a person waits for is until its first real page
// (signed out here, or the chat when signed in) is on screen, which it logs
// under "tavro.startup" when that page's first frame is swapped: that time
// is printed beside the splash's, and its ratio to the empty window's first
// frame. After an idle time each program's resident
// memory and its shared libraries are read from /proc, and it is ended. The
// sides alternate, the first changing every round; medians with the lowest
// and highest run. Run under a display: `xvfb-run -a build/bench/bench_startup [rounds]
// [idle seconds] [other builds of the application...]`.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "side_by_side.h"

extern char** environ;

namespace {

struct Run {
  double firstFrame = 0;  // seconds from the spawn
  double firstPage = 0;   // the application's first real page, else its first frame
  double rssMb = 0;
  int libraries = 0;
  bool engineMapped = false;
};

struct Program {
  const char* label;
  std::string path;
  std::vector<std::string> arguments;
  std::vector<Run> runs;
  bool logsPage = false;
};

double idleSeconds = 3;

std::vector<std::string> environmentFor(const QString& home) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("QT_LOGGING_RULES=", 0) == 0 || entry.rfind("HOME=", 0) == 0 ||
        entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
        entry.rfind("XDG_CACHE_HOME=", 0) == 0) {
      continue;
    }
    env.push_back(entry);
  }
  // Qt's timing of each frame, on the error output: the first line is the first frame.
  env.push_back("QT_LOGGING_RULES=qt.scenegraph.time.renderloop.debug=true;tavro.startup.debug=true");
  const std::string h = QFile::encodeName(home).toStdString();
  env.push_back("HOME=" + h);
  env.push_back("XDG_CONFIG_HOME=" + h + "/config");
  env.push_back("XDG_DATA_HOME=" + h + "/data");
  env.push_back("XDG_CACHE_HOME=" + h + "/cache");
  return env;
}

std::optional<Run> runOnce(const Program& program) {
  QTemporaryDir home;  // a first start every time, the same for every side
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argStrings{program.path};
  argStrings.insert(argStrings.end(), program.arguments.begin(), program.arguments.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings = environmentFor(home.path());
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return std::nullopt;
  }
  Run run;
  std::string pending;
  bool framed = false;
  // Only the application logs its page; the others' first frame is theirs.
  bool paged = !program.logsPage;
  char buffer[4096];
  while (!framed || !paged) {
    // A program that never logs what is waited for is given up after 60 s.
    pollfd waiting{pipeEnds[0], POLLIN, 0};
    if (poll(&waiting, 1, 60000) <= 0) break;
    const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, size_t(n));
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (!framed && line.find("rendered") != std::string::npos) {
        run.firstFrame = now;
        framed = true;
      }
      if (!paged && line.find("first page drawn") != std::string::npos) {
        run.firstPage = now;
        paged = true;
      }
    }
  }
  if (!program.logsPage) run.firstPage = run.firstFrame;
  framed = framed && paged;
  // Keep draining the log while the program idles, so that it never blocks on it.
  std::thread drain([fd = pipeEnds[0]] {
    char sink[4096];
    while (read(fd, sink, sizeof sink) > 0) {
    }
  });
  if (framed) {
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
      for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) run.rssMb = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
      }
    }
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (maps.open(QIODevice::ReadOnly)) {
      QSet<QByteArray> libraries;
      for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0) continue;
        const QByteArray path = line.mid(slash);
        if (path.contains(".so")) libraries.insert(path);
        if (path.contains("libQt6WebEngineCore")) run.engineMapped = true;
      }
      run.libraries = int(libraries.size());
    }
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  close(pipeEnds[0]);
  drain.join();
  if (!framed) return std::nullopt;
  return run;
}

std::string sideFigures(const Program& p) {
  std::vector<double> frames;
  std::vector<double> pages;
  std::vector<double> rss;
  for (const Run& r : p.runs) {
    frames.push_back(r.firstFrame);
    pages.push_back(r.firstPage);
    rss.push_back(r.rssMb);
  }
  const auto [fLow, fHigh] = bench::range(frames);
  const auto [pLow, pHigh] = bench::range(pages);
  const auto [rLow, rHigh] = bench::range(rss);
  char page[64] = "";
  if (p.logsPage) std::snprintf(page, sizeof page, "  page %5.2f s (%.2f-%.2f)", bench::median(pages), pLow, pHigh);
  char text[300];
  std::snprintf(text, sizeof text, "first frame %5.2f s (%.2f-%.2f)%s  %6.1f MB (%.1f-%.1f)  %3d libraries  engine %s",
                bench::median(frames), fLow, fHigh, page, bench::median(rss), rLow, rHigh, p.runs.back().libraries,
                p.runs.back().engineMapped ? "mapped" : "not mapped");
  return text;
}

double loadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString dir = QCoreApplication::applicationDirPath();
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  if (argc > 2) idleSeconds = std::atof(argv[2]);
  std::vector<Program> programs = {
      {"application", QFile::encodeName(dir + QStringLiteral("/../src/host/tavro")).toStdString(), {}, {}, true},
      {"empty window", QFile::encodeName(dir + QStringLiteral("/startup_empty_window")).toStdString(), {"--stay"}, {}},
      {"empty window + engine",
       QFile::encodeName(dir + QStringLiteral("/startup_empty_window_engine")).toStdString(),
       {"--stay"},
       {}},
  };
  // Further arguments: other builds of the application as further sides (before and after a change).
  for (int i = 3; i < argc; ++i) programs.push_back({argc > 4 ? argv[i] : "other application", argv[i], {}, {}, true});
  std::printf("load average at start: %.1f\n", loadAverage());
  for (Program& p : programs) {
    if (!runOnce(p)) {  // warm-up: the libraries in the page cache
      std::fprintf(stderr, "%s: no first frame (is there a display?)\n", p.label);
      return 1;
    }
  }
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < programs.size(); ++i) {
      Program& p = programs[(i + size_t(round)) % programs.size()];
      if (const std::optional<Run> r = runOnce(p)) p.runs.push_back(*r);
    }
  }
  std::printf("load average at end: %.1f; %d rounds, idle %.1f s before memory is read\n", loadAverage(), rounds,
              idleSeconds);
  for (const Program& p : programs) std::printf("%-22s %s\n", p.label, sideFigures(p).c_str());
  enum class Figure { frame, page, memory };
  const auto med = [](const Program& p, Figure figure) {
    std::vector<double> v;
    for (const Run& r : p.runs)
      v.push_back(figure == Figure::frame ? r.firstFrame : figure == Figure::page ? r.firstPage : r.rssMb);
    return bench::median(v);
  };
  std::printf("application / empty window: first frame (splash) %.2fx, first page %.2fx, idle memory %.2fx\n",
              med(programs[0], Figure::frame) / med(programs[1], Figure::frame),
              med(programs[0], Figure::page) / med(programs[1], Figure::frame),
              med(programs[0], Figure::memory) / med(programs[1], Figure::memory));
  for (size_t i = 3; i < programs.size(); ++i) {
    std::printf("%s / empty window: first frame %.2fx, first page %.2fx, idle memory %.2fx\n", programs[i].label,
                med(programs[i], Figure::frame) / med(programs[1], Figure::frame),
                med(programs[i], Figure::page) / med(programs[1], Figure::frame),
                med(programs[i], Figure::memory) / med(programs[1], Figure::memory));
  }
  return 0;
}
