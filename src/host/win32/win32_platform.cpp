/*
 * Carries out start-up's steps with Win32 calls, from the instance mutex and the link scheme to
 * the main window and its message loop. A WindowRef is a window handle cast to an integer and
 * back. The object holds the mutex handle until closeInstanceMutex and the main window until
 * destroyMainWindow. createMainWindow has to come before setQuitOnClose, which does nothing
 * without a window.
 */
#include "win32_platform.h"

#include <objbase.h>
#include <shellapi.h>

#include <io.h>

#include <cstdio>
#include <ios>

#include "host_text.h"
#include "win32_updater.h"

namespace tavro::host {

namespace {

// Both types are 16 bits wide on Windows, so the text is reused without a copy; the result is
// valid only as long as the argument is.
const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

std::wstring fromUtf8(const std::string& text) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
  if (text.empty()) return {};
  // The first call only measures and the second fills. With an explicit length no terminator is
  // counted: the two bytes C3 A9 give a length of 1.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
  return out;
}

std::wstring dataFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  const size_t slash = folder.find_last_of(L"\\/");
  // Keeps the separator, so C:\\Apps\\t.exe leads to C:\\Apps\\data; without a separator the
  // result is the relative name data.
  folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
  return folder + L"data";
}

}  // namespace

std::optional<std::vector<std::u16string>> SplitCommandLine() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return std::nullopt;
  std::vector<std::u16string> out;
  for (int i = 0; i < count; ++i) out.emplace_back(reinterpret_cast<const char16_t*>(arguments[i]));
  // The array and its strings are one allocation, released by one call once the strings have been
  // copied.
  LocalFree(arguments);
  return out;
}

Win32HostPlatform::Win32HostPlatform(EngineFactory engine, SendAppLinkFunction sendAppLink,
                                     std::function<void()> reattachOutput)
    : engine_(std::move(engine)), sendAppLink_(sendAppLink), reattachOutput_(std::move(reattachOutput)) {}

Win32HostPlatform::~Win32HostPlatform() = default;

MutexResult Win32HostPlatform::createInstanceMutex() {
  // FALSE asks for no ownership: only whether the name existed already matters, so nothing waits
  // on the mutex or releases it.
  mutex_ = CreateMutexW(nullptr, FALSE, wide(kInstanceMutexName));
  if (!mutex_) return MutexResult::failed;
  // GetLastError must be read before any other call can change it. When the mutex exists already,
  // CreateMutexW still returns a handle, so closeInstanceMutex is needed in that case too.
  return GetLastError() == ERROR_ALREADY_EXISTS ? MutexResult::alreadyExists : MutexResult::created;
}

void Win32HostPlatform::closeInstanceMutex() {
  if (mutex_) CloseHandle(mutex_);
  mutex_ = nullptr;
}

WindowRef Win32HostPlatform::findMainWindow() {
  return reinterpret_cast<WindowRef>(FindWindowW(wide(kMainWindowClass), nullptr));
}

void Win32HostPlatform::sleepMs(int ms) { Sleep(static_cast<DWORD>(ms)); }

void Win32HostPlatform::sendAppLink(WindowRef window) {
  // The function may be null, as in the gate program; no link is sent then.
  if (sendAppLink_) sendAppLink_(reinterpret_cast<HWND>(window));
}

bool Win32HostPlatform::isWindowVisible(WindowRef window) { return IsWindowVisible(reinterpret_cast<HWND>(window)); }

bool Win32HostPlatform::isWindowMinimized(WindowRef window) { return IsIconic(reinterpret_cast<HWND>(window)); }

void Win32HostPlatform::restoreWindow(WindowRef window) { ShowWindow(reinterpret_cast<HWND>(window), SW_RESTORE); }

void Win32HostPlatform::bringToForeground(WindowRef window) { SetForegroundWindow(reinterpret_cast<HWND>(window)); }

void Win32HostPlatform::registerLinkScheme() {
  if (RunsAsPackage()) return;
  wchar_t path[kMaxRegisteredPath];
  const DWORD length = GetModuleFileNameW(nullptr, path, kMaxRegisteredPath);
  // A path of 260 characters or more is cut by the buffer: not registered.
  if (length == 0 || length >= kMaxRegisteredPath) return;
  const std::u16string executable(reinterpret_cast<const char16_t*>(path), length);
  for (const RegistryValue& value : schemeRegistrationValues(false, executable)) {
    // A null name selects the key's default value. The size is in bytes and includes the
    // terminator: URL:Tavro has 9 units, so (9 + 1) * 2 = 20. The result is not looked at, so one
    // failed value does not stop the others.
    RegSetKeyValueW(HKEY_CURRENT_USER, wide(value.subKey.c_str()),
                    value.valueName.empty() ? nullptr : wide(value.valueName.c_str()), REG_SZ, value.data.c_str(),
                    static_cast<DWORD>((value.data.size() + 1) * sizeof(char16_t)));
  }
}

bool Win32HostPlatform::attachParentConsole() { return AttachConsole(ATTACH_PARENT_PROCESS); }

bool Win32HostPlatform::isDebuggerPresent() { return IsDebuggerPresent(); }

void Win32HostPlatform::openConsole() {
  // Fails when the process already has a console; the streams then stay as they are.
  if (!AllocConsole()) return;
  if (!freopen("CONOUT$", "w", stdout)) _dup2(_fileno(stdout), 1);
  if (!freopen("CONOUT$", "w", stderr)) _dup2(_fileno(stdout), 2);
  std::ios::sync_with_stdio();
  // Runs after the C streams have been reopened, so that the callback meets the new console.
  if (reattachOutput_) reattachOutput_();
}

void Win32HostPlatform::initializeCom() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

void Win32HostPlatform::uninitializeCom() { CoUninitialize(); }

std::vector<std::string> Win32HostPlatform::engineArguments() { return argsToUtf8(SplitCommandLine()); }

std::optional<PixelRect> Win32HostPlatform::primaryWorkArea() {
  RECT area{};
  // This is the primary monitor's area without the taskbar, in pixels; a taskbar docked at the
  // left or top makes the origin differ from 0.
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return std::nullopt;
  return PixelRect{area.left, area.top, area.right, area.bottom};
}

int Win32HostPlatform::dpiForRect(const PixelRect& area) {
  const RECT rect{area.left, area.top, area.right, area.bottom};
  // A rectangle that meets no monitor falls back to the primary one.
  return MonitorDpi(MonitorFromRect(&rect, MONITOR_DEFAULTTOPRIMARY));
}

bool Win32HostPlatform::createMainWindow(const std::string& title, const WindowGeometry& geometry,
                                         const std::vector<std::string>& arguments) {
  // window_ is kept even when Create returns false; destroyMainWindow or the destructor frees it.
  window_ = std::make_unique<EngineWindow>(EngineProject{dataFolder(), arguments}, engine_);
  return window_->Create(fromUtf8(title), {geometry.x, geometry.y}, {geometry.width, geometry.height});
}

void Win32HostPlatform::setQuitOnClose() {
  if (window_) window_->SetQuitOnClose(true);
}

void Win32HostPlatform::runMessageLoop() {
  MSG message;
  // GetMessageW returns 0 for WM_QUIT and -1 for an error. Comparing with 0 ends the loop on both,
  // where a plain truth test would carry on after -1.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Runs the EngineWindow destructor, which also releases the updater channel and the engine view.
void Win32HostPlatform::destroyMainWindow() { window_.reset(); }

}  // namespace tavro::host
