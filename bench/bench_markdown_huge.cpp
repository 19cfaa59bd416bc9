// Replies of hostile size in the real chat screen (run under Xvfb):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_markdown_huge [--case stream|open|table]
//       [--megabytes N] [--runs N]
// Three cases, each run in a process of its own so that its peak memory is
// its own; the fake service answers from another process, so the memory is
// the program's alone:
//   stream  a reply of 1 MB (--megabytes) streamed in 20-character deltas,
//           one every millisecond, into the chat screen that follows it
//   open    a conversation whose reply is 5 MB (--megabytes) opened in the
//           chat screen
//   table   a conversation whose reply is a table of 200,000 cells (20
//           columns, 10,000 rows) opened likewise
// An opened reply is then scrolled through from its top, a page a frame for 200 pages,
// and to its end. The program's own render loop draws; the bench waits
// blocked on the window's signals (bench/frame_waits.h). Printed per case:
// the time to the first frame that shows the reply's rows; the wall time
// between frames until the reply is parsed and shown (and, streaming, until
// the stream ends), the longest time the main thread held the event loop
// (the lateness of a 5 ms timer: no frame can be made meanwhile), the main
// thread's share of the wall time, the frames more than 50 ms apart and the
// main thread's processor time per frame (its own work, which the machine's
// other load stretches less); each scroll step to its frame; and the
// peak resident memory above what the process held before the reply came,
// against the size of the text in UTF-8. With --runs N each case runs N
// times, each printed with the load average.

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "bench_markdown_sample.h"
#include "chat/conversation_opener.h"
#include "chat/composer_state.h"
#include "chat/message_list_model.h"
#include "chat/reply_session_controller.h"
#include "chat_screen_harness.h"
#include "child_service.h"
#include "frame_waits.h"
#include "memory_breakdown.h"
#include "main/tavro_main.h"
#include "markdown/markdown_block_list.h"
#include "markdown/markdown_document.h"
#include "side_by_side.h"
#include "theme/theme_controller.h"
#include "util/motion_preference.h"

namespace {

using tavro::Json;
using tavro::bench::printSpread;
using tavro::bench::steadyMs;
using tavro::bench::threadCpuMs;

// Peak and current resident memory of this process, in bytes.
qint64 statusBytes(const char* key) {
  QFile file(QStringLiteral("/proc/self/status"));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (!line.startsWith(key)) continue;
    return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong() * 1024;
  }
  return 0;
}

// Forgets the peak so far (Linux: writing 5 to clear_refs resets VmHWM).
void resetPeak() {
  QFile file(QStringLiteral("/proc/self/clear_refs"));
  if (file.open(QIODevice::WriteOnly)) file.write("5");
}

QString caseText(const QString& name, double megabytes) {
  return name == QLatin1String("table") ? tavro::bench::bigTable() : tavro::bench::longText(megabytes);
}

// The routes of a case's service (in a child process: bench/child_service.h).
QString serve(const QString& name, double megabytes) {
  return tavro::bench::serveInChild([&](tavro::fake::FakeService& svc) {
    const QString text = caseText(name, megabytes);
    if (name == QLatin1String("stream")) {
      std::vector<tavro::fake::SseEvent> events{{"start", R"({"assistant_message_id":"m_reply"})", 0}};
      for (qsizetype at = 0; at < text.size(); at += 20)
        events.push_back({"delta", Json{{"text", text.mid(at, 20).toStdString()}}.dump(), 1});
      events.push_back({"done", R"({"duration_ms":1000})", 0});
      svc.on("POST", "/api/conversations/([^/]+)/messages", tavro::fake::Response::events(events));
      return;
    }
    const Json messages = Json::array({{{"id", "m_q"}, {"role", "user"}, {"content", "Show it"}, {"status", "complete"}},
                                       {{"id", "m_huge"},
                                        {"role", "assistant"},
                                        {"content", text.toStdString()},
                                        {"status", "complete"}}});
    svc.on("GET", "/api/conversations/c_huge",
           tavro::fake::Response::json(
               {{"conversation", {{"id", "c_huge"}, {"title", "Huge"}}}, {"messages", messages}}));
  });
}

