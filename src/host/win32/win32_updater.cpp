/*
 * Connects the updater channel to Windows: it binds WinSparkle's exports at run time, asks whether
 * the process is packaged, finds the local data folder and posts the close message. A single
 * UpdaterChannelHost, made on first use, serves the process. RegisterUpdaterChannel gives it the
 * window and routes the engine's channel to its handle method; ReleaseUpdaterChannel undoes both.
 * WinSparkle is loaded through loadSparkle only once the host asks for it.
 */
#include "win32_updater.h"

#include <shlobj.h>

#include <memory>

#include "engine_window.h"
#include "update_key.h"

namespace tavro::host {

namespace {

constexpr LONG kNoPackageIdentity = 15700;  // APPMODEL_ERROR_NO_PACKAGE

// Gives null for a missing export, which complete() and RunsAsPackage test for. The step through
// void* avoids a direct cast between unrelated function types, which compilers may warn about.
template <class F>
F bind(HMODULE library, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// The library's functions, bound once it has loaded.
class LoadedSparkle : public SparkleApi {
 public:
  // GetProcAddress knows no types, so the compiler cannot check these signatures; each one, with
  // its calling convention, has to match the DLL's export.
  explicit LoadedSparkle(HMODULE library)
      : setKey_(bind<int(__cdecl*)(const char*)>(library, "win_sparkle_set_eddsa_public_key")),
        setUrl_(bind<void(__cdecl*)(const char*)>(library, "win_sparkle_set_appcast_url")),
        setDetails_(bind<void(__cdecl*)(const wchar_t*, const wchar_t*, const wchar_t*)>(library,
                                                                                           "win_sparkle_set_app_details")),
        setBuild_(bind<void(__cdecl*)(const wchar_t*)>(library, "win_sparkle_set_app_build_version")),
        setAutomatic_(bind<void(__cdecl*)(int)>(library, "win_sparkle_set_automatic_check_for_updates")),
        setInterval_(bind<void(__cdecl*)(int)>(library, "win_sparkle_set_update_check_interval")),
        setCanShutdown_(bind<void(__cdecl*)(CanShutdown)>(library, "win_sparkle_set_can_shutdown_callback")),
        setShutdownRequest_(bind<void(__cdecl*)(ShutdownRequest)>(library, "win_sparkle_set_shutdown_request_callback")),
        init_(bind<void(__cdecl*)()>(library, "win_sparkle_init")),
        checkWithoutUi_(bind<void(__cdecl*)()>(library, "win_sparkle_check_update_without_ui")),
        checkAndInstall_(bind<void(__cdecl*)()>(library, "win_sparkle_check_update_with_ui_and_install")),
        cleanup_(bind<void(__cdecl*)()>(library, "win_sparkle_cleanup")) {}

  // Must hold before any other method is used, because the forwarders below call their pointers
  // without a test. A DLL lacking even one of these exports is treated as if it had not loaded.
  bool complete() const {
    return setKey_ && setUrl_ && setDetails_ && setBuild_ && setAutomatic_ && setInterval_ && setCanShutdown_ &&
           setShutdownRequest_ && init_ && checkWithoutUi_ && checkAndInstall_ && cleanup_;
  }

  int setEddsaPublicKey(const std::string& key) override { return setKey_(key.c_str()); }
  void setAppcastUrl(const std::string& url) override { setUrl_(url.c_str()); }
  void setAppDetails(const std::u16string& company, const std::u16string& app, const std::u16string& version) override {
    setDetails_(wide(company), wide(app), wide(version));
  }
  void setAppBuildVersion(const std::u16string& build) override { setBuild_(wide(build)); }
  void setAutomaticCheckForUpdates(int on) override { setAutomatic_(on); }
  void setUpdateCheckInterval(int seconds) override { setInterval_(seconds); }
  void setCanShutdownCallback(CanShutdown callback) override { setCanShutdown_(callback); }
  void setShutdownRequestCallback(ShutdownRequest callback) override { setShutdownRequest_(callback); }
  void init() override { init_(); }
  void checkUpdateWithoutUi() override { checkWithoutUi_(); }
  void checkUpdateWithUiAndInstall() override { checkAndInstall_(); }
  void cleanup() override { cleanup_(); }

 private:
  // The pointer lives only as long as the string; the callers pass parameters that outlast the
  // library call.
  static const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

  int(__cdecl* setKey_)(const char*);
  void(__cdecl* setUrl_)(const char*);
  void(__cdecl* setDetails_)(const wchar_t*, const wchar_t*, const wchar_t*);
  void(__cdecl* setBuild_)(const wchar_t*);
  void(__cdecl* setAutomatic_)(int);
  void(__cdecl* setInterval_)(int);
  void(__cdecl* setCanShutdown_)(CanShutdown);
  void(__cdecl* setShutdownRequest_)(ShutdownRequest);
  void(__cdecl* init_)();
  void(__cdecl* checkWithoutUi_)();
  void(__cdecl* checkAndInstall_)();
  void(__cdecl* cleanup_)();
};

SparkleApi* loadSparkle() {
  // Never the current folder or PATH: a planted DLL there must not load.
  HMODULE library = LoadLibraryExW(L"WinSparkle.dll", nullptr,
                                   LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!library) return nullptr;
  // Static because UpdaterChannelHost keeps the returned pointer without owning it.
  static LoadedSparkle bound(library);  // the library stays loaded
  return bound.complete() ? &bound : nullptr;
}

class Win32Package : public PackageIdentity {
 public:
  bool packaged() override { return RunsAsPackage(); }
};

class Win32Folders : public KnownFolders {
 public:
  std::optional<std::filesystem::path> localAppData() override {
    PWSTR path = nullptr;
    std::optional<std::filesystem::path> out;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path)) && path)
      out = std::filesystem::path(path);
    // Runs after a failure too: the buffer is the caller's to free whatever SHGetKnownFolderPath
    // returns, and CoTaskMemFree accepts null. The path has been copied into out by then.
    CoTaskMemFree(path);
    return out;
  }
};

