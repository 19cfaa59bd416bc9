#pragma once
// The one top-level window of the host: a DPI-aware window whose title bar
// follows the system's light or dark setting and whose child fills it.

#include <windows.h>

#include <string>

namespace tavro::host {

inline constexpr int kIconResource = 101;

class Win32Window {
 public:
  struct Point {
    int x;
    int y;
  };
  struct Size {
    int width;
    int height;
  };

  Win32Window();
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  /// Origin and size in logical (96 DPI) units; the window stays hidden.
  bool Create(const std::wstring& title, const Point& origin, const Size& size);
  bool Show();
  void Destroy();
  void SetChildContent(HWND content);
  RECT GetClientArea();
  HWND GetHandle() const { return window_; }
  void SetQuitOnClose(bool quit) { quitOnClose_ = quit; }

 protected:
  virtual LRESULT MessageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
  virtual bool OnCreate();
  virtual void OnDestroy();

 private:
  static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
  static Win32Window* FromHandle(HWND window);
  static void UnregisterClassWhenUnused();
  void ApplyTitleBarTheme();

  HWND window_ = nullptr;
  HWND child_ = nullptr;
  bool quitOnClose_ = false;
};

/// The DPI of the monitor `monitor` (96 is 100 %), 96 when it cannot be asked.
int MonitorDpi(HMONITOR monitor);

}  // namespace tavro::host
