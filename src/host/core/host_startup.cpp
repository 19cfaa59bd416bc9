/*
 * Decides whether this process becomes the application or passes its link on, and returns the exit
 * code. An existing mutex sends runHost through handOverToFirstInstance and out with 0. Otherwise
 * it prepares the system, creates the window and stays in the message loop until that ends.
 */
#include "host_platform.h"

namespace tavro::host {

bool handOverToFirstInstance(HostPlatform& platform) {
  WindowRef window = 0;
  // The first instance can hold the mutex before its window exists, so 20 looks with 100 ms pauses
  // wait about two seconds.
  for (int look = 0; look < kHandOverLooks; ++look) {
    window = platform.findMainWindow();
    if (window) break;
    platform.sleepMs(kHandOverPauseMs);
  }
  if (!window) return false;
  platform.sendAppLink(window);
  // A hidden first instance gets the link but is not brought forward.
  if (platform.isWindowVisible(window)) {
    if (platform.isWindowMinimized(window)) platform.restoreWindow(window);
    platform.bringToForeground(window);
  }
  return true;
}

int runHost(HostPlatform& platform) {
  const MutexResult mutex = platform.createInstanceMutex();
  // Only an existing mutex ends this start; a failed creation carries on as a first instance.
  if (mutex == MutexResult::alreadyExists) {
    handOverToFirstInstance(platform);
    platform.closeInstanceMutex();
    return 0;
  }
  platform.registerLinkScheme();
  if (!platform.attachParentConsole() && platform.isDebuggerPresent()) platform.openConsole();
  platform.initializeCom();

  const std::vector<std::string> arguments = platform.engineArguments();
  const std::optional<PixelRect> area = platform.primaryWorkArea();
  const WindowGeometry geometry =
      area ? computeInitialGeometry(&*area, platform.dpiForRect(*area)) : computeInitialGeometry(nullptr, 96);
  if (!platform.createMainWindow(kMainWindowTitle, geometry, arguments)) {
    platform.closeInstanceMutex();
    platform.destroyMainWindow();
    return 1;
  }
  platform.setQuitOnClose();
  platform.runMessageLoop();
  platform.uninitializeCom();
  platform.closeInstanceMutex();
  platform.destroyMainWindow();
  return 0;
}

}  // namespace tavro::host
