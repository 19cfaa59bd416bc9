#pragma once
// STAND-INS for neighbours that later work replaces, each under the name and
// with the interface that start-up uses: the update
// controller, the window, links and the platform description.

#include <QObject>
#include <QString>
#include <memory>

#include "api/client_identity.h"
#include "device/platform_kind.h"
#include "models/json.h"
#include "speech/read_aloud.h"

namespace tavro {

class ApiClient;
class Preferences;

/// Follows the client's update signals; the only one that lifts the
/// update-required state.
class UpdateController : public QObject {
  Q_OBJECT
 public:
  static std::unique_ptr<UpdateController> forApi(ApiClient& api, ClientIdentity identity, Preferences& preferences);
  ~UpdateController() override;
  /// Once: the version check after the first frame and on return to the
  /// foreground (none yet).
  void start() {}

 private:
  explicit UpdateController(ApiClient& api);
  void onUpdateRequired(const Json& body);
  void onWebBuild(const QString& build) { (void)build; }  // no effect on the desktop

  ApiClient& api_;
};

/// The main window's bounds; the host window keeps its own settings for now.
struct DesktopWindow {
  /// Once per process; never fails.
  static QCoro::Task<> init(Preferences& preferences);
  /// Restores the main window when minimised, shows it and gives it focus.
  static void bringToFront();
};

/// The program's links.
struct DeepLinks {
  /// Subscribes once to the system's link stream (none on this desktop yet).
  static void start();
};

/// The description of the platform the program runs on.
struct AppPlatform {
  PlatformKind kind = PlatformKind::desktop;
  bool appStore = false;
  bool playStore = false;
  static AppPlatform current() { return {}; }
};

}  // namespace tavro
