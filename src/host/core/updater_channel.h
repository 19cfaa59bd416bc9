#pragma once
// The host's side of the desktop updater channel: answers the application
// program's calls and drives the update library, which is loaded at run time
// only when the program is not installed as a package.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "host_platform.h"
#include "host_version.h"

namespace tavro::host {

inline constexpr const char* kUpdaterChannelName = "com.brintel.tavro/desktop_updater";

/// A value of the engine's standard method encoding, as far as the channel uses it.
using ChannelScalar = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string>;
using ChannelMap = std::map<std::string, ChannelScalar>;
using ChannelValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, ChannelMap>;

struct ChannelReply {
  enum class Kind { success, error, notImplemented };
  Kind kind = Kind::success;
  ChannelValue value;
  std::string code;
  std::string message;

  static ChannelReply ok(ChannelValue value = {}) { return {Kind::success, std::move(value), {}, {}}; }
  static ChannelReply failure(std::string code, std::string message) {
    return {Kind::error, {}, std::move(code), std::move(message)};
  }
  static ChannelReply notImplemented() { return {Kind::notImplemented, {}, {}, {}}; }
};

/// The update library's functions, bound from the loaded library (or a fake).
class SparkleApi {
 public:
  using CanShutdown = int (*)();
  using ShutdownRequest = void (*)();
  virtual ~SparkleApi() = default;
  /// 1 when the key was accepted.
  virtual int setEddsaPublicKey(const std::string& base64Key) = 0;
  virtual void setAppcastUrl(const std::string& utf8Url) = 0;
  virtual void setAppDetails(const std::u16string& company, const std::u16string& app,
                             const std::u16string& version) = 0;
  virtual void setAppBuildVersion(const std::u16string& build) = 0;
  virtual void setAutomaticCheckForUpdates(int on) = 0;
  virtual void setUpdateCheckInterval(int seconds) = 0;
  virtual void setCanShutdownCallback(CanShutdown callback) = 0;
  virtual void setShutdownRequestCallback(ShutdownRequest callback) = 0;
  virtual void init() = 0;
  virtual void checkUpdateWithoutUi() = 0;
  virtual void checkUpdateWithUiAndInstall() = 0;
  virtual void cleanup() = 0;
};

/// Whether the process runs with a package identity.
class PackageIdentity {
 public:
  virtual ~PackageIdentity() = default;
  virtual bool packaged() = 0;
};

/// The user's known folders.
class KnownFolders {
 public:
  virtual ~KnownFolders() = default;
  /// The local application-data folder, or nothing.
  virtual std::optional<std::filesystem::path> localAppData() = 0;
};

struct UpdaterSettings {
  std::string publicKey;  ///< Ed25519, 44 Base64 characters
  std::u16string company = u"Brintel";
  std::u16string appName = u"Tavro";
  /// This build's version and build number (host_version.h).
  std::u16string version = u"" TAVRO_HOST_VERSION_TEXT;
  std::u16string buildVersion = u"" TAVRO_HOST_BUILD_TEXT;
};

struct UpdaterDeps {
  PackageIdentity* package = nullptr;
  KnownFolders* folders = nullptr;
  /// Loads the library; nothing when it cannot be loaded. Called at most once.
  std::function<SparkleApi*()> loadLibrary;
  /// Posts a close message to the main window (from any thread).
  std::function<void(WindowRef)> postClose;
};

inline constexpr std::int64_t kDefaultCheckInterval = 21600;
inline constexpr std::int64_t kMinCheckInterval = 3600;
inline constexpr std::int64_t kMaxCheckInterval = 2592000;

/// The check interval the library is given: any whole number, whatever its
/// width, within 3600..2592000; any other type (or none) the six-hour default.
int checkIntervalFrom(const ChannelScalar& value);

/// The relaunch marker's path under the local application-data folder.
std::filesystem::path relaunchMarkerPath(const std::filesystem::path& localAppData);

class UpdaterChannelHost {
 public:
  UpdaterChannelHost(UpdaterSettings settings, UpdaterDeps deps);
  ~UpdaterChannelHost();
  UpdaterChannelHost(const UpdaterChannelHost&) = delete;
  UpdaterChannelHost& operator=(const UpdaterChannelHost&) = delete;

  /// Keeps the main window for the shutdown request.
  void attach(WindowRef window);
  /// Stops the library when it runs and forgets the window.
  void release();

  ChannelReply handle(const std::string& method, const ChannelValue& arguments);

  bool available();
  bool started() const { return started_; }

  // The library's callbacks; they may run on its own thread.
  int canShutdown();
  void requestShutdown();

 private:
  ChannelReply init(const ChannelValue& arguments);
  SparkleApi* library();

  UpdaterSettings settings_;
  UpdaterDeps deps_;
  std::once_flag loadOnce_;
  SparkleApi* api_ = nullptr;
  bool started_ = false;
  std::atomic<WindowRef> window_{0};
};

}  // namespace tavro::host
