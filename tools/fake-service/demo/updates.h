#pragma once
// The version check of the fake service: a scripted verdict, and the mode in
// which every other request is refused with 426.

#include <optional>

#include "fake_service.h"

namespace tavro::fake {

/// The slot in `FakeService::state()`; touch it while holding `state().lock()`.
struct UpdatesDemo {
  /// The "/api/app/version" answer; none: "up_to_date" for the version asked.
  std::optional<Json> verdict;
  /// Set: every request but the version check answers 426 with this body.
  std::optional<Json> requiredBody;
};

/// A verdict: "ok", "update_available" or "update_required", with a latest
/// release `latest` (notes `notes`), an update package and a message.
Json demoVerdict(const std::string& status, const std::string& latest = "1.5.0", const std::string& notes = {},
                 const std::string& message = {});

/// The version check's answer, or none for any other request.
std::optional<Response> demoVersionAnswer(FakeService& svc, const Request& request);
/// 426 for any request but the version check while `requiredBody` is set.
std::optional<Response> demoUpdateRequiredAnswer(FakeService& svc, const Request& request);

}  // namespace tavro::fake
