// Automations: listed with the account's allowance, created, changed,
// paused, resumed, deleted, and run (a run stays "running" for a few list
// reads, then leaves a last run). The next run is worked out from the
// schedule in the account's time zone at each answer.
#include <QDateTime>

#include "automation_schedule.h"
#include "content_store.h"
#include "demo_accounts.h"
#include "demo_language.h"

namespace {

using namespace tavro::fake;

const DemoWords kRunExcerpt{"تمّ: إليكم الملخّص.", "Erledigt: Hier ist die Zusammenfassung.",
                            "Done: here is the summary.", "Hecho: aquí tiene el resumen.",
                            "Terminé : voici le résumé.", "Concluído: aqui está o resumo."};

// The zone the account's schedules run in.
std::string zoneOf(FakeService& svc, const Request& request) {
  const std::string zone = demoAccountZone(svc, request);
  return zone.empty() ? kDemoDefaultZone : zone;
}

Json publicAutomation(const Json& automation, const std::string& zone) {
  Json copy = demoAutomationView(automation, zone, QDateTime::currentDateTimeUtc());
  // The run's countdown, kept for advanceRun and not for clients.
  copy.erase("_reads");
  return copy;
}

Response oneAutomation(const Json& automation, const std::string& zone, int status = 200) {
  return Response::json({{"automation", publicAutomation(automation, zone)}}, status);
}

Response refusedField(const std::string& key, const std::string& message) {
  return Response::json({{"message", message}, {"code", "invalid"}, {"errors", {{key, {message}}}}}, 422);
}

// A read of the list moves a running automation towards its end; the run's
// result is written in the language of the read that ends it.
void advanceRun(Json& automation, const std::string& language) {
  if (!automation.value("running", false)) return;
  // With _reads at 3, the first two reads leave 2 and 1 and the automation still running; the
  // third reaches 0 and ends the run. A count of 0, or none, ends it at the first read.
  const int left = automation.value("_reads", 0) - 1;
  automation["_reads"] = left;
  if (left > 0) return;
  automation["running"] = false;
  automation.erase("_reads");
  // With the flag left in place, demoAutomationView would overwrite this run's time with the
  // schedule's previous one.
  automation.erase("_sample_last_run");
  automation["last_run"] = {{"at", isoNow()}, {"status", "ok"}, {"excerpt", kRunExcerpt.in(language)}};
}

// Only the frequency is checked. The rest is left to the schedule code, where an unreadable hour
// becomes 8 and a weekly schedule without days simply has no next run.
bool validSchedule(const Json& schedule) {
  if (!schedule.is_object()) return false;
  const std::string frequency = textOf(schedule, "frequency");
  return frequency == "once" || frequency == "daily" || frequency == "weekly" || frequency == "monthly";
}

}  // namespace

