// The cross-compile gate's program: links the host core and the Windows
// adapters without the engine (which has no build for this compiler here).
// Run under wine it exercises the mutex, the registry values and the
// argument splitting; with no engine the window cannot be made (exit 1).
#include <windows.h>

#include "host_platform.h"
#include "win32_platform.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  tavro::host::Win32HostPlatform platform(nullptr, nullptr, nullptr);
  return tavro::host::runHost(platform);
}
