// The real chat screen (ChatScreen over a ChatController, its message list,
// views and model) against the local fake service, run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_chat_frames [stream|scroll|language|language-cold]
// The program's own render loop (Qt's default: under Xvfb with Mesa, the
// threaded loop, which draws on a thread of its own) makes the frames; the
// bench waits blocked on the window's signals (bench/frame_waits.h), never
// spinning, so an idle screen costs what it costs the program. Figures are
// wall time (what a person waits for) and this thread's processor time (the
// main thread: events, the model, bindings, layout, the scene's sync).
//   stream    a 2,000-line reply streamed in 20-character deltas every 5 ms:
//             the wall time between frames on screen, the main thread's time
//             per frame and its share of the wall time, against the same
//             screen idle (before and after, so a busy machine slows both)
//   scroll    a 1,000-message conversation scrolled top to bottom in steps of
//             120 px, each waited for on screen, against frames asked for
//             with nothing changed in between
//   language  20 messages shown, the language switched en→ar→de→fr→en
//             several rounds: wall and processor time from the switch to its
//             frame on screen, the first switch into each language apart;
//             first the fonts are prepared while idle, as the program does
//             once its first page has settled (language-cold: not prepared,
//             the same idle wait, as a reference; BENCH_NO_RENDER_THREAD_WARMUP
//             set: prepared on the main thread only); the first switches also
//             show where their main-thread time went (the switch's own
//             bindings, polish, sync, drawing), and with BENCH_PERF_CTL set
//             to a profiler's control pipe only they are sampled
// Each prints p50, p90, p99 and the longest, and the load average.

#include <pthread.h>
#include <time.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "api/api_client.h"
#include "api/session_credentials.h"
#include "bench_markdown_sample.h"
#include "chat_screen_harness.h"
#include "frame_waits.h"
#include "memory_breakdown.h"
#include "chat/chat_controller.h"
#include "chat/conversation_opener.h"
#include "chat/message_list_model.h"
#include "chat/reply_session_controller.h"
#include "chat/composer_state.h"
#include "demo/content_store.h"
#include "fake_service.h"
#include "l10n/l10n.h"
#include "services/appearance_controller.h"
#include "services/locale_controller.h"
#include "util/preferences.h"
#include "services/tavro_app.h"
#include "main/tavro_main.h"
#include "l10n/languages.h"
#include "theme/fonts.h"
#include "theme/glyph_warmup.h"
#include "theme/theme_controller.h"
#include "util/motion_preference.h"

namespace {

using tavro::Json;
using tavro::bench::loadAverage;
using tavro::bench::printSpread;
using tavro::bench::threadCpuMs;

// One answer of a conversation: a few Markdown blocks, different per message.
QString replyText(int i) {
  return QStringLiteral(
             "## Answer %1\n\n"
             "The first part explains **why** the change matters, with *some emphasis*, a bit of `inline code` "
             "and a [reference link](https://example.com/docs/%1).\n\n"
             "- a first point about the plan\n- a second point with a detail\n\n"
             "```python\ndef step_%1(values):\n    return [v * 2 for v in values if v > %1]\n```\n\n"
             "A closing paragraph of the answer number %1.")
      .arg(i);
}

Json conversation(int count) {
  Json history = Json::array();
  for (int i = 0; i < count; ++i) {
    const bool user = i % 2 == 0;
    history.push_back({{"id", "m_" + std::to_string(i)},
                       {"role", user ? "user" : "assistant"},
                       {"content", user ? "Question " + std::to_string(i) + ": how do I change this part?"
                                        : replyText(i).toStdString()},
                       {"status", "complete"}});
  }
  return history;
}

struct Bench {
  tavro::fake::FakeService svc;
  std::unique_ptr<tavro::bench::ChatScreenHarness> screen;
  tavro::LocaleController& locale;
  tavro::ChatController* chat = nullptr;
  std::unique_ptr<QQuickWindow>& window;
  QQuickItem* list = nullptr;