// The longest time the event loop was held: a 5 ms timer's lateness.
class LoopHold : public QObject {
 public:
  LoopHold() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      const double now = steadyMs();
      if (last_ > 0) longest_ = std::max(longest_, now - last_ - 5);
      last_ = now;
    });
  }
  void start() {
    longest_ = 0;
    last_ = 0;
    timer_.start();
  }
  double stop() {
    timer_.stop();
    return longest_;
  }

 private:
  QTimer timer_;
  double last_ = 0;
  double longest_ = 0;
};

struct Figures {
  double firstRowsMs = -1;
  double longestFrameMs = 0;
  double p99FrameMs = 0;
  int framesOver50 = 0;
  int frames = 0;
  double p99CpuPerFrameMs = 0;
  double longestCpuPerFrameMs = 0;
  int cpuFramesOver50 = 0;
  double longestHoldMs = 0;
  double busyShare = 0;
  double busyLastTenth = 0;
  double longestScrollMs = 0;
  double peakTimesText = 0;
  double settledPeakTimesText = 0;
  double textMb = 0;
  int rows = 0;
  bool viewKept = true;
};

tavro::MarkdownBlockList* replyBlocks(const tavro::bench::ChatScreenHarness& screen) {
  for (auto* blocks : screen.inScene<tavro::MarkdownBlockList>()) {
    if (blocks->objectName() != QLatin1String("markdownBlocks")) continue;
    for (QObject* p = blocks->parent(); p; p = p->parent()) {
      if (p->objectName().startsWith(QLatin1String("answer-"))) return blocks;
    }
  }
  return nullptr;
}

tavro::MarkdownDocument* documentOf(tavro::MarkdownBlockList* blocks) {
  return blocks ? qobject_cast<tavro::MarkdownDocument*>(blocks->model()) : nullptr;
}

