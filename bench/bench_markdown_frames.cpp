// Frames while a long reply streams in (run under Xvfb):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_markdown_frames
// A 2,000-line reply arrives in 20-character deltas, one per frame, through
// the progressive reveal into the Markdown view inside a scrolling list that
// follows the end. Each frame's time is measured from the delta to the
// rendered frame (basic render loop, so all of it is on this thread); the
// reveal's clock advances 1/60 s per frame. Printed: the longest frame, the
// mean, the mean of the first and of the last tenth of the stream (the cost
// must not grow with the length already shown) and, as the reference from the
// same run, the mean of frames with nothing to change.
//
// With --shot FILE [--dark] [--lang ar] it instead renders a sample reply
// (headings, lists, a table, code, quotes, links, an image) with the thinking
// dots and a tagged text, and saves the window as a PNG.

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <time.h>

#include "bench_markdown_sample.h"
#include "bench_stepped_ticker.h"
#include "l10n/l10n.h"
#include "main/tavro_main.h"
#include "markdown/markdown_block_list.h"
#include "markdown/markdown_document.h"
#include "markdown/streaming_reveal.h"
#include "theme/theme_controller.h"
#include "util/motion_preference.h"

namespace {

using tavro::bench::SteppedTicker;

SteppedTicker* gTicker = nullptr;

const char* kScreen = R"(
  import QtQuick
  import Tavro
  Window {
    width: 760; height: %1; visible: true
    color: Theme.background
    property alias reply: reply
    property alias flick: flick
    LayoutMirroring.enabled: %2
    LayoutMirroring.childrenInherit: true
    Flickable {
      id: flick
      anchors.fill: parent
      contentHeight: column.height + 48
      clip: true
      Column {
        id: column
        x: 40; y: 24
        width: flick.width - 80
        spacing: 18
        ThinkingDots { visible: %3 }
        StreamingMarkdown { id: reply; width: column.width; viewport: flick }
        TaggedText {
          visible: %3
          width: column.width
          text: L10n.l10n.authCodeSent(TaggedTexts.escape("ada@example.com")) + " " + L10n.l10n.authLegalNotice
          links: ({ terms: () => {}, aup: () => {}, privacy: () => {} })
          font: Theme.uiFont(13)
          color: Theme.inkMuted
        }
      }
    }
  }
)";

QString sampleReply(bool arabic) {
  if (arabic) {
    return QStringLiteral(
        "# خطة الانتقال\n\n"
        "هذه **خطوات** النقل مع *ملاحظة* و`config.yaml` ورابط [التوثيق](https://example.com/docs).\n"
        "سطر ثانٍ في الفقرة نفسها.\n\n"
        "## الخطوات\n\n"
        "1. نسخ البيانات احتياطيًا\n"
        "2. تحديث الإعدادات\n"
        "   - التحقق من المنافذ\n"
        "3. إعادة التشغيل\n\n"
        "> تنبيه: لا تحذف النسخة القديمة قبل التأكد.\n\n"
        "| المرحلة | المدة |\n|---|---:|\n| التحضير | ١٠ دقائق |\n| النقل | ٢٥ دقيقة |\n\n"
        "```bash\nrsync -a old/ new/ && systemctl restart app\n```\n\n"
        "![مخطط النقل](https://www.img.example/plan.png)\n\n---\n\nانتهى.");
  }
  return QStringLiteral(
      "# Migration plan\n\n"
      "These are the **steps** to move the service, with a *note*, `config.yaml` and a "
      "[link to the docs](https://example.com/docs).\n"
      "A second line of the same paragraph.\n\n"
      "## Steps\n\n"
      "1. Back up the data\n"
      "2. Update the settings\n"
      "   - check the ports\n"
      "3. Restart ~~everything~~ the service\n\n"
      "> Careful: keep the old copy until the new one is checked.\n\n"
      "| Stage | Time |\n|---|---:|\n| Preparation | 10 min |\n| Transfer | 25 min |\n\n"
      "```bash\nrsync -a old/ new/ && systemctl restart app\n```\n\n"
      "![migration diagram](https://www.img.example/plan.png)\n\n---\n\nDone.");
}

QQuickWindow* makeWindow(QQmlEngine& engine, int height, bool rtl, bool extras) {
  QQmlComponent component(&engine);
  component.setData(QString::fromLatin1(kScreen)
                        .arg(height)
                        .arg(rtl ? QStringLiteral("true") : QStringLiteral("false"),
                             extras ? QStringLiteral("true") : QStringLiteral("false"))
                        .toUtf8(),
                    QUrl(QStringLiteral("qrc:/bench/Screen.qml")));
  auto* window = qobject_cast<QQuickWindow*>(component.create());
  if (!window) qFatal("%s", qPrintable(component.errorString()));
  return window;
}

// Renders one frame and waits until it is on screen.
void frame(QQuickWindow* window) {
  bool swapped = false;
  const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
  // update(), not requestUpdate(): only a scheduled update ends in a swap.
  window->update();
  while (!swapped) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QObject::disconnect(c);
}

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double mean(const std::vector<double>& v, size_t from, size_t to) {
  if (to <= from) return 0;
  return std::accumulate(v.begin() + from, v.begin() + to, 0.0) / double(to - from);
}

int shot(QQmlEngine& engine, const QString& file, bool dark, const QString& lang) {
  tavro::ThemeController::instance()->setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
  QQuickWindow* window = makeWindow(engine, 820, lang == QLatin1String("ar"), true);
  QQuickItem* reply = window->property("reply").value<QQuickItem*>();
  reply->setProperty("text", sampleReply(lang == QLatin1String("ar")));
  // Set after the view was made, the text is revealed as it would be: wait for it.
  QObject* reveal = reply->property("reveal").value<QObject*>();
  for (int i = 0; i < 20 || reveal->property("ticking").toBool(); ++i) frame(window);
  for (int i = 0; i < 5; ++i) frame(window);
  const QImage image = window->grabWindow();
  if (!image.save(file)) return 1;
  std::printf("saved %s\n", qPrintable(file));
  return 0;
}

