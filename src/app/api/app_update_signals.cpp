/*
 * Decides whether an answer body demands an update, and wraps a network manager, taking its
 * ownership, in a client tied to this object.
 */
#include "api/app_update_signals.h"

#include "api/signaling_client.h"

namespace tavro {

bool AppUpdateSignals::isUpdateRequired(const Json& body) {
  const Json& code = field(body, "code");
  // The type is tested first because `get_ref` throws on a non-string.
  return (code.is_string() && code.get_ref<const std::string&>() == "update_required") ||
         field(body, "update").is_object();
}

std::unique_ptr<SignalingClient> AppUpdateSignals::wrap(std::unique_ptr<QNetworkAccessManager> inner) {
  return std::make_unique<SignalingClient>(std::move(inner), this);
}

}  // namespace tavro

#include "moc_app_update_signals.cpp"
