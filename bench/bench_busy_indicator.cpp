// What waiting costs (run under Xvfb):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_busy_indicator [seconds] [rounds]
// A 1280×800 themed window showing, in turn: the sign-in screens' button
// while it waits (PrimaryButton with `loading`, as on the keyring prompt),
// the thinking dots, the style's own BusyIndicator (the reference the button
// used before), and nothing at all. Each is shown for a few seconds in the
// program's own render loop; printed per side: frames a second and the
// whole process's processor time (every thread, the rasteriser's included)
// as a share of one core, medians over the rounds, the sides alternating in
// both orders, with the load average.

#include <sys/resource.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame_waits.h"
#include "l10n/l10n.h"
#include "services/appearance_controller.h"
#include "services/locale_controller.h"
#include "util/preferences.h"
#include "services/tavro_app.h"
#include "main/tavro_main.h"
#include "theme/theme_controller.h"
#include "side_by_side.h"
#include "util/motion_preference.h"

namespace {

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Side {
  const char* name;
  const char* qml;
};

const Side kSides[] = {
    {"sign-in button waiting", "PrimaryButton { anchors.centerIn: parent; width: 320; text: \"Continue\"; loading: true }"},
    {"thinking dots", "ThinkingDots { anchors.centerIn: parent }"},
    {"style's BusyIndicator (reference)", "BusyIndicator { anchors.centerIn: parent; running: true }"},
    {"nothing (reference)", "Item {}"},
};

struct Figure {
  double framesPerSecond = 0;
  double coreShare = 0;
};

Figure show(QQmlEngine& engine, const Side& side, double seconds) {
  QQmlComponent component(&engine);
  component.setData(QByteArray("import QtQuick\nimport QtQuick.Controls\nimport Tavro\n"
                               "ThemedWindow { width: 1280; height: 800; visible: true\n") +
                        side.qml + "\n}\n",
                    QUrl(QStringLiteral("qrc:/bench/Busy.qml")));
  std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
  if (!window) qFatal("%s", qPrintable(component.errorString()));
  // Settled first: the window's first frames are not the waiting's.
  tavro::bench::runFor(1000);
  std::atomic<int> frames{0};
  QObject::connect(window.get(), &QQuickWindow::frameSwapped, window.get(), [&] { ++frames; }, Qt::DirectConnection);
  const double cpu = processCpuSeconds();
  const double wall = tavro::bench::steadyMs();
  tavro::bench::runFor(int(seconds * 1000));
  const double elapsed = (tavro::bench::steadyMs() - wall) / 1e3;
  Figure f{double(frames) / elapsed, (processCpuSeconds() - cpu) / elapsed};
  window.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  tavro::bench::runFor(200);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  tavro::MemoryPreferences prefs;
  tavro::L10n l10n(QStringLiteral("en"));
  tavro::LocaleController locale(prefs, [] { return QStringList{QStringLiteral("en-GB")}; });
  tavro::AppearanceController appearance(prefs, tavro::ThemeController::instance());
  tavro::TavroApp root(locale, *tavro::ThemeController::instance(), l10n);
  tavro::MotionPreference::instance()->setOverride(false);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 4;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  const double loadBefore = tavro::bench::loadAverage();
  const int count = int(std::size(kSides));
  std::vector<std::vector<double>> fps(count), share(count);
  for (int round = 0; round < rounds; ++round) {
    // The order turns every round, and runs backwards every other one.
    for (int k = 0; k < count; ++k) {
      const int i = round % 2 ? (count - 1 - (k + round) % count) : (k + round) % count;
      const Figure f = show(engine, kSides[i], seconds);
      fps[i].push_back(f.framesPerSecond);
      share[i].push_back(f.coreShare);
    }
  }
  std::printf("busy indicators, %d rounds of %.0f s each; load average %.1f → %.1f\n", rounds, seconds, loadBefore,
              tavro::bench::loadAverage());
  for (int i = 0; i < count; ++i) {
    std::printf("  %-36s %7.1f frames/s   %6.1f %% of a core (median)\n", kSides[i].name, bench::median(fps[i]),
                bench::median(share[i]) * 100);
  }
  return 0;
}
