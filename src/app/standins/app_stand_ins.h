#pragma once
// STAND-IN for the update controller, under the name and with the interface
// that start-up uses, until the updates land. The window, links and platform
// description that start-up also reads are the desktop's own.

#include <QObject>
#include <QString>
#include <memory>

#include "api/client_identity.h"
#include "desktop/app_platform.h"
#include "desktop/deep_links.h"
#include "desktop/desktop_window.h"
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

}  // namespace tavro
