#pragma once
// Start-up's calls into Windows.

#include <windows.h>

#include <memory>

#include "engine_window.h"
#include "host_platform.h"

namespace tavro::host {

/// The link plug-in's export that hands this process's link to the first instance.
using SendAppLinkFunction = void (*)(HWND window);

class Win32HostPlatform : public HostPlatform {
 public:
  Win32HostPlatform(EngineFactory engine, SendAppLinkFunction sendAppLink, std::function<void()> reattachOutput);
  ~Win32HostPlatform() override;

  MutexResult createInstanceMutex() override;
  void closeInstanceMutex() override;
  WindowRef findMainWindow() override;
  void sleepMs(int ms) override;
  void sendAppLink(WindowRef window) override;
  bool isWindowVisible(WindowRef window) override;
  bool isWindowMinimized(WindowRef window) override;
  void restoreWindow(WindowRef window) override;
  void bringToForeground(WindowRef window) override;
  void registerLinkScheme() override;
  bool attachParentConsole() override;
  bool isDebuggerPresent() override;
  void openConsole() override;
  void initializeCom() override;
  void uninitializeCom() override;
  std::vector<std::string> engineArguments() override;
  std::optional<PixelRect> primaryWorkArea() override;
  int dpiForRect(const PixelRect& area) override;
  bool createMainWindow(const std::string& title, const WindowGeometry& geometry,
                        const std::vector<std::string>& arguments) override;
  void setQuitOnClose() override;
  void runMessageLoop() override;
  void destroyMainWindow() override;

 private:
  EngineFactory engine_;
  SendAppLinkFunction sendAppLink_;
  std::function<void()> reattachOutput_;
  HANDLE mutex_ = nullptr;
  std::unique_ptr<EngineWindow> window_;
};

/// The process's command line, split by the standard rules; nothing when it cannot be split.
std::optional<std::vector<std::u16string>> SplitCommandLine();

}  // namespace tavro::host
