/*
 * Decides once per run whether pages can be embedded and keeps the answer in static state. The
 * first caller starts the decision, which goes through the quick checks (preparation, Windows
 * build, runtime version) before it starts the environment against a time limit. Callers wait on
 * one shared outcome. Marking the browser unavailable settles that outcome as false and takes
 * precedence over a decision still under way.
 */
#include "platform/browser_readiness.h"

#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>

#include "platform/browser_startup.h"
#include "util/async.h"
#include "util/logging.h"

namespace tavro {

namespace {

QString defaultOsVersion() {
  QString text = QSysInfo::prettyProductName();
#ifdef Q_OS_WIN
  // "10.0.19045": the third number is the build.
  const QStringList kernel = QSysInfo::kernelVersion().split(u'.');
  // "10.0.19045" adds " (Build 19045)", the form that windowsBuildOf looks for.
  if (kernel.size() >= 3) text += QStringLiteral(" (Build ") + kernel.at(2) + u')';
#endif
  return text;
}

// The request is what callers wait on; the plain answer beside it can be read without waiting and
// stays empty until the run is settled.
struct RunReadiness {
  std::optional<SharedOutcome<bool>> request;
  std::optional<bool> available;
};

QString& environmentFolder() {
  static QString folder;
  return folder;
}

RunReadiness& run() {
  static RunReadiness state;
  return state;
}

/// Starts the environment and settles the outcome unless the limit did first.
QCoro::Task<> startWithin(BrowserPlatform platform, SharedOutcome<bool> outcome) {
  try {
    QCoro::Task<bool> starting = platform.startEnvironment(platform.dataFolder());
    const bool ready = co_await std::move(starting);
    // The time limit settles the same outcome, so whichever comes second must leave it alone.
    if (!outcome.isReady()) outcome.setValue(ready);
  } catch (const std::exception& error) {
    // An error that arrives after the limit changes nothing and is not logged.
    if (outcome.isReady()) co_return;
    qCDebug(lcBrowser).noquote() << QStringLiteral("Navigateur intégré indisponible : ") + QString::fromStdString(error.what());
    outcome.setValue(false);
  }
}

QCoro::Task<> decideForRun(SharedOutcome<bool> request) {
  QCoro::Task<bool> deciding = decideBrowserReadiness(BrowserPlatform::current());
  const bool ready = co_await std::move(deciding);
  // A page failure during the decision already settled the run.
  if (run().available.has_value()) co_return;
  // Stored before the request is settled, so a caller that resumes already finds it through
  // browserAvailable.
  run().available = ready;
  request.setValue(ready);
}

}  // namespace

std::function<QString()> browserOsVersion = defaultOsVersion;
std::function<QString()> browserDataFolder = [] {
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/browser");
};
std::function<QString()> browserRuntimeVersion;

BrowserPlatform BrowserPlatform::current() {
  BrowserPlatform platform;
  platform.registered = embeddedBrowserPrepared();
  // The replaceable function is looked up at the time of the call, so a replacement set after this
  // point still counts.
  platform.osVersion = [] { return browserOsVersion(); };
  if (browserRuntimeVersion) platform.runtimeVersion = [] { return browserRuntimeVersion(); };
  platform.dataFolder = [] { return browserDataFolder(); };
  // Only records the folder and reports success at once; the first folder given stays for the run.
  platform.startEnvironment = [](QString dataFolder) -> QCoro::Task<bool> {
    // The environment itself is made with the first page, in this folder.
    if (environmentFolder().isEmpty()) environmentFolder() = dataFolder;
    co_return true;
  };
  return platform;
}

std::optional<int> windowsBuildOf(const QString& versionText) {
  // "(Build 19045)" gives 19045. No closing bracket is required, so "(Build 19045.1)" gives the
  // same number.
  static const QRegularExpression pattern(QStringLiteral(R"(\(Build (\d{4,6}))"));
  const QRegularExpressionMatch match = pattern.match(versionText);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1).toInt();
}

QCoro::Task<bool> decideBrowserReadiness(BrowserPlatform platform) {
  if (!platform.registered) co_return false;
  const std::optional<int> build = windowsBuildOf(platform.osVersion());
  // A text without a build number passes, as on other systems; 18361 is refused and 18362 goes on.
  if (build && *build < 18362) {
    qCDebug(lcBrowser).noquote() << QStringLiteral("Navigateur intégré : Windows trop ancien (build %1)").arg(*build);
    co_return false;
  }
  if (platform.runtimeVersion && platform.runtimeVersion().isEmpty()) {
    qCDebug(lcBrowser) << "Navigateur intégré : runtime absent";
    co_return false;
  }
  SharedOutcome<bool> outcome;
  // The timer holds its own handle to the outcome, and firing after the start has finished does
  // nothing.
  QTimer::singleShot(platform.limit, QCoreApplication::instance(), [outcome]() mutable {
    if (outcome.isReady()) return;
    qCDebug(lcBrowser) << "Navigateur intégré indisponible : délai dépassé";
    outcome.setValue(false);
  });
  // Not awaited, so that the wait below ends with whichever settles the outcome first, the start
  // or the timer.
  startWithin(std::move(platform), outcome);
  co_return co_await outcome;
}

QCoro::Task<bool> browserReady() {
  RunReadiness& state = run();
  if (!state.request) {
    // Stored before the decision starts, so a call made meanwhile joins this request instead of
    // starting a second one.
    state.request.emplace();
    decideForRun(*state.request);
  }
  // A copy, because markBrowserUnavailable replaces the stored request while callers may still be
  // waiting on this one.
  const SharedOutcome<bool> request = *state.request;
  co_return co_await request;
}

QString browserEnvironmentFolder() { return environmentFolder(); }

std::optional<bool> browserAvailable() { return run().available; }

void markBrowserUnavailable() {
  RunReadiness& state = run();
  state.available = false;
  // Callers still waiting on the old request get false too.
  if (state.request && !state.request->isReady()) state.request->setValue(false);
  // Later callers get this settled false at once, even if the run had been found ready before, and
  // no new decision starts.
  SharedOutcome<bool> settled;
  settled.setValue(false);
  state.request = settled;
}

}  // namespace tavro