Figures runCase(const QString& name, const QString& base, double megabytes) {
  tavro::bench::ChatScreenHarness screen(base, 1280, 800);
  QQuickWindow* window = screen.window.get();
  tavro::bench::FrameLog log(window);
  LoopHold hold;
  for (int i = 0; i < 5; ++i) tavro::bench::waitForFrame(window);
  tavro::bench::runFor(300);
  const qsizetype textBytes = caseText(name, megabytes).toUtf8().size();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const qint64 before = statusBytes("VmRSS:");
  tavro::bench::printBreakdown("before the reply");
  resetPeak();

  Figures f;
  f.textMb = double(textBytes) / 1e6;
  const double start = steadyMs();
  bool sawRows = false;
  const auto c = QObject::connect(
      window, &QQuickWindow::frameSwapped, window,
      [&] {
        if (sawRows) return;
        tavro::MarkdownBlockList* blocks = replyBlocks(screen);
        if (blocks && blocks->builtCount() > 0) {
          sawRows = true;
          f.firstRowsMs = steadyMs() - start;
        }
      },
      Qt::QueuedConnection);
  const bool streamed = name == QLatin1String("stream");
  if (streamed) {
    screen.chat->composer()->setText(QStringLiteral("Write it all"));
    (void)screen.chat->replies()->send();
  } else {
    (void)screen.chat->opener()->openConversation(QStringLiteral("c_huge"));
  }
  while (!sawRows) tavro::bench::runFor(5);
  QObject::disconnect(c);
  // From the first frame with rows until the reply is in and shown whole.
  log.start();
  hold.start();
  std::vector<double> tenthCpu;
  // A walk over the scene holds the main thread for milliseconds: it is
  // made again only when the view found is gone, so that the bench does not
  // hold up the frames it times.
  QPointer<tavro::MarkdownBlockList> found;
  const auto settled = [&] {
    if (!found) found = replyBlocks(screen);
    tavro::MarkdownBlockList* blocks = found.data();
    tavro::MarkdownDocument* doc = documentOf(blocks);
    const QObject* answer = blocks ? blocks->parent() : nullptr;
    while (answer && !answer->objectName().startsWith(QLatin1String("answer-"))) answer = answer->parent();
    const QObject* reveal = answer ? answer->property("reveal").value<QObject*>() : nullptr;
    return !screen.chat->replies()->replyInProgress() && doc && !doc->parsing() &&
           !(reveal && reveal->property("ticking").toBool());
  };
  double cpuMark = threadCpuMs();
  double wallMark = steadyMs();
  while (!settled()) {
    tavro::bench::runFor(20);
    // The share of the last stretch, where a streamed reply is longest.
    if (steadyMs() - wallMark > 1000) {
      tenthCpu.push_back((threadCpuMs() - cpuMark) / (steadyMs() - wallMark));
      cpuMark = threadCpuMs();
      wallMark = steadyMs();
    }
  }
  f.longestHoldMs = hold.stop();
  log.stop();
  f.busyShare = log.busyShare();
  if (!tenthCpu.empty()) {
    const size_t tail = std::max<size_t>(1, tenthCpu.size() / 10);
    double sum = 0;
    for (size_t i = tenthCpu.size() - tail; i < tenthCpu.size(); ++i) sum += tenthCpu[i];
    f.busyLastTenth = sum / double(tail);
  }
  std::vector<double> frames = log.intervals();
  if (!frames.empty()) {
    std::sort(frames.begin(), frames.end());
    f.longestFrameMs = frames.back();
    f.p99FrameMs = frames[frames.size() * 99 / 100];
    f.frames = int(frames.size());
    f.framesOver50 = int(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 50; }));
  }
  // The main thread's own work per frame: idle waits between frames, when
  // nothing changed, do not count, a frame held by the machine's other load
  // counts less.
  std::vector<double> cpu = log.cpuPerFrame();
  if (!cpu.empty()) {
    std::sort(cpu.begin(), cpu.end());
    f.longestCpuPerFrameMs = cpu.back();
    f.p99CpuPerFrameMs = cpu[cpu.size() * 99 / 100];
    f.cpuFramesOver50 = int(std::count_if(cpu.begin(), cpu.end(), [](double ms) { return ms > 50; }));
  }
  f.settledPeakTimesText = double(statusBytes("VmHWM:") - before) / double(textBytes);
  tavro::bench::printBreakdown("shown whole");

  // The reply's rows as parsed whole: its view must outlive the scroll (one
  // made again would be parsed again, and its count and height read early).
  tavro::MarkdownBlockList* shown = replyBlocks(screen);
  f.rows = shown ? shown->count() : 0;
  const QPointer<tavro::MarkdownBlockList> kept(shown);

  // Through the reply a page a frame (the first 200 pages) from its top, then
  // to the list's end. Each page goes on from where the list is: the list
  // moves its origin as it measures, so a position read before may lie far
  // off the content by then, and a jump there lets go of the reply.
  QQuickItem* list = screen.messageList();
  std::vector<double> steps;
  if (list) {
    list->setProperty("atEnd", false);
    for (int page = 0; page < 200; ++page) {
      double y = list->property("contentY").toDouble() + list->height();
      if (page == 0) {
        auto* answer = shown ? shown->parentItem() : nullptr;
        QQuickItem* content = list->property("contentItem").value<QQuickItem*>();
        y = answer && content ? answer->mapToItem(content, QPointF(0, 0)).y() : list->property("originY").toDouble();
      }
      const double wall = steadyMs();
      list->setProperty("contentY", y);
      tavro::bench::waitForFrame(window);
      steps.push_back(steadyMs() - wall);
    }
    const double wall = steadyMs();
    list->setProperty("contentY", list->property("originY").toDouble() + list->property("contentHeight").toDouble() -
                                      list->height());
    tavro::bench::waitForFrame(window);
    steps.push_back(steadyMs() - wall);
    tavro::bench::runFor(300);
  }
  f.viewKept = kept && replyBlocks(screen) == kept.data();
  f.longestScrollMs = steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end());
  f.peakTimesText = double(statusBytes("VmHWM:") - before) / double(textBytes);
  tavro::bench::printBreakdown("scrolled through");
  return f;
}

