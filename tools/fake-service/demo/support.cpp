// Conversations with support: the list, one thread, a new one and a reply
// (the team answers every reply of the person at once).
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "content_store.h"
#include "demo_accounts.h"
#include "fake_service.h"

namespace {

using namespace tavro::fake;

// Tickets are kept per account id, newest first. Both counters are shared by all the accounts, so
// a ticket number or message id comes up once in the whole store. Each route below holds the state
// lock while it uses this slot.
struct SupportDemoState {
  std::map<std::string, std::vector<Json>> byAccount;
  int nextNumber = 1041;
  int nextMessage = 1;
};

// Takes the next message id on each call, so the order of the calls is the order of the ids in a
// thread.
Json supportMessage(SupportDemoState& s, const std::string& author, const std::string& body) {
  return {{"id", s.nextMessage++}, {"author", author}, {"body", body}, {"created_at", isoNow()},
          {"attachments", Json::array()}};
}

// The pointer leads into the vector and holds only until that vector changes; null means the
// account has no such number.
Json* supportFind(std::vector<Json>& tickets, int number) {
  for (Json& t : tickets)
    if (t.value("number", 0) == number) return &t;
  return nullptr;
}

// Erases the messages from a copy, so the list stays short while the stored thread keeps them.
Json supportSummary(const Json& ticket) {
  Json out = ticket;
  out.erase("messages");
  return out;
}

// Returns the first problem found, subject before body, or nothing when the input may be stored.
// Replies pass false, as a thread keeps the subject it was opened with.
std::optional<Response> supportBodyError(const Json& body, bool withSubject) {
  if (withSubject) {
    const std::string subject = body.value("subject", "");
    if (subject.empty()) return demoFieldError("subject", "The subject is required.");
    // The size counts bytes, not letters: 300 two-byte characters are exactly 600 and still pass.
    if (subject.size() > 600) return demoFieldError("subject", "The subject is too long.");
  }
  const std::string text = body.value("body", "");
  if (text.empty()) return demoFieldError("body", "The message is required.");
  return std::nullopt;
}

}  // namespace

TAVRO_FAKE_MODULE(support) {
  svc.serviceRoute("GET", "/api/support/tickets", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    const std::optional<std::string> id = demoAccountFor(svc, request);
    if (!id) return demoUnauthenticated();
    Json list = Json::array();
    // The index operator creates an empty list for an account seen for the first time, so the
    // answer is an empty array and not an error.
    for (const Json& t : svc.state().slot<SupportDemoState>().byAccount[*id]) list.push_back(supportSummary(t));
    return Response::json({{"data", list}});
  });
  svc.serviceRoute("GET", "/api/support/tickets/([0-9]+)", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    const std::optional<std::string> id = demoAccountFor(svc, request);
    if (!id) return demoUnauthenticated();
    // Only the caller's own tickets are searched, so the number of another account's thread gives
    // the same 404 as an unknown one.
    Json* ticket = supportFind(svc.state().slot<SupportDemoState>().byAccount[*id], std::stoi(request.captures.at(0)));
    if (!ticket) return Response::error(404, "not_found", "No such conversation.");
    (*ticket)["unread"] = false;
    // The flag is cleared in the stored ticket before this copy is made, so this answer and the
    // next list both show it as read.
    return Response::json({{"ticket", *ticket}});
  });
  svc.serviceRoute("POST", "/api/support/tickets", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    const std::optional<std::string> id = demoAccountFor(svc, request);
    if (!id) return demoUnauthenticated();
    const Json body = request.json();
    if (auto refused = supportBodyError(body, true)) return *refused;
    SupportDemoState& s = svc.state().slot<SupportDemoState>();
    // The first ticket gets 1041, the next 1042. It starts with the person's message alone; the
    // support answer is added only by the reply route.
    Json ticket = {{"number", s.nextNumber++},
                   {"subject", body.value("subject", "")},
                   {"status", "open"},
                   {"unread", false},
                   {"last_activity_at", isoNow()},
                   {"messages", Json::array({supportMessage(s, "user", body.value("body", ""))})}};
    auto& tickets = s.byAccount[*id];
    // Inserting at the front keeps the list newest first. A later reply changes the activity time
    // but not the position.
    tickets.insert(tickets.begin(), ticket);
    return Response::json({{"ticket", ticket}}, 201);
  });
  svc.serviceRoute("POST", "/api/support/tickets/([0-9]+)/messages", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    const std::optional<std::string> id = demoAccountFor(svc, request);
    if (!id) return demoUnauthenticated();
    const Json body = request.json();
    if (auto refused = supportBodyError(body, false)) return *refused;
    SupportDemoState& s = svc.state().slot<SupportDemoState>();
    Json* ticket = supportFind(s.byAccount[*id], std::stoi(request.captures.at(0)));
    if (!ticket) return Response::error(404, "not_found", "No such conversation.");
    (*ticket)["messages"].push_back(supportMessage(s, "user", body.value("body", "")));
    (*ticket)["messages"].push_back(
        supportMessage(s, "support", "Thanks for your message. We are looking into it and will write back soon."));
    (*ticket)["status"] = "waiting";
    (*ticket)["last_activity_at"] = isoNow();
    // Returns the whole thread, so the client gets its own message and the support answer in one
    // response.
    return Response::json({{"ticket", *ticket}});
  });
}