  static tavro::fake::FakeService& serve(tavro::fake::FakeService& svc) {
    tavro::MotionPreference::instance()->setOverride(false);
    svc.installService();
    svc.state().slot<tavro::fake::ContentStore>().replyDelayMs = 0;
    svc.on("GET", "/api/usage", tavro::fake::Response::json(Json::object()));
    svc.on("GET", "/api/ai/features", tavro::fake::Response::json(Json::object()));
    svc.on("GET", "/api/conversations", tavro::fake::Response::json({{"data", Json::array()}}));
    svc.on("GET", "/api/conversations/c_1000",
           tavro::fake::Response::json({{"conversation", {{"id", "c_1000"}, {"title", "Long"}}},
                                        {"messages", conversation(1000)}}));
    svc.on("GET", "/api/conversations/c_20",
           tavro::fake::Response::json({{"conversation", {{"id", "c_20"}, {"title", "Twenty"}}},
                                        {"messages", conversation(20)}}));
    // The reply: 20 characters every 5 ms.
    const QString text = tavro::bench::longReply();
    std::vector<tavro::fake::SseEvent> events{{"start", R"({"assistant_message_id":"m_reply"})", 0}};
    for (qsizetype at = 0; at < text.size(); at += 20)
      events.push_back({"delta", Json{{"text", text.mid(at, 20).toStdString()}}.dump(), 5});
    events.push_back({"done", R"({"duration_ms":1000})", 0});
    svc.on("POST", "/api/conversations/([^/]+)/messages", tavro::fake::Response::events(events));
    (void)svc.start();
    return svc;
  }

  Bench()
      : screen(std::make_unique<tavro::bench::ChatScreenHarness>(
            QString::fromStdString(serve(svc).baseUrlString()))),
        locale(screen->locale),
        chat(screen->chat.get()),
        window(screen->window) {}

  QQuickItem* messageList() const { return screen->messageList(); }

  /// Wall and processor time from `change` to its frame on screen.
  struct Timed {
    double wallMs = 0;
    double cpuMs = 0;
  };
  Timed frameAfter(const std::function<void()>& change = {}) {
    QElapsedTimer wall;
    wall.start();
    const double cpu = threadCpuMs();
    if (change) change();
    tavro::bench::waitForFrame(window.get());
    return {double(wall.nsecsElapsed()) / 1e6, threadCpuMs() - cpu};
  }

  /// Runs the event loop until `done`, checking every 20 ms.
  void until(const std::function<bool()>& done) {
    while (!done()) tavro::bench::runFor(20);
  }