// The host keeps raw pointers to these two objects, so they must live as long as it does.
Win32Package package;
Win32Folders folders;

UpdaterChannelHost& updaterHost() {
  // The first call constructs the host, which also makes it the one that the library's callbacks
  // reach.
  static UpdaterChannelHost host(
      UpdaterSettings{UpdatePublicKey()},
      UpdaterDeps{&package, &folders, &loadSparkle, [](WindowRef window) {
                    // Posted, not sent: the callback may run on the library's thread, and this
                    // returns without waiting for the window's thread to handle WM_CLOSE.
                    PostMessageW(reinterpret_cast<HWND>(window), WM_CLOSE, 0, 0);
                  }});
  return host;
}

}  // namespace

const char* UpdatePublicKey() { return tavro::build::kUpdatePublicKey; }

bool RunsAsPackage() {
  // Bound at run time: older systems have no package query, and no packages.
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  using Query = LONG(WINAPI*)(UINT32*, PWSTR);
  auto query = kernel ? bind<Query>(kernel, "GetCurrentPackageFullName") : nullptr;
  if (!query) return false;
  UINT32 length = 0;
  // With no room for a name, a packaged process gets a buffer-too-small error and one without a
  // package gets 15700. Any result other than 15700 therefore counts as packaged, unexpected
  // errors included.
  return query(&length, nullptr) != kNoPackageIdentity;
}

void RegisterUpdaterChannel(EngineView& engine, HWND window) {
  UpdaterChannelHost& host = updaterHost();
  // Attached before the handler is installed, so an init call cannot start the library while the
  // window is still unknown.
  host.attach(reinterpret_cast<WindowRef>(window));
  // The captured reference stays valid because the host is a static and not owned by the engine or
  // the window.
  engine.SetChannelHandler(kUpdaterChannelName, [&host](const std::string& method, const ChannelValue& arguments) {
    return host.handle(method, arguments);
  });
}

void ReleaseUpdaterChannel(EngineView& engine) {
  // Removes the handler first, so that no later channel call can start the library again after
  // release.
  engine.SetChannelHandler(kUpdaterChannelName, nullptr);
  // If nothing was registered before, this makes the host, and release finds no running library to
  // stop.
  updaterHost().release();
}

}  // namespace tavro::host
