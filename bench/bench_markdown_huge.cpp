// Replies of hostile size on screen (run under Xvfb):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_markdown_huge
// Three cases, each in a process of its own so that its peak memory is its
// own: a 5 MB reply streamed in (64 KB deltas, one a frame, through the
// progressive reveal, the view following the end), the same reply opened
// whole, and a table of 200,000 cells (20 columns, 10,000 rows) opened whole.
// An opened reply is then scrolled through, a page a frame, and to its end.
// Printed per case: the time to the first frame that shows rows, the longest
// frame after it (and the 99th percentile), the same in this thread's
// processor time (what the machine's other load stretches less; the
// rasteriser's threads are not in it), the frames taken, and the peak
// resident memory above what the process held before the text existed,
// against the size of the text in UTF-8.
// `--case stream|open|table` runs one case in this process.

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <time.h>

#include "bench_markdown_sample.h"
#include "bench_stepped_ticker.h"
#include "l10n/l10n.h"
#include "main/tavro_main.h"
#include "markdown/markdown_block_list.h"
#include "markdown/markdown_document.h"
#include "theme/theme_controller.h"
#include "util/motion_preference.h"

namespace {

using tavro::bench::SteppedTicker;

SteppedTicker* gTicker = nullptr;

const char* kScreen = R"(
  import QtQuick
  import Tavro
  Window {
    width: 760; height: 800; visible: true
    color: Theme.background
    property alias reply: reply
    property alias flick: flick
    Flickable {
      id: flick
      anchors.fill: parent
      contentHeight: reply.height + 48
      clip: true
      StreamingMarkdown { id: reply; x: 40; y: 24; width: flick.width - 80; viewport: flick }
    }
  }
)";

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

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Forgets the peak so far (Linux: writing 5 to clear_refs resets VmHWM).
void resetPeak() {
  QFile file(QStringLiteral("/proc/self/clear_refs"));
  if (file.open(QIODevice::WriteOnly)) file.write("5");
}

void frame(QQuickWindow* window) {
  bool swapped = false;
  const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
  window->update();
  while (!swapped) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QObject::disconnect(c);
}

QString fiveMegabytes() {
  const QString unit = tavro::bench::longReply(2000);
  QString text;
  while (text.size() < 5 * 1000 * 1000) text += unit;
  return text;
}

QString bigTable() {
  QString text = QStringLiteral("| ") + QStringLiteral("head | ").repeated(20) + QStringLiteral("\n|") +
                 QStringLiteral("---|").repeated(20) + QLatin1Char('\n');
  for (int r = 0; r < 10000; ++r) {
    text += QLatin1Char('|');
    for (int c = 0; c < 20; ++c) text += QStringLiteral(" r%1c%2 |").arg(r).arg(c);
    text += QLatin1Char('\n');
  }
  return text;
}

