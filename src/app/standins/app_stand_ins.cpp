/*
 * Routes the API client's update signals through a controller that marks the required-update
 * state. The controller keeps a reference to the client, which must outlive it.
 */
#include "standins/app_stand_ins.h"

#include "api/api_client.h"

namespace tavro {

std::unique_ptr<UpdateController> UpdateController::forApi(ApiClient& api, ClientIdentity identity,
                                                           Preferences& preferences) {
  (void)preferences;  // the dismissed versions, once the checks land
  // The constructor is private, so std::make_unique couldn't call it.
  std::unique_ptr<UpdateController> controller(new UpdateController(api));
  AppUpdateSignals& updates = api.updateSignals();
  updates.setIdentity(std::move(identity));
  connect(&updates, &AppUpdateSignals::updateRequired, controller.get(), &UpdateController::onUpdateRequired);
  connect(&updates, &AppUpdateSignals::webBuild, controller.get(), &UpdateController::onWebBuild);
  return controller;
}

UpdateController::UpdateController(ApiClient& api) : api_(api) {}

// The connections end with this object.
UpdateController::~UpdateController() = default;

void UpdateController::onUpdateRequired(const Json& body) {
  Json required = body.is_object() ? body : Json::object();
  // Overwrites any code in the body; a body that is no object becomes one holding just this field.
  required["code"] = "update_required";
  api_.updateSignals().setRequired(std::move(required));
}

}  // namespace tavro
