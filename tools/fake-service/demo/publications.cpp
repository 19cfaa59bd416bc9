// Publishing: creations published under a site name, the check of a name,
// renaming and unpublishing, the hosting partner, and the published pages.
#include <cctype>
#include <regex>

#include "content_store.h"
#include "demo_language.h"

namespace {

using namespace tavro::fake;

// The words stand in a fixed order: Arabic, German, English, Spanish, French, Portuguese. A
// swapped pair would still compile and show up in the wrong language.
const DemoWords kHostingPartner{"استضافة تجريبية", "Demo-Hosting", "Demo Hosting", "Alojamiento de demostración",
                                "Hébergement de démo", "Hospedagem de demonstração"};

// Lowercase letters and digits, with dashes only inside. The optional group lets a single
// character match, and double dashes match too, so `refusalOf` checks the length and "--" itself.
const std::regex kSiteName("^[a-z0-9](?:[a-z0-9-]*[a-z0-9])?$");

// Why a name cannot be had, or "" when it can; `slug` names the site whose
// own name counts as free.
std::string refusalOf(ContentStore& store, const std::string& name, const std::string& slug) {
  // The checks run from form to reserved to taken, and the first that fails gives the reason. "ab"
  // is too short, "-shop" starts with a dash and "my--shop" has a double one: all are "invalid".
  // The length test comes first, so the regex never runs on a long string.
  if (name.size() < 3 || name.size() > 40 || !std::regex_match(name, kSiteName) || name.find("--") != std::string::npos)
    return "invalid";
  // Compares the whole name, so "api" is reserved but "api2" is not.
  for (const char* reserved : {"www", "api", "admin", "app", "mail"})
    if (name == reserved) return "reserved";
  // Site names are one namespace for every account.
  for (auto& [key, account] : store.accounts)
    for (const Json& p : account.publications)
      if (p.value("subdomain", "") == name && p.value("slug", "") != slug) return "taken";
  return {};
}

// A site name from a conversation title: ASCII letters and digits, dashes between.
std::string nameFromTitle(const std::string& title) {
  // Each run of other bytes becomes one dash, and none is put at the start. In "Café Noël" the two
  // bytes of "é" and the space give a single dash, and so do the two bytes of "ë": the result is
  // "caf-no-l".
  std::string out;
  for (unsigned char c : title) {
    // The test against 128 keeps the name ASCII even if the locale counts higher bytes as letters.
    if (std::isalnum(c) && c < 128)
      out += static_cast<char>(std::tolower(c));
    else if (!out.empty() && out.back() != '-')
      out += '-';
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  if (out.size() > 40) out.resize(40);
  // A title without ASCII letters or digits, such as an Arabic one, leaves nothing, and "Hi!"
  // leaves only "hi". Both are under the minimum of three and become "site".
  return out.size() < 3 ? "site" : out;
}

// Returns the base itself when it can be had, otherwise the first numbered variant that can: with
// "shop" and "shop-2" taken, the answer is "shop-3". `slug` is passed through, so a site's own
// name still counts as free.
std::string freeName(ContentStore& store, const std::string& base, const std::string& slug) {
  if (refusalOf(store, base, slug).empty()) return base;
  for (int n = 2;; ++n) {
    // Cutting the base to 36 leaves room for the dash and three digits within the limit of 40 that
    // `refusalOf` sets.
    const std::string candidate = base.substr(0, 36) + "-" + std::to_string(n);
    if (refusalOf(store, candidate, slug).empty()) return candidate;
  }
}

// Uses the Host header, so the address leads back to the host and port the client itself used. The
// path has to match the `/sites/` route at the end.
std::string addressOf(const Request& request, const std::string& name) {
  return "http://" + request.header("Host") + "/sites/" + name;
}

// A name that cannot be had: the reason, and a free name when it is taken.
Response refusal(ContentStore& store, const std::string& reason, const std::string& name, const std::string& slug) {
  Json body = {{"code", "name_unavailable"}, {"message", "This name cannot be used"}, {"reason", reason}};
  // "taken" is reported only once the name has passed the form checks, so a number can be added to
  // it. An invalid name would keep its bad characters with any suffix.
  if (reason == "taken") body["suggestion"] = freeName(store, name, slug);
  return Response::json(body, 409);
}

}  // namespace

TAVRO_FAKE_MODULE(publications) {
  // The handlers outlive this function, so they capture a copy of `store`, which holds only the
  // service pointer and fetches the content anew on each call.
  auto* service = &svc;
  auto store = [service]() -> ContentStore& { return service->state().slot<ContentStore>(); };

  svc.serviceRoute("GET", "/api/site", [](const Request& request) {
    return Response::json(
        {{"brand", "Tavro"},
         {"hosting_partner",
          {{"name", kHostingPartner.in(demoLanguageOf(request))}, {"url", "http://" + request.header("Host") + "/sites/"}}}});
  });
  svc.serviceRoute("GET", "/api/publications/name-check",
                   forAccount(svc, [store](AccountContent&, const Request& request) {
                     // The optional `slug` is that of the site being renamed. With it, the site's
                     // present name is reported as available instead of taken by itself.
                     const std::string name = request.param("name");
                     const std::string reason = refusalOf(store(), name, request.param("slug"));
                     Json answer = {{"name", name}, {"available", reason.empty()}};
                     if (!reason.empty()) answer["reason"] = reason;
                     if (reason == "taken") answer["suggestion"] = freeName(store(), name, request.param("slug"));
                     return Response::json(answer);
                   }));
  svc.serviceRoute(
      "POST", "/api/messages/([^/]+)/publish", forAccount(svc, [store](AccountContent& a, const Request& request) {
        std::string conversationId;
        // Also fills `conversationId` with the conversation that holds the message; the search for
        // an existing site and the default name both need it.
        const Json* message = a.message(request.captures[0], &conversationId);
        if (!message || (*message)["role"] != "assistant") return Response::error(404, "not_found", "No such reply");
        if (message->value("content", "").find("```") == std::string::npos)
          return Response::error(422, "no_creation", "This reply has nothing to publish");
        // A conversation has one site: another reply of it replaces what is online.
        Json* existing = a.publicationOfMessage(request.captures[0]);
        // The site of this very message wins. Only when there is none does the first site of the
        // same conversation count, and `!existing` stops later ones from replacing it.
        for (Json& p : a.publications)
          if (!existing && p.value("conversation_id", "") == conversationId) existing = &p;
        // Settled before the name is checked, because `refusalOf` needs the slug to let a site
        // keep its own name.
        const std::string slug = existing ? existing->value("slug", "") : a.newId("pub_");
        std::string name = trimmed(textOf(request.json(), "name"));
        if (!name.empty()) {
          if (const std::string reason = refusalOf(store(), name, slug); !reason.empty())
            return refusal(store(), reason, name, slug);
        } else if (existing) {
          // No check is needed here, as the name already belongs to this site.
          name = existing->value("subdomain", "");
        } else {
          // Only a first publication without a given name gets here. An empty title or a missing
          // conversation gives "site", or "site-2" when that is taken.
          const Json* conversation = a.conversation(conversationId);
          name = freeName(store(), nameFromTitle(conversation ? conversation->value("title", "") : ""), slug);
        }
        // Publishing again puts the newest version online under the same slug.
        Json publication = {{"slug", slug},
                            {"url", addressOf(request, name)},
                            {"subdomain", name},
                            {"message_id", request.captures[0]},
                            {"version", existing ? existing->value("version", 1) + 1 : 1},
                            {"conversation_id", conversationId},
                            {"published_at", isoNow()}};
        // The whole record is replaced, so the `updated_at` of an earlier rename disappears, while
        // the version goes up by one, from 3 to 4 for instance. The pointer is still good because
        // nothing was added to the list since it was taken.
        if (existing)
          *existing = publication;
        else
          a.publications.push_back(publication);
        return Response::json({{"publication", publication}}, existing ? 200 : 201);
      }));
  svc.serviceRoute("PATCH", "/api/publications/([^/]+)",
                   forAccount(svc, [store](AccountContent& a, const Request& request) {
                     Json* publication = nullptr;
                     // Searches the caller's own publications only, so another account's slug gets
                     // the same 404 as an unknown one.
                     for (Json& p : a.publications)
                       if (p.value("slug", "") == request.captures[0]) publication = &p;
                     if (!publication) return Response::error(404, "not_found", "No such site");
                     const std::string name = trimmed(textOf(request.json(), "name"));
                     // Passing the site's own slug makes a rename to its present name succeed. An
                     // empty name fails the length check and is refused as "invalid".
                     if (const std::string reason = refusalOf(store(), name, request.captures[0]); !reason.empty())
                       return refusal(store(), reason, name, request.captures[0]);
                     (*publication)["subdomain"] = name;
                     (*publication)["url"] = addressOf(request, name);
                     (*publication)["updated_at"] = isoNow();
                     return Response::json({{"publication", *publication}});
                   }));
  svc.serviceRoute(
      "DELETE", "/api/publications/([^/]+)", forAccount(svc, [](AccountContent& a, const Request& request) {
        const auto before = a.publications.size();
        // `refusalOf` reads the stored publications, so the name is free for any account as soon
        // as the record is gone.
        std::erase_if(a.publications, [&](const Json& p) { return p.value("slug", "") == request.captures[0]; });
        return before == a.publications.size() ? Response::error(404, "not_found", "No such site")
                                               : Response::noContent();
      }));
  // The published pages themselves: the reply's first code block, as a page.
  svc.serviceRoute("GET", "/sites/([^/]+)/?", [service, store](const Request& request) {
    // This route does not go through `forAccount` and walks the content of every account, so it
    // takes the state's lock itself and holds it until the answer is built.
    std::lock_guard lock(service->state().lock());
    for (auto& [key, account] : store().accounts)
      for (const Json& p : account.publications) {
        // Pages are found by their current name, not by slug, so after a rename the old address
        // gives a 404.
        if (p.value("subdomain", "") != request.captures[0]) continue;
        // The page is read from the message on each visit; the publication holds no copy. If the
        // message is gone, the content is empty and the visit ends in a 404.
        const Json* message = account.message(p.value("message_id", ""));
        const std::string content = message ? message->value("content", "") : "";
        // Finds the opening fence, the end of its line, then the closing fence; a step that fails
        // passes `npos` on to the next. For a "```html" line at the start, `start` is 7, the line
        // break after the language, so the page begins at 8 and runs up to the closing fence.
        const size_t open = content.find("```");
        const size_t start = open == std::string::npos ? std::string::npos : content.find('\n', open);
        const size_t end = start == std::string::npos ? std::string::npos : content.find("```", start);
        // Leaves only this account's loop. Names are unique across accounts, so the remaining ones
        // hold no match and the answer is the 404 below.
        if (end == std::string::npos) break;
        return Response::text(content.substr(start + 1, end - start - 1), "text/html; charset=utf-8");
      }
    return Response::error(404, "not_found", "No such site");
  });
}
