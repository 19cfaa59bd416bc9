/*
 * Answers the app's version check from a scripted verdict and can refuse the other requests with
 * 426. FakeService::handle asks for the refusal before it tries any route, and for the version
 * answer only after the scripted routes. Both read the UpdatesDemo slot under the state lock; the
 * module at the end can fill that slot from the environment.
 */
#include "demo/updates.h"

#include <cstdlib>
#include <string_view>

namespace tavro::fake {

namespace {
constexpr std::string_view kUpdVersionPath = "/api/app/version";
}  // namespace

// The build, the minimum version and the update package are the same for every verdict. An empty
// message leaves the key out.
Json demoVerdict(const std::string& status, const std::string& latest, const std::string& notes,
                 const std::string& message) {
  Json verdict = {{"status", status},
                  {"latest", {{"version", latest}, {"build", "20"}, {"notes", notes}}},
                  {"minimum", {{"version", "0.1.0"}}},
                  {"update", {{"method", "download"}, {"url", "https://tavro.example/download"}}}};
  if (!message.empty()) verdict["message"] = message;
  return verdict;
}

std::optional<Response> demoVersionAnswer(FakeService& svc, const Request& request) {
  if (request.path != kUpdVersionPath || request.method != "GET") return std::nullopt;
  std::lock_guard lock(svc.state().lock());
  const UpdatesDemo& updates = svc.state().slot<UpdatesDemo>();
  if (updates.verdict) {
    // Needs both the status and a set requiredBody for 426; an "update_required" verdict alone is
    // sent with 200.
    const int status = updates.verdict->value("status", "") == "update_required" && updates.requiredBody ? 426 : 200;
    return Response::json(*updates.verdict, status);
  }
  return Response::json({{"status", "up_to_date"}, {"current", request.param("version")}});
}

std::optional<Response> demoUpdateRequiredAnswer(FakeService& svc, const Request& request) {
  // Lets the version path through whatever the method, so a blocked app can still fetch its
  // verdict.
  if (request.path == kUpdVersionPath) return std::nullopt;
  std::lock_guard lock(svc.state().lock());
  const UpdatesDemo& updates = svc.state().slot<UpdatesDemo>();
  if (!updates.requiredBody) return std::nullopt;
  return Response::json(*updates.requiredBody, 426);
}

}  // namespace tavro::fake

// By hand: TAVRO_FAKE_UPDATE=available, required or blocked (426 on every
// request) scripts the verdict of the demo service.
TAVRO_FAKE_MODULE(updates) {
  using namespace tavro::fake;
  // Without the variable, or with an unknown word in it, the slot stays as it was.
  const char* mode = std::getenv("TAVRO_FAKE_UPDATE");
  if (!mode) return;
  const std::string_view wanted(mode);
  std::lock_guard lock(svc.state().lock());
  UpdatesDemo& updates = svc.state().slot<UpdatesDemo>();
  const std::string notes = "Faster replies.\nA new look for the settings.";
  if (wanted == "available") updates.verdict = demoVerdict("update_available", "1.5.0", notes);
  // "blocked" takes this step and the next: the verdict for the version check and the body for
  // everything else.
  if (wanted == "required" || wanted == "blocked")
    updates.verdict = demoVerdict("update_required", "1.5.0", notes, "Please update to keep chatting.");
  if (wanted == "blocked") updates.requiredBody = Json{{"code", "update_required"}};
}
