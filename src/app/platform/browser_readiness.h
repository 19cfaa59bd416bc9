#pragma once
// Whether pages can be shown inside the program's own window: one decision
// per run that every view asks before it embeds a page. The engine is the
// toolkit's browser engine; "runtime" below means that engine as installed.

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace tavro {

/// Replaceable: the operating system's version text, which holds the Windows
/// build as "(Build NNNNN" on Windows.
extern std::function<QString()> browserOsVersion;
/// Replaceable: the browser's data folder (the cache folder's "browser").
extern std::function<QString()> browserDataFolder;
/// Replaceable: the version of the installed engine, empty when there is
/// none. Unset here: asking would load the engine, so on this platform the
/// page checks it as the engine loads (Tavro.Browser).
extern std::function<QString()> browserRuntimeVersion;

/// What the readiness decision reads and does.
struct BrowserPlatform {
  /// The process was prepared for the engine before the application.
  bool registered = false;
  std::function<QString()> osVersion;
  /// Null: not asked here (the page checks it).
  std::function<QString()> runtimeVersion;
  /// Makes the shared environment in the data folder; true when it can serve pages.
  std::function<QCoro::Task<bool>(QString dataFolder)> startEnvironment;
  std::function<QString()> dataFolder;
  std::chrono::milliseconds limit{15000};

  /// This program's: the replaceable functions above and the shared environment.
  static BrowserPlatform current();
};

/// The Windows build in a version text ("(Build " and 4 to 6 digits).
std::optional<int> windowsBuildOf(const QString& versionText);

/// One readiness decision: false when nothing is registered, on Windows older
/// than build 18362, without an installed engine (when asked), on any error or when the
/// environment is not ready within the limit (each logged).
QCoro::Task<bool> decideBrowserReadiness(BrowserPlatform platform);

/// The data folder that the readiness decision gave the browser
/// environment; empty before.
QString browserEnvironmentFolder();

/// The run's readiness request, started on the first call; every caller shares it.
QCoro::Task<bool> browserReady();
/// The known answer; nothing until the decision ends.
std::optional<bool> browserAvailable();
/// For the rest of the run the embedded browser is not used.
void markBrowserUnavailable();

}  // namespace tavro