TAVRO_FAKE_MODULE(automations) {
  auto* service = &svc;
  // Read at each run instead of once at registration, so a change of automationRunReads applies to
  // the next run started.
  auto runReads = [service]() { return service->state().slot<ContentStore>().automationRunReads; };
  // The automation of the path and the zone of the account.
  using AutomationHandler = std::function<Response(AccountContent&, Json&, const std::string&, const Request&)>;
  // Wraps a handler that needs one existing automation: an unknown id is answered with 404 before
  // the handler is called. The handler gets a reference into the account's list, so its edits are
  // stored without a further step, and it must not add or remove automations while using it.
  auto withAutomation = [&svc](AutomationHandler handler) {
    // The handler is captured by copy because the returned function outlives this call.
    return forAccount(svc, [&svc, handler](AccountContent& a, const Request& request) {
      Json* automation = findById(a.automations, request.captures[0]);
      if (!automation) return Response::error(404, "not_found", "No such automation");
      return handler(a, *automation, zoneOf(svc, request), request);
    });
  };

  svc.serviceRoute("GET", "/api/automations", forAccount(svc, [&svc](AccountContent& a, const Request& request) {
                     const std::string zone = zoneOf(svc, request);
                     Json data = Json::array();
                     for (Json& automation : a.automations) {
                       // Advanced before it is copied, so the read that ends a run already shows
                       // its last_run. The loop works on a reference, as a copy would lose the
                       // countdown.
                       advanceRun(automation, demoLanguageOf(request));
                       data.push_back(publicAutomation(automation, zone));
                     }
                     return Response::json({{"data", data},
                                            {"meta",
                                             {{"enabled", true},
                                              {"limit", kDemoAutomationLimit},
                                              {"used", a.automations.size()},
                                              {"timezone", zone}}}});
                   }));
  svc.serviceRoute("POST", "/api/automations", forAccount(svc, [&svc](AccountContent& a, const Request& request) {
                     const Json body = request.json();
                     if (trimmed(textOf(body, "prompt")).empty())
                       return refusedField("prompt", "The prompt is required");
                     // The object test comes first because value() throws on any other kind of
                     // JSON.
                     if (!body.is_object() || !validSchedule(body.value("schedule", Json())))
                       return refusedField("schedule", "The schedule is invalid");
                     // Checked after the body, so a bad request gets 422 even when the list is
                     // full.
                     if (a.automations.size() >= size_t(kDemoAutomationLimit))
                       return Response::error(403, "automation_limit_reached", "Automation limit reached");
                     std::string title = trimmed(textOf(body, "title"));
                     if (title.empty()) title = trimmed(textOf(body, "prompt")).substr(0, 40);
                     // The prompt is stored as sent; trimming serves only the check above and the
                     // title. The schedule is known to be there, as validSchedule refuses a
                     // missing one.
                     Json automation = {{"id", a.newId("auto_")},
                                        {"title", title},
                                        {"prompt", textOf(body, "prompt")},
                                        {"kind", textOf(body, "kind", "task")},
                                        {"schedule", body["schedule"]},
                                        {"status", "active"},
                                        {"notify_email", body.value("notify_email", true)},
                                        {"conversation_id", "c_1"},
                                        {"running", false}};
                     // Newest first; the list route keeps this order.
                     a.automations.insert(a.automations.begin(), automation);
                     return oneAutomation(automation, zoneOf(svc, request), 201);
                   }));
  svc.serviceRoute("PATCH", "/api/automations/([^/]+)",
                   withAutomation([](AccountContent&, Json& automation, const std::string& zone,
                                     const Request& request) {
                     const Json body = request.json();
                     if (!body.is_object()) return refusedField("prompt", "The body is invalid");
                     // A change may name only some fields, so a missing one is not an error. Both
                     // checks come before the loop below, so a refused request changes nothing.
                     if (body.contains("prompt") && trimmed(textOf(body, "prompt")).empty())
                       return refusedField("prompt", "The prompt is required");
                     if (body.contains("schedule") && !validSchedule(body["schedule"]))
                       return refusedField("schedule", "The schedule is invalid");
                     // Other keys are passed over without an error: status changes through pause
                     // and resume, and id, running and last_run can't be set from here.
                     for (const auto& [key, value] : body.items()) {
                       // Null drops the title the user gave, and one is taken from the stored
                       // prompt again.
                       if (key == "title" && value.is_null()) {
                         automation["title"] = trimmed(textOf(automation, "prompt")).substr(0, 40);
                       } else if (key == "title" || key == "prompt" || key == "kind" || key == "schedule" ||
                                  key == "notify_email") {
                         automation[key] = value;
                       }
                     }
                     return oneAutomation(automation, zone);
                   }));
  svc.serviceRoute("DELETE", "/api/automations/([^/]+)", forAccount(svc, [](AccountContent& a, const Request& request) {
                     if (!eraseById(a.automations, request.captures[0]))
                       return Response::error(404, "not_found", "No such automation");
                     return Response::noContent();
                   }));
  svc.serviceRoute("POST", "/api/automations/([^/]+)/run",
                   withAutomation([runReads](AccountContent&, Json& automation, const std::string& zone,
                                             const Request&) {
                     // The status is not looked at, so a paused automation can be run as well, and
                     // a second call during a run restarts the countdown. The answer is 202
                     // because the run ends later, through reads of the list.
                     automation["running"] = true;
                     automation["_reads"] = runReads();
                     return oneAutomation(automation, zone, 202);
                   }));
  svc.serviceRoute("POST", "/api/automations/([^/]+)/pause",
                   withAutomation([](AccountContent&, Json& automation, const std::string& zone, const Request&) {
                     // The view leaves out next_run_at from now on. A run in progress still goes
                     // to its end, as advanceRun looks only at running.
                     automation["status"] = "paused";
                     return oneAutomation(automation, zone);
                   }));
  svc.serviceRoute("POST", "/api/automations/([^/]+)/resume",
                   withAutomation([](AccountContent&, Json& automation, const std::string& zone, const Request&) {
                     // The next run is counted from the present, so runs missed during the pause
                     // are not made up.
                     automation["status"] = "active";
                     return oneAutomation(automation, zone);
                   }));
}