  void open(const QString& id, int rows) {
    (void)chat->opener()->openConversation(id);
    until([&] { return chat->messages()->rowCount() == rows; });
    tavro::bench::runFor(500);
    list = messageList();
    if (!list) qFatal("no message list");
  }
};

// The idle screen over `ms`: frames drawn and the main thread's share.
struct Idle {
  size_t frames = 0;
  double busy = 0;
};
Idle idleFor(tavro::bench::FrameLog& log, int ms) {
  log.start();
  tavro::bench::runFor(ms);
  log.stop();
  return {log.frames(), log.busyShare()};
}

int stream(Bench& b) {
  tavro::bench::FrameLog log(b.window.get());
  tavro::bench::runFor(500);
  const Idle idleBefore = idleFor(log, 3000);
  const double loadBefore = loadAverage();
  b.chat->composer()->setText(QStringLiteral("Write the long plan"));
  (void)b.chat->replies()->send();
  log.start();
  b.until([&] { return !b.chat->replies()->replyInProgress(); });
  log.stop();
  const std::vector<double> intervals = log.intervals();
  const std::vector<double> cpu = log.cpuPerFrame();
  const double busy = log.busyShare();
  const double seconds = log.wallMs() / 1e3;
  // The reveal goes on after the stream: its frames count too.
  log.start();
  tavro::bench::runFor(2500);
  log.stop();
  const std::vector<double> after = log.intervals();
  const double busyAfter = log.busyShare();
  const Idle idleAfter = idleFor(log, 3000);
  const auto& messages = b.chat->openMessages();
  std::printf("stream: %zu frames over %.1f s, reply of %lld characters; load average %.1f → %.1f\n",
              intervals.size() + 1, seconds,
              qlonglong(messages.isEmpty() ? 0 : messages.last().contentView().size()), loadBefore, loadAverage());
  std::printf("render loop: %s\n", tavro::bench::renderLoopName());
  const size_t tenth = intervals.size() / 10;
  printSpread("streaming, wall time between frames", intervals);
  printSpread("  first tenth", {intervals.begin(), intervals.begin() + qsizetype(tenth)});
  printSpread("  last tenth", {intervals.end() - qsizetype(tenth), intervals.end()});
  printSpread("streaming, main-thread CPU per frame", cpu);
  std::printf("streaming, main thread busy %.1f %% of the wall time\n", busy * 100);
  printSpread("after the stream (2.5 s), between frames", after);
  std::printf("after the stream, main thread busy %.1f %%\n", busyAfter * 100);
  std::printf("reference: idle screen, 3 s before and after: %zu and %zu frames, main thread busy %.2f %% and %.2f %%\n",
              idleBefore.frames, idleAfter.frames, idleBefore.busy * 100, idleAfter.busy * 100);
  return 0;
}

int scroll(Bench& b) {
  b.open(QStringLiteral("c_1000"), 1000);
  QQuickItem* list = b.list;
  const auto top = [&] { return list->property("originY").toDouble() - list->property("topMargin").toDouble(); };
  const auto bottom = [&] {
    return list->property("originY").toDouble() + list->property("contentHeight").toDouble() +
           list->property("bottomMargin").toDouble() - list->height();
  };
  // As a person's scroll does: the list stops following its end.
  list->setProperty("atEnd", false);
  list->setProperty("contentY", top());
  tavro::bench::runFor(500);
  const double loadBefore = loadAverage();
  std::vector<double> stepWall, stepCpu, idleWall, idleCpu;
  QElapsedTimer wall;
  wall.start();
  int count = 0;
  // A step, then (every 8th) a frame with nothing changed: both under the same load.
  for (double y = top(); y < bottom(); y = list->property("contentY").toDouble()) {
    const Bench::Timed step = b.frameAfter([&] { list->setProperty("contentY", std::min(bottom(), y + 120)); });
    stepWall.push_back(step.wallMs);
    stepCpu.push_back(step.cpuMs);
    if (++count % 8 == 0) {
      const Bench::Timed idle = b.frameAfter();
      idleWall.push_back(idle.wallMs);
      idleCpu.push_back(idle.cpuMs);
    }
    if (count > 100000) break;
  }
  std::printf("scroll: 1,000 messages, %d steps of 120 px over %.1f s; load average %.1f → %.1f; render loop %s\n",
              count, double(wall.elapsed()) / 1e3, loadBefore, loadAverage(), tavro::bench::renderLoopName());
  printSpread("scroll step to its frame, wall", stepWall);
  printSpread("scroll step to its frame, main-thread CPU", stepCpu);
  printSpread("reference: unchanged frame, wall", idleWall);
  printSpread("reference: unchanged frame, main-thread CPU", idleCpu);
  return 0;
}

// The program's warm-up over the fonts the screen has used, for every
// language but the one shown, waited for to its end; `cold`: the same wait
// with nothing prepared. Reports its slices' longest wall time.
void idleBeforeSwitching(Bench& b, bool cold) {
  QElapsedTimer wall;
  wall.start();
  QList<QFont> fonts = tavro::fontsInUse();
  if (!fonts.contains(QGuiApplication::font())) fonts.prepend(QGuiApplication::font());
  if (!qEnvironmentVariableIsSet("BENCH_NOTED_FONTS_ONLY"))
    for (const QFont& font : tavro::GlyphWarmup::fontsShownIn(b.window->contentItem()))
      if (!fonts.contains(font)) fonts.append(font);
  QStringList languages = tavro::supportedLanguageCodes();
  languages.removeAll(QStringLiteral("en"));
  const bool software = b.window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
  std::vector<tavro::GlyphWarmup::Slice> slices = tavro::GlyphWarmup::slicesFor(
      fonts, languages, software ? std::optional<qreal>(b.window->devicePixelRatio()) : std::nullopt,
      qEnvironmentVariableIsSet("BENCH_NO_RENDER_THREAD_WARMUP") ? nullptr : b.window.get());
  const size_t count = slices.size();
  std::vector<double> sliceWall;
  for (tavro::GlyphWarmup::Slice& slice : slices) {
    slice = [inner = std::move(slice), &sliceWall] {
      QElapsedTimer t;
      t.start();
      inner();
      sliceWall.push_back(double(t.nsecsElapsed()) / 1e6);
    };
  }
  if (cold) slices.clear();
  const tavro::bench::MemoryBreakdown before = tavro::bench::memoryBreakdown();
  tavro::GlyphWarmup warmup([&] { return std::move(slices); });
  QObject::connect(b.window.get(), &QQuickWindow::afterAnimating, &warmup, &tavro::GlyphWarmup::noteActivity);
  warmup.start();
  b.until([&] { return warmup.hasEnded() || wall.elapsed() > 60000; });
  if (cold) tavro::bench::runFor(2000);
  tavro::bench::runFor(500);
  std::printf("%s (%s): %zu fonts × %lld languages = %zu slices, idle %.1f s before the first switch\n",
              cold ? "nothing prepared" : "prepared while idle", software ? "laid out and drawn" : "laid out", size_t(fonts.size()), qlonglong(languages.size()),
              cold ? size_t(0) : count, double(wall.elapsed()) / 1e3);
  const tavro::bench::MemoryBreakdown after = tavro::bench::memoryBreakdown();
  std::printf("  resident memory over the idle time: %.1f → %.1f MB (anonymous %.1f → %.1f)\n", before.residentMb,
              after.residentMb, before.anonymousMb, after.anonymousMb);
  if (!cold) printSpread("  warm-up slice, wall", sliceWall);
}

// Where a switch's main-thread time goes: the switch itself (the catalog,
// bindings re-evaluated), then its frame's polish (layout), the scene's sync
// and the drawing with its flush to the window.
struct SwitchPhases {
  double select = 0, polish = 0, sync = 0, render = 0;
};
/// Notes the main thread's processor time at each step of the next frame.
/// The threaded render loop signals sync and swap on its own thread, so the
/// main thread's clock is read by its id, whichever thread asks.
struct PhaseProbe {
  QQuickWindow* w;
  clockid_t mainClock = mainThreadClock();
  double start = cpuMs(mainClock), selected = -1, polished = -1, synced = -1, rendered = -1;
  QList<QMetaObject::Connection> connections;
  static clockid_t mainThreadClock() {
    clockid_t id = CLOCK_THREAD_CPUTIME_ID;
    pthread_getcpuclockid(pthread_self(), &id);
    return id;
  }
  static double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
  }
  explicit PhaseProbe(QQuickWindow* window) : w(window) {
    const clockid_t clock = mainClock;
    const auto note = [clock](double& at) {
      return [&at, clock] {
        if (at < 0) at = cpuMs(clock);
      };
    };
    connections << QObject::connect(w, &QQuickWindow::afterAnimating, w, note(polished), Qt::DirectConnection)
                << QObject::connect(w, &QQuickWindow::afterSynchronizing, w, note(synced), Qt::DirectConnection)
                << QObject::connect(w, &QQuickWindow::frameSwapped, w, note(rendered), Qt::DirectConnection);
  }
  ~PhaseProbe() {
    for (const auto& c : connections) QObject::disconnect(c);
  }
  double now() const { return cpuMs(mainClock); }
  SwitchPhases phases() const { return {selected - start, polished - selected, synced - polished, rendered - synced}; }
};

