// Messaging channels: the overview, a pairing link that turns the channel
// linked after a few reads of the overview, and unlinking.
#include <map>
#include <mutex>
#include <string>

#include "content_store.h"
#include "demo_accounts.h"
#include "fake_service.h"

namespace {

using namespace tavro::fake;

// One channel of one account. A value of -1 in readsUntilLinked means that no link is pending, and
// a default-constructed object is the unlinked state.
struct MessagingChannelDemo {
  bool linked = false;
  std::string lastMessageAt;  // the link's moment stands for the last message
  int readsUntilLinked = -1;  // counting down while a link is pending
};

// Lives in a slot of the service state; the handlers below take the state lock before they touch
// it.
struct MessagingDemoState {
  // Per account, per channel key.
  std::map<std::string, std::map<std::string, MessagingChannelDemo>> byAccount;
  /// Reads of the overview before a handed-out link turns linked.
  int readsToLink = 2;
};

// Reading has a side effect: each call moves a pending link one step closer to linked, so the
// function needs the channels by non-const reference.
Json messagingOverview(std::map<std::string, MessagingChannelDemo>& channels) {
  Json list = Json::array();
  for (const char* key : {"telegram", "messenger"}) {
    // Indexing creates a missing channel as unlinked, so both channels are listed even for an
    // account that never asked for a link.
    MessagingChannelDemo& c = channels[key];
    // With the default of 2, the first read after the link request counts down to 1 and still
    // shows the channel unlinked; the second reaches 0 and already reports it linked. The test for
    // > 0 comes first so that the idle value -1 is not decremented.
    if (c.readsUntilLinked > 0 && --c.readsUntilLinked == 0) {
      c.linked = true;
      c.lastMessageAt = isoNow();
      c.readsUntilLinked = -1;
    }
    Json entry = {{"channel", key}, {"linked", c.linked}};
    if (c.linked)
      entry["account"] = {{"label", std::string("@demo_") + key},
                          {"last_message_at", c.lastMessageAt},
                          {"conversation_id", "c1"}};
    list.push_back(entry);
  }
  return {{"channels", list}, {"link_minutes", 10}};
}

}  // namespace

TAVRO_FAKE_MODULE(messaging) {
  svc.serviceRoute("GET", "/api/messaging", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    const std::optional<std::string> id = demoAccountFor(svc, request);
    if (!id) return demoUnauthenticated();
    return Response::json(messagingOverview(svc.state().slot<MessagingDemoState>().byAccount[*id]));
  });
  svc.serviceRoute("POST", "/api/messaging/([^/]+)/link", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    const std::optional<std::string> id = demoAccountFor(svc, request);
    if (!id) return demoUnauthenticated();
    const std::string channel = request.captures.at(0);
    // The name is checked before the map is indexed, so an unknown channel leaves no entry behind.
    if (channel != "telegram" && channel != "messenger") return Response::error(404, "not_found", "No such channel.");
    MessagingDemoState& state = svc.state().slot<MessagingDemoState>();
    // Asking for another link restarts the countdown from readsToLink.
    state.byAccount[*id][channel].readsUntilLinked = state.readsToLink;
    const std::string host = channel == "telegram" ? "https://t.me/TavroBot?start=" : "https://m.me/TavroApp?ref=";
    return Response::json({{"url", host + "pair-" + *id}, {"expires_at", "2099-01-01T00:00:00Z"}});
  });
  svc.serviceRoute("DELETE", "/api/messaging/([^/]+)", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    const std::optional<std::string> id = demoAccountFor(svc, request);
    if (!id) return demoUnauthenticated();
    // Indexing an unknown channel yields a fresh, unlinked entry, so it falls into the same 404 as
    // a known channel that is not linked.
    MessagingChannelDemo& c = svc.state().slot<MessagingDemoState>().byAccount[*id][request.captures.at(0)];
    if (!c.linked) return Response::error(404, "not_found", "Not linked.");
    // Resetting the whole object clears the message time and a countdown started by a newer link
    // request as well.
    c = MessagingChannelDemo{};
    return Response::noContent();
  });
}