int runCase(QQmlEngine& engine, const QString& name) {
  QQmlComponent component(&engine);
  component.setData(QByteArray(kScreen), QUrl(QStringLiteral("qrc:/bench/Huge.qml")));
  auto* window = qobject_cast<QQuickWindow*>(component.create());
  if (!window) qFatal("%s", qPrintable(component.errorString()));
  QQuickItem* reply = window->property("reply").value<QQuickItem*>();
  QQuickItem* flick = window->property("flick").value<QQuickItem*>();
  QObject* reveal = reply->property("reveal").value<QObject*>();
  auto* view = reply->property("view").value<QQuickItem*>();
  auto* doc = view->property("document").value<tavro::MarkdownDocument*>();
  auto* blocks = view->findChild<tavro::MarkdownBlockList*>(QStringLiteral("markdownBlocks"));
  const bool streamed = name == QLatin1String("stream");
  reply->setProperty("live", streamed);
  reply->setProperty("fresh", streamed);
  reply->setProperty("revealKey", QStringLiteral("bench-") + name);
  for (int i = 0; i < 10; ++i) frame(window);

  const qint64 before = statusBytes("VmRSS:");
  resetPeak();
  const QString text = name == QLatin1String("table") ? bigTable() : fiveMegabytes();
  const qint64 textBytes = text.toUtf8().size();

  QElapsedTimer clock;
  std::vector<double> frames;
  std::vector<double> cpu;
  qint64 elapsedUs = 0;
  bool follow = streamed;
  auto step = [&](const std::function<void()>& change) {
    const double cpuStart = threadCpuMs();
    clock.start();
    change();
    const double changed = double(clock.nsecsElapsed()) / 1e6;
    elapsedUs += 16667;
    if (gTicker) gTicker->at(elapsedUs);
    if (follow) {
      flick->setProperty("contentY", std::max(0.0, flick->property("contentHeight").toDouble() - flick->height()));
    }
    frame(window);
    // As the event loop would: the rows dropped this frame go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frames.push_back(double(clock.nsecsElapsed()) / 1e6);
    cpu.push_back(threadCpuMs() - cpuStart);
    if (qEnvironmentVariableIsSet("BENCH_TRACE") && frames.back() > 40)
      std::printf("  frame %zu: %.1f ms (%.1f in the change), %d built, rss %.1f MB\n", frames.size(), frames.back(),
                  changed, blocks->builtCount(),
                  double(statusBytes("VmRSS:") - before) / 1e6);
  };

  QElapsedTimer total;
  total.start();
  double firstFrame = -1;
  if (streamed) {
    for (qsizetype n = 65536; n < text.size() + 65536; n += 65536) {
      const QString received = text.left(n);
      step([&] { reply->setProperty("text", received); });
      if (firstFrame < 0 && blocks->builtCount() > 0) firstFrame = double(total.nsecsElapsed()) / 1e6;
    }
    reply->setProperty("live", false);
  } else {
    step([&] { reply->setProperty("text", text); });
    firstFrame = double(total.nsecsElapsed()) / 1e6;
  }
  while (reveal->property("ticking").toBool() || doc->parsing()) step([] {});
  const size_t settled = frames.size();
  const qint64 settledPeak = statusBytes("VmHWM:") - before;
  // Through the reply a page a frame (the first 200 pages), then to its end.
  follow = false;
  for (int page = 0; page < 200; ++page) {
    step([&] { flick->setProperty("contentY", page * flick->height()); });
  }
  step([&] {
    flick->setProperty("contentY", std::max(0.0, flick->property("contentHeight").toDouble() - flick->height()));
  });
  const qint64 peak = statusBytes("VmHWM:") - before;

  std::vector<double> after(frames.begin() + 1, frames.end());
  std::vector<double> sorted = after;
  std::sort(sorted.begin(), sorted.end());
  const auto longest = std::max_element(after.begin(), after.end());
  std::printf("%s: %.2f MB of text, %d rows, %d built now\n", qPrintable(name), double(textBytes) / 1e6,
              blocks->count(), blocks->builtCount());
  std::printf("  first frame with rows   %8.1f ms\n", firstFrame);
  std::printf("  longest frame after it  %8.1f ms (frame %d of %zu; %zu until parsed and revealed)\n", *longest,
              int(longest - after.begin()) + 1, frames.size(), settled);
  std::printf("  99th, 50th percentile   %8.1f %.1f ms\n", sorted[sorted.size() * 99 / 100], sorted[sorted.size() / 2]);
  std::vector<double> cpuAfter(cpu.begin() + 1, cpu.end());
  std::sort(cpuAfter.begin(), cpuAfter.end());
  std::printf("  this thread's processor time: first frame %.1f ms, longest after it %.1f ms, 99th %.1f ms\n",
              cpu.front(), cpuAfter.back(), cpuAfter[cpuAfter.size() * 99 / 100]);
  std::printf("  peak memory above start %8.1f MB = %.1f x the text (%.1f MB until parsed and revealed)\n",
              double(peak) / 1e6, double(peak) / double(textBytes), double(settledPeak) / 1e6);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QSG_RENDER_LOOP", "basic");
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  QCommandLineParser parser;
  const QCommandLineOption caseOption(QStringLiteral("case"), QStringLiteral("stream, open or table"),
                                      QStringLiteral("name"));
  parser.addOption(caseOption);
  parser.process(app);
  if (!parser.isSet(caseOption)) {
    for (const char* name : {"stream", "open", "table"}) {
      std::fflush(stdout);
      QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), QLatin1String(name)});
    }
    return 0;
  }
  tavro::ThemeController* theme = tavro::ThemeController::instance();
  theme->setAnimationDuration(0);
  tavro::L10n l10n(QStringLiteral("en"));
  // An opened reply shows whole at once, as one made with its text does.
  tavro::MotionPreference::instance()->setOverride(parser.value(caseOption) != QLatin1String("stream"));
  tavro::frameTickerFactory = [] {
    auto ticker = std::make_unique<SteppedTicker>();
    gTicker = ticker.get();
    return ticker;
  };
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  return runCase(engine, parser.value(caseOption));
}
