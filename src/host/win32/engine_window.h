#pragma once
// The main window hosting the toolkit engine's view as its child: the engine
// starts with the window, sees every message first, and the window shows at
// the engine's first frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "updater_channel.h"
#include "win32_window.h"

namespace tavro::host {

/// The engine's project: the "data" folder beside the executable and the entry arguments.
struct EngineProject {
  std::wstring dataFolder;
  std::vector<std::string> arguments;
};

using ChannelHandler = std::function<ChannelReply(const std::string& method, const ChannelValue& arguments)>;

/// The engine library, by role. Outside this program: a bundle supplies it.
class EngineView {
 public:
  virtual ~EngineView() = default;
  virtual HWND Window() = 0;
  /// Offers a message to the engine and its plug-ins first; true when handled.
  virtual bool HandleTopLevelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) = 0;
  virtual void ReloadSystemFonts() = 0;
  virtual void OnNextFrame(std::function<void()> callback) = 0;
  virtual void ForceRedraw() = 0;
  /// Registers the fourteen plug-ins, in their fixed order.
  virtual void RegisterPlugins() = 0;
  /// Installs (or, with an empty handler, removes) a method channel's handler.
  virtual void SetChannelHandler(const char* channel, ChannelHandler handler) = 0;
};

/// Makes the engine's view controller of a size for a project; nothing when the engine fails.
using EngineFactory = std::function<std::unique_ptr<EngineView>(int width, int height, const EngineProject&)>;

class EngineWindow : public Win32Window {
 public:
  EngineWindow(EngineProject project, EngineFactory factory);
  ~EngineWindow() override;

 protected:
  LRESULT MessageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
  bool OnCreate() override;
  void OnDestroy() override;

 private:
  EngineProject project_;
  EngineFactory factory_;
  std::unique_ptr<EngineView> view_;
};

}  // namespace tavro::host