void print(const QString& name, const Figures& f) {
  std::printf("%s: %.2f MB of text, %d rows\n", qPrintable(name), f.textMb, f.rows);
  std::printf("  first frame with rows        %8.1f ms\n", f.firstRowsMs);
  std::printf("  then until shown whole: between frames longest %.1f ms, 99th %.1f ms; event loop held %.1f ms "
              "at most; main thread busy %.1f %% (last tenth %.1f %%)\n",
              f.longestFrameMs, f.p99FrameMs, f.longestHoldMs, f.busyShare * 100, f.busyLastTenth * 100);
  std::printf("  frames %d, over 50 ms apart %d; main-thread CPU per frame 99th %.1f ms, longest %.1f ms, "
              "over 50 ms %d\n",
              f.frames, f.framesOver50, f.p99CpuPerFrameMs, f.longestCpuPerFrameMs, f.cpuFramesOver50);
  std::printf("  scroll step to its frame     %8.1f ms at most%s\n", f.longestScrollMs,
              f.viewKept ? "" : " (the reply's view was made again: scrolled through text parsed anew)");
  std::printf("  peak memory above start      %8.1f x the text (%.1f x until shown whole)\n", f.peakTimesText,
              f.settledPeakTimesText);
}

}  // namespace

int main(int argc, char** argv) {
  QCommandLineParser parser;
  const QCommandLineOption caseOption(QStringLiteral("case"), QStringLiteral("stream, open or table"),
                                      QStringLiteral("name"));
  const QCommandLineOption sizeOption(QStringLiteral("megabytes"), QStringLiteral("size of the reply"),
                                      QStringLiteral("n"));
  const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("runs per case"), QStringLiteral("n"));
  const QCommandLineOption childOption(QStringLiteral("child"));
  parser.addOptions({caseOption, sizeOption, runsOption, childOption});
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  parser.parse(arguments);
  const QString name = parser.value(caseOption);

  if (!parser.isSet(childOption)) {
    // The parent: each case and run in a child process of its own.
    const int runs = parser.isSet(runsOption) ? parser.value(runsOption).toInt() : 1;
    const QStringList cases = name.isEmpty() ? QStringList{"stream", "open", "table"} : QStringList{name};
    QCoreApplication app(argc, argv);
    std::printf("load average at start %.1f\n", tavro::bench::loadAverage());
    for (const QString& each : cases) {
      for (int run = 0; run < runs; ++run) {
        std::fflush(stdout);
        QStringList childArguments{QStringLiteral("--child"), QStringLiteral("--case"), each};
        if (parser.isSet(sizeOption)) childArguments << QStringLiteral("--megabytes") << parser.value(sizeOption);
        QProcess::execute(QCoreApplication::applicationFilePath(), childArguments);
      }
    }
    std::printf("load average at end %.1f\n", tavro::bench::loadAverage());
    return 0;
  }

  const double megabytes =
      parser.isSet(sizeOption) ? parser.value(sizeOption).toDouble() : name == QLatin1String("stream") ? 1 : 5;
  const QString base = serve(name, megabytes);
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  tavro::ThemeController::instance()->setAnimationDuration(0);
  tavro::MotionPreference::instance()->setOverride(false);
  const Figures f = runCase(name, base, megabytes);
  print(name, f);
  std::printf("  load average %.1f\n", tavro::bench::loadAverage());
  std::fflush(stdout);
  return 0;
}
