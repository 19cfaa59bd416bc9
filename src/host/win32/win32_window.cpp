/*
 * Runs a top-level window as a C++ object. Create registers the window class on first use, scales
 * the logical size by the monitor's DPI and hands the object to the window procedure, which routes
 * later messages to the virtual MessageHandler. Those messages then keep the title bar theme, the
 * child's size and the child's focus up to date. The object count and the class flag are shared by
 * all objects without a lock, so windows belong on one thread.
 */
#include "win32_window.h"

#include <dwmapi.h>

#include <optional>

#include "host_platform.h"
#include "host_text.h"

namespace tavro::host {

namespace {

constexpr DWORD kDarkModeAttribute = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE
// Counts Win32Window objects, not open windows: an object without a window still keeps the class
// registered.
int liveWindows = 0;
bool classRegistered = false;

const wchar_t* className() { return reinterpret_cast<const wchar_t*>(kMainWindowClass); }

// Empty when the value is missing or is not a DWORD, since the flag accepts that type only.
std::optional<std::uint32_t> readAppsUseLightTheme() {
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG read = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                 L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
  if (read != ERROR_SUCCESS) return std::nullopt;
  return value;
}

void enableNonClientDpiScaling(HWND window) {
  HMODULE user32 = LoadLibraryExW(L"User32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!user32) return;
  using Enable = BOOL(WINAPI*)(HWND);
  if (auto enable = reinterpret_cast<Enable>(reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling"))))
    enable(window);
  FreeLibrary(user32);
}

}  // namespace

int MonitorDpi(HMONITOR monitor) {
  // GetDpiForMonitor lives in Shcore.dll (Windows 8.1 and later): bound at run time.
  HMODULE shcore = LoadLibraryExW(L"Shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  int dpi = 96;
  if (shcore) {
    using GetDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    if (auto get = reinterpret_cast<GetDpi>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))) {
      UINT x = 96;
      UINT y = 96;
      if (SUCCEEDED(get(monitor, 0, &x, &y))) dpi = static_cast<int>(x);
    }
    FreeLibrary(shcore);
  }
  return dpi;
}

Win32Window::Win32Window() { ++liveWindows; }

Win32Window::~Win32Window() {
  // Lowered first, so that the class check inside Destroy can see zero. Virtual calls made from
  // here reach this class's own OnDestroy, not an override.
  --liveWindows;
  Destroy();
}

bool Win32Window::Create(const std::wstring& title, const Point& origin, const Size& size) {
  Destroy();
  if (!classRegistered) {
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WndProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kIconResource));
    windowClass.lpszClassName = className();
    classRegistered = RegisterClassW(&windowClass) != 0;
  }
  const POINT target{origin.x, origin.y};
  // A 144 DPI monitor gives 1.5, so a logical 800 x 600 window is made 1200 x 900 pixels. The
  // nearest monitor is used when the origin is off every screen.
  const double scale = MonitorDpi(MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST)) / 96.0;
  // The last argument comes back in WM_NCCREATE, so window_ is already set when this call returns.
  HWND window = CreateWindowExW(0, className(), title.c_str(), WS_OVERLAPPEDWINDOW, static_cast<int>(origin.x * scale),
                                static_cast<int>(origin.y * scale), static_cast<int>(size.width * scale),
                                static_cast<int>(size.height * scale), nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!window) return false;
  ApplyTitleBarTheme();
  return OnCreate();
}

// ShowWindow reports whether the window was visible before, so the first call on a hidden window
// gives false.
bool Win32Window::Show() { return ShowWindow(window_, SW_SHOWNORMAL); }

// With an open window OnDestroy runs twice, here and again from WM_DESTROY, and Create calls this
// before it builds anything. Overrides must accept repeated calls and a missing window.
void Win32Window::Destroy() {
  OnDestroy();
  if (window_) {
    DestroyWindow(window_);
    window_ = nullptr;
  }
  UnregisterClassWhenUnused();
}

void Win32Window::UnregisterClassWhenUnused() {
  if (liveWindows == 0 && classRegistered) {
    UnregisterClassW(className(), nullptr);
    classRegistered = false;
  }
}

void Win32Window::SetChildContent(HWND content) {
  child_ = content;
  SetParent(content, window_);
  const RECT frame = GetClientArea();
  // Sized now because WM_SIZE comes only with the next resize.
  MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
  SetFocus(child_);
}

RECT Win32Window::GetClientArea() {
  RECT frame{};
  GetClientRect(window_, &frame);
  return frame;
}

void Win32Window::ApplyTitleBarTheme() {
  const std::optional<bool> dark = titleBarDark(readAppsUseLightTheme());
  if (!dark) return;
  const BOOL value = *dark ? TRUE : FALSE;
  DwmSetWindowAttribute(window_, kDarkModeAttribute, &value, sizeof value);
}

Win32Window* Win32Window::FromHandle(HWND window) {
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK Win32Window::WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Win32Window*>(create->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    enableNonClientDpiScaling(window);
    self->window_ = window;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  // Messages that arrive before WM_NCCREATE find no stored object and take the default path.
  if (Win32Window* self = FromHandle(window)) return self->MessageHandler(window, message, wparam, lparam);
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::MessageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  switch (message) {
    case WM_DESTROY:
      // Cleared here as well, because the window can be closed without a call to Destroy.
      window_ = nullptr;
      OnDestroy();
      UnregisterClassWhenUnused();
      if (quitOnClose_) PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      if (child_) {
        const RECT frame = GetClientArea();
        MoveWindow(child_, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
      }
      return 0;
    case WM_ACTIVATE:
      if (child_) SetFocus(child_);
      return 0;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      // The suggested rectangle is already in pixels for the new DPI, so it is not scaled again.
      // The resize then reaches the child through WM_SIZE.
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
      ApplyTitleBarTheme();
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

bool Win32Window::OnCreate() { return true; }

void Win32Window::OnDestroy() {}

}  // namespace tavro::host
