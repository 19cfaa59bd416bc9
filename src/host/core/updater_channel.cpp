/*
 * Answers the updater channel's calls and turns them into calls on a SparkleApi. An init call
 * checks the feed address, then availability, then configures and starts the library; the two
 * check methods are refused until that has happened. The library calls back through plain
 * functions that find the host by a process-wide atomic pointer, and its shutdown request goes to
 * the window last given to attach. release stops the library and forgets the window but keeps the
 * loaded SparkleApi for a later init.
 */
#include "updater_channel.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>

namespace tavro::host {

namespace {

// The library's callbacks are plain functions: they reach the one host of the process.
std::atomic<UpdaterChannelHost*> hostOfProcess{nullptr};

// With no host left the answer is 1, so a missing host does not hold up the shutdown.
int canShutdownCallback() {
  UpdaterChannelHost* host = hostOfProcess.load();
  return host ? host->canShutdown() : 1;
}

void shutdownRequestCallback() {
  if (UpdaterChannelHost* host = hostOfProcess.load()) host->requestShutdown();
}

// Works in 64 bits, before the callers narrow to int: 5000000000 becomes 2592000 instead of
// wrapping.
std::int64_t clampInterval(std::int64_t seconds) {
  return std::clamp(seconds, kMinCheckInterval, kMaxCheckInterval);
}

}  // namespace

int checkIntervalFrom(const ChannelScalar& value) {
  if (const auto* i32 = std::get_if<std::int32_t>(&value)) return static_cast<int>(clampInterval(*i32));
  if (const auto* i64 = std::get_if<std::int64_t>(&value)) return static_cast<int>(clampInterval(*i64));
  return static_cast<int>(kDefaultCheckInterval);
}

std::filesystem::path relaunchMarkerPath(const std::filesystem::path& localAppData) {
  return localAppData / "Tavro" / "relaunch-after-update";
}

UpdaterChannelHost::UpdaterChannelHost(UpdaterSettings settings, UpdaterDeps deps)
    : settings_(std::move(settings)), deps_(std::move(deps)) {
  hostOfProcess.store(this);
}

UpdaterChannelHost::~UpdaterChannelHost() {
  // Stops the library while the callbacks can still find this host.
  release();
  UpdaterChannelHost* self = this;
  // Clears the pointer only if it still names this host; one made later may have taken it over.
  // The exchange overwrites its first argument on a mismatch, hence the local copy of this.
  hostOfProcess.compare_exchange_strong(self, nullptr);
}

void UpdaterChannelHost::attach(WindowRef window) { window_.store(window); }

void UpdaterChannelHost::release() {
  // Testing started_ keeps a second release, such as the destructor's after an explicit one, from
  // calling cleanup twice.
  if (started_ && api_) api_->cleanup();
  started_ = false;
  window_.store(0);
}

SparkleApi* UpdaterChannelHost::library() {
  // A load that gave null is remembered too: api_ stays null and later calls do not try again.
  std::call_once(loadOnce_, [this] {
    if (deps_.loadLibrary) api_ = deps_.loadLibrary();
  });
  return api_;
}

bool UpdaterChannelHost::available() {
  // Asked every time: a packaged process never loads the library.
  if (!deps_.package || deps_.package->packaged()) return false;
  return library() != nullptr;
}

ChannelReply UpdaterChannelHost::handle(const std::string& method, const ChannelValue& arguments) {
  if (method == "available") return ChannelReply::ok(available());
  if (method == "init") return init(arguments);
  if (method == "checkInBackground" || method == "checkNow") {
    if (!started_ || !api_) return ChannelReply::failure("not_started", "WinSparkle is not started");
    if (method == "checkNow")
      api_->checkUpdateWithUiAndInstall();
    else
      api_->checkUpdateWithoutUi();
    return ChannelReply::ok();
  }
  return ChannelReply::notImplemented();
}

ChannelReply UpdaterChannelHost::init(const ChannelValue& arguments) {
  const auto* map = std::get_if<ChannelMap>(&arguments);
  const ChannelScalar* feed = nullptr;
  if (map) {
    const auto it = map->find("feedUrl");
    if (it != map->end()) feed = &it->second;
  }
  const std::string* url = feed ? std::get_if<std::string>(feed) : nullptr;
  if (!url || !(url->starts_with("https://") || url->starts_with("http://")))
    return ChannelReply::failure("bad_feed", "Invalid appcast URL");
  ChannelScalar intervalValue;
  // map cannot be null here, since url was found in it. Without an entry intervalValue stays
  // monostate, which checkIntervalFrom turns into the default.
  if (const auto it = map->find("interval"); it != map->end()) intervalValue = it->second;
  const int interval = checkIntervalFrom(intervalValue);

  // The first address and interval stay in force.
  if (started_) return ChannelReply::ok(true);
  // available() also loads the library, so api_ is set once it returns true.
  if (!available()) return ChannelReply::ok(false);
  // A refused key stops here, before the library runs; started_ stays false and the check methods
  // keep answering not_started.
  if (api_->setEddsaPublicKey(settings_.publicKey) != 1) return ChannelReply::ok(false);
  api_->setAppcastUrl(*url);
  api_->setAppDetails(settings_.company, settings_.appName, settings_.version);
  api_->setAppBuildVersion(settings_.buildVersion);
  api_->setAutomaticCheckForUpdates(1);
  api_->setUpdateCheckInterval(interval);
  api_->setCanShutdownCallback(&canShutdownCallback);
  api_->setShutdownRequestCallback(&shutdownRequestCallback);
  // Comes after all the settings and callbacks, because WinSparkle expects its configuration
  // before it is started.
  api_->init();
  started_ = true;
  return ChannelReply::ok(true);
}

int UpdaterChannelHost::canShutdown() {
  std::optional<std::filesystem::path> base = deps_.folders ? deps_.folders->localAppData() : std::nullopt;
  if (base && !base->empty()) {
    const std::filesystem::path marker = relaunchMarkerPath(*base);
    // The error_code overload reports a failure without throwing, so no exception passes from here
    // into the library that made the callback.
    std::error_code error;
    std::filesystem::create_directories(marker.parent_path(), error);
    // Failures are ignored: the program may shut down all the same.
    std::ofstream(marker, std::ios::out | std::ios::trunc | std::ios::binary);
  }
  return 1;
}

void UpdaterChannelHost::requestShutdown() {
  // Read once, so the window tested is also the one posted to, even if release clears window_ on
  // another thread in between.
  const WindowRef window = window_.load();
  if (window && deps_.postClose) deps_.postClose(window);
}

}  // namespace tavro::host