int language(Bench& b, bool cold) {
  b.open(QStringLiteral("c_20"), 20);
  idleBeforeSwitching(b, cold);
  const double loadBefore = loadAverage();
  const QStringList order{QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("en")};
  std::map<QString, std::vector<double>> cpu;
  std::map<QString, std::vector<double>> wall;
  std::vector<double> idleWall, idleCpu;
  std::map<QString, SwitchPhases> first;
  for (int round = 0; round < 8; ++round) {
    for (const QString& code : order) {
      PhaseProbe probe(b.window.get());
      // BENCH_PERF_CTL: a profiler's control pipe, sampling the first switches only.
      static const QByteArray perfControl = qgetenv("BENCH_PERF_CTL");
      const auto profile = [&](const char* command) {
        if (round != 0 || perfControl.isEmpty()) return;
        if (FILE* f = std::fopen(perfControl.constData(), "w")) {
          std::fputs(command, f);
          std::fclose(f);
        }
      };
      const Bench::Timed t = b.frameAfter([&] {
        profile("enable\n");
        b.locale.select(code);
        profile("disable\n");
        probe.selected = probe.now();
      });
      if (round == 0) first[code] = probe.phases();
      cpu[code].push_back(t.cpuMs);
      wall[code].push_back(t.wallMs);
      tavro::bench::runFor(300);
      const Bench::Timed idle = b.frameAfter();
      idleWall.push_back(idle.wallMs);
      idleCpu.push_back(idle.cpuMs);
    }
  }
  std::printf("language switch, 20 messages shown, 8 rounds; load average %.1f → %.1f; render loop %s\n", loadBefore,
              loadAverage(), tavro::bench::renderLoopName());
  for (const QString& code : order) {
    std::printf("→%s first switch: wall %.1f ms, main-thread CPU %.1f ms\n", qPrintable(code), wall[code].front(),
                cpu[code].front());
    const SwitchPhases& p = first[code];
    std::printf("  main-thread CPU: switch %.1f, polish %.1f, sync %.1f, draw %.1f ms\n", p.select, p.polish, p.sync,
                p.render);
    const std::vector<double> laterWall(wall[code].begin() + 1, wall[code].end());
    const std::vector<double> laterCpu(cpu[code].begin() + 1, cpu[code].end());
    printSpread(qPrintable(QStringLiteral("  →%1 later switches, wall").arg(code)), laterWall);
    printSpread(qPrintable(QStringLiteral("  →%1 later switches, main-thread CPU").arg(code)), laterCpu);
  }
  printSpread("reference: unchanged frame, wall", idleWall);
  printSpread("reference: unchanged frame, main-thread CPU", idleCpu);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  tavro::ThemeController::instance()->setAnimationDuration(0);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("stream");
  int rc = 0;
  {
    Bench b;
    rc = mode == QLatin1String("scroll") ? scroll(b) : mode.startsWith(QLatin1String("language"))
             ? language(b, mode == QLatin1String("language-cold"))
             : stream(b);
    std::fflush(stdout);
  }
  // Views that outlive the window under the application object (a list's
  // views in flight) go while it still has its fonts: its destructor lays
  // their text out once more after the font database is gone.
  const QList<QObject*> left = app.findChildren<QObject*>(Qt::FindDirectChildrenOnly);
  for (QObject* object : left) {
    if (qEnvironmentVariableIsSet("BENCH_LEFT")) std::fprintf(stderr, "left: %s\n", object->metaObject()->className());
    if (qobject_cast<QQuickItem*>(object)) delete object;
  }
  return rc;
}