int stream(QQmlEngine& engine) {
  QQuickWindow* window = makeWindow(engine, 800, false, false);
  QQuickItem* reply = window->property("reply").value<QQuickItem*>();
  QQuickItem* flick = window->property("flick").value<QQuickItem*>();
  QObject* reveal = reply->property("reveal").value<QObject*>();
  auto* view = reply->property("view").value<QQuickItem*>();
  auto* doc = view->property("document").value<tavro::MarkdownDocument*>();
  auto* blocks = view->findChild<tavro::MarkdownBlockList*>(QStringLiteral("markdownBlocks"));
  reply->setProperty("live", true);
  reply->setProperty("fresh", true);
  reply->setProperty("revealKey", QStringLiteral("bench"));
  for (int i = 0; i < 10; ++i) frame(window);

  // Wall time, and this thread's processor time (what the machine's other
  // load does not stretch; the rasteriser's own threads are not in it).
  QElapsedTimer clock;
  std::vector<double> cpu;
  auto timed = [&](const std::function<void()>& change) {
    const double cpuStart = threadCpuMs();
    clock.start();
    change();
    frame(window);
    cpu.push_back(threadCpuMs() - cpuStart);
    return double(clock.nsecsElapsed()) / 1e6;
  };
  qint64 elapsedUs = 0;
  auto follow = [&] {
    elapsedUs += 16667;
    gTicker->at(elapsedUs);
    const double bottom = std::max(0.0, flick->property("contentHeight").toDouble() - flick->height());
    flick->setProperty("contentY", bottom);
  };

  std::vector<double> idle;
  for (int i = 0; i < 120; ++i) idle.push_back(timed([] {}));
  const std::vector<double> idleCpu = std::exchange(cpu, {});

  const QString text = tavro::bench::longReply();
  std::vector<double> frames;
  qsizetype longestParse = 0;
  for (qsizetype n = 20; n < text.size() + 20; n += 20) {
    const QString received = text.left(n);
    frames.push_back(timed([&] {
      reply->setProperty("text", received);
      follow();
    }));
    longestParse = std::max(longestParse, doc->lastParsedLength());
  }
  reply->setProperty("live", false);
  int tail = 0;
  while (reveal->property("ticking").toBool() && tail < 100000) {
    frames.push_back(timed(follow));
    ++tail;
  }

  const size_t tenth = frames.size() / 10;
  std::printf("reply: %lld characters, %d lines, %d blocks; %zu frames (%d after the stream)\n",
              qlonglong(text.size()), int(text.count(QLatin1Char('\n'))), blocks->count(), frames.size(), tail);
  const auto longest = std::max_element(frames.begin(), frames.end());
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  std::printf("longest frame        %8.2f ms (frame %d)\n", *longest, int(longest - frames.begin()));
  std::printf("99th, 95th, 50th     %8.2f %.2f %.2f ms\n", sorted[sorted.size() * 99 / 100],
              sorted[sorted.size() * 95 / 100], sorted[sorted.size() / 2]);
  std::printf("mean frame           %8.2f ms\n", mean(frames, 0, frames.size()));
  std::printf("mean, first tenth    %8.2f ms\n", mean(frames, 0, tenth));
  std::printf("mean, last tenth     %8.2f ms\n", mean(frames, frames.size() - tenth, frames.size()));
  std::printf("reference: idle frame %7.2f ms (mean of %zu)\n", mean(idle, 0, idle.size()), idle.size());
  const auto longestCpu = std::max_element(cpu.begin(), cpu.end());
  std::printf("this thread's processor time: longest %.2f ms (frame %d), mean %.2f ms, first tenth %.2f ms, "
              "last tenth %.2f ms, idle frame %.2f ms\n",
              *longestCpu, int(longestCpu - cpu.begin()), mean(cpu, 0, cpu.size()), mean(cpu, 0, tenth),
              mean(cpu, cpu.size() - tenth, cpu.size()), mean(idleCpu, 0, idleCpu.size()));
  std::printf("longest tail parsed  %8lld characters; blocks built now %d of %d\n", qlonglong(longestParse),
              blocks->builtCount(), blocks->count());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QSG_RENDER_LOOP", "basic");
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  QCommandLineParser parser;
  const QCommandLineOption shotOption(QStringLiteral("shot"), QStringLiteral("Save a sample reply"),
                                      QStringLiteral("file"));
  const QCommandLineOption darkOption(QStringLiteral("dark"), QStringLiteral("Dark theme"));
  const QCommandLineOption langOption(QStringLiteral("lang"), QStringLiteral("Language"), QStringLiteral("code"),
                                      QStringLiteral("en"));
  parser.addOptions({shotOption, darkOption, langOption});
  parser.process(app);

  const QString lang = parser.value(langOption);
  tavro::ThemeController* theme = tavro::ThemeController::instance();
  theme->setTightLetterSpacing(lang != QLatin1String("ar"));
  theme->setAnimationDuration(0);
  tavro::L10n l10n(lang);
  tavro::MotionPreference::instance()->setOverride(false);
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  if (parser.isSet(shotOption)) return shot(engine, parser.value(shotOption), parser.isSet(darkOption), lang);
  tavro::frameTickerFactory = [] {
    auto ticker = std::make_unique<SteppedTicker>();
    gTicker = ticker.get();
    return ticker;
  };
  return stream(engine);
}
