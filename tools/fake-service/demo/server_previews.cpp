// Server previews: a session per launch that installs, builds, then turns
// ready (a page served here) or failed after a number of status reads;
// heartbeats, switching to another reply, restarting and stopping.
#include "content_store.h"

namespace {

using namespace tavro::fake;

Json publicOf(const Json& session) {
  Json copy = session;
  copy.erase("_reads");
  return copy;
}

Response answer(const Json& session, int status = 200) { return Response::json({{"preview", publicOf(session)}}, status); }

Response stoppedError(const Json& session) {
  return Response::json({{"code", "preview_stopped"},
                         {"message", "This preview has ended"},
                         {"reason", session.value("stop_reason", "user")}},
                        409);
}

// Back to the first step: after a launch, a restart or a new version.
void restartSession(Json& session) {
  session["status"] = "starting";
  session["step"] = "installing";
  session["_reads"] = 0;
  session["log"] = Json::array({"$ npm install"});
  session.erase("url");
  session.erase("error");
}

// One status read of a starting session moves it on.
void advance(Json& session, const ContentStore& store, const Request& request) {
  if (session.value("status", "") != "starting") return;
  const int reads = session.value("_reads", 0) + 1;
  session["_reads"] = reads;
  if (reads < store.previewReadyAfter) {
    session["step"] = "building";
    session["log"].push_back("added 42 packages in 3s");
    return;
  }
  if (store.previewOutcome == "failed") {
    session["status"] = "failed";
    session["error"] = {{"code", "start_failed"}, {"message", "The program stopped"}};
    session["log"].push_back("Error: Cannot find module 'express'");
    return;
  }
  session["status"] = "ready";
  session["step"] = "ready";
  session["url"] = "http://" + request.header("Host") + "/preview-sites/" + session.value("id", "") + "/";
  session["ready_at"] = isoNow();
  session["log"].push_back("Server listening on port 3000");
}

}  // namespace

TAVRO_FAKE_MODULE(server_previews) {
  auto* service = &svc;
  auto store = [service]() -> ContentStore& { return service->state().slot<ContentStore>(); };
  auto withSession = [&svc](std::function<Response(AccountContent&, Json&, const Request&)> handler) {
    return forAccount(svc, [handler](AccountContent& a, const Request& request) {
      const auto found = a.serverPreviews.find(request.captures[0]);
      if (found == a.serverPreviews.end()) return Response::error(404, "not_found", "No such preview");
      return handler(a, found->second, request);
    });
  };

  svc.serviceRoute("POST", "/api/messages/([^/]+)/server-preview",
                   forAccount(svc, [](AccountContent& a, const Request& request) {
                     std::string conversationId;
                     a.message(request.captures[0], &conversationId);
                     // One preview per account: a new launch replaces the running one.
                     for (auto& [id, other] : a.serverPreviews) {
                       if (other.value("status", "") == "stopped") continue;
                       other["status"] = "stopped";
                       other["stop_reason"] = "replaced";
                       other.erase("url");
                     }
                     Json session = {{"id", a.newId("sp_")},
                                     {"stack", "node"},
                                     {"language", "javascript"},
                                     {"mode", "web"},
                                     {"engine", "server"},
                                     {"message_id", request.captures[0]},
                                     {"started_at", isoNow()},
                                     {"heartbeat_seconds", 30},
                                     {"usage", {{"seconds", 0}, {"free_seconds_left", 1800}, {"paid_with_credits", false}}}};
                     if (!conversationId.empty()) session["conversation_id"] = conversationId;
                     restartSession(session);
                     a.serverPreviews[session["id"]] = session;
                     return answer(session, 201);
                   }));
  svc.serviceRoute("GET", "/api/server-previews/([^/]+)",
                   withSession([store](AccountContent&, Json& session, const Request& request) {
                     advance(session, store(), request);
                     return answer(session);
                   }));
  svc.serviceRoute("POST", "/api/server-previews/([^/]+)/heartbeat",
                   withSession([](AccountContent&, Json& session, const Request&) {
                     if (session.value("status", "") == "stopped") return stoppedError(session);
                     return answer(session);
                   }));
  svc.serviceRoute("POST", "/api/server-previews/([^/]+)/sync",
                   withSession([](AccountContent&, Json& session, const Request& request) {
                     if (session.value("status", "") == "stopped") return stoppedError(session);
                     const std::string messageId = textOf(request.json(), "message_id");
                     if (messageId.empty()) return Response::error(422, "invalid", "message_id is required");
                     session["message_id"] = messageId;
                     restartSession(session);
                     return answer(session);
                   }));
  svc.serviceRoute("POST", "/api/server-previews/([^/]+)/restart",
                   withSession([](AccountContent&, Json& session, const Request&) {
                     if (session.value("status", "") == "stopped") return stoppedError(session);
                     restartSession(session);
                     return answer(session);
                   }));
  svc.serviceRoute("POST", "/api/server-previews/([^/]+)/stop",
                   withSession([](AccountContent&, Json& session, const Request&) {
                     session["status"] = "stopped";
                     if (!session.contains("stop_reason")) session["stop_reason"] = "user";
                     session.erase("url");
                     return answer(session);
                   }));
  // The running project's page.
  svc.serviceRoute("GET", "/preview-sites/([^/]+)/?", [](const Request& request) {
    return Response::text("<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Demo server</title>"
                          "</head><body style=\"font:16px system-ui;margin:32px\"><h1>Hello from the server</h1>"
                          "<p>Preview " + request.captures[0] + " is running.</p></body></html>",
                          "text/html; charset=utf-8");
  });
}
