#pragma once
// What start-up needs of the operating system, so that the order of the steps,
// the single instance and the hand-over run in tests without Windows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "initial_geometry.h"

namespace tavro::host {

/// An opaque window handle; 0 is none.
using WindowRef = std::uintptr_t;

enum class MutexResult { created, alreadyExists, failed };

class HostPlatform {
 public:
  virtual ~HostPlatform() = default;

  /// The per-user single-instance mutex, created without initial ownership.
  virtual MutexResult createInstanceMutex() = 0;
  virtual void closeInstanceMutex() = 0;

  /// The top-level window of the main window class, or 0.
  virtual WindowRef findMainWindow() = 0;
  virtual void sleepMs(int ms) = 0;
  /// Hands this process's launch link to the first instance's window.
  virtual void sendAppLink(WindowRef window) = 0;
  virtual bool isWindowVisible(WindowRef window) = 0;
  virtual bool isWindowMinimized(WindowRef window) = 0;
  virtual void restoreWindow(WindowRef window) = 0;
  virtual void bringToForeground(WindowRef window) = 0;

  virtual void registerLinkScheme() = 0;
  virtual bool attachParentConsole() = 0;
  virtual bool isDebuggerPresent() = 0;
  virtual void openConsole() = 0;
  virtual void initializeCom() = 0;
  virtual void uninitializeCom() = 0;

  /// The process's arguments without the program, as UTF-8.
  virtual std::vector<std::string> engineArguments() = 0;
  /// The primary monitor's work area in pixels, or nothing.
  virtual std::optional<PixelRect> primaryWorkArea() = 0;
  /// The DPI of the monitor the rectangle lies on (96 is 100 %).
  virtual int dpiForRect(const PixelRect& area) = 0;

  /// Builds and creates the main window (hidden until its first frame); false on failure.
  virtual bool createMainWindow(const std::string& title, const WindowGeometry& geometry,
                                const std::vector<std::string>& arguments) = 0;
  virtual void setQuitOnClose() = 0;
  virtual void runMessageLoop() = 0;
  virtual void destroyMainWindow() = 0;
};

inline constexpr int kHandOverLooks = 20;
inline constexpr int kHandOverPauseMs = 100;
inline constexpr const char* kMainWindowTitle = "Tavro";
inline constexpr const char16_t* kInstanceMutexName = u"Local\\com.brintel.tavro.single-instance";
inline constexpr const char16_t* kMainWindowClass = u"TAVRO_WIN32_WINDOW";

/// Gives a second start's link to the first instance's window, when one shows
/// within the looks. True when a window was found.
bool handOverToFirstInstance(HostPlatform& platform);

/// The whole start-up; the process's exit code.
int runHost(HostPlatform& platform);

}  // namespace tavro::host
