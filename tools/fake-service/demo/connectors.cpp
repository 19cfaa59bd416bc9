// Connectors: the catalog, the browser authorization (start, consent page,
// code exchange), disconnecting, the remote tool servers and the decisions on
// connector actions. The consent page grants at once and sends the browser
// back to the return address with a one-time code; the return address keeps
// its own query (the client's state).
#include "demo/connectors.h"

#include <QUrl>
#include <QUrlQuery>
#include <mutex>
#include <random>

#include "demo_accounts.h"

namespace tavro::fake {

namespace {

// The generator is static with a fixed seed, so successive calls give different strings while each
// run of the program repeats the same sequence. It has no lock of its own: its caller, the consent
// route, holds the state lock.
std::string connHex64() {
  static std::mt19937_64 random(42);
  static const char* const digits = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 64; ++i) out += digits[random() % 16];
  return out;
}

// Returns a pointer into the array itself, so callers change the stored entry through it. It is
// good only until the array grows or loses an entry; null means that no entry has this id.
Json* connFind(Json& list, const std::string& id) {
  for (Json& entry : list)
    if (entry.value("id", "") == id) return &entry;
  return nullptr;
}

// Route captures stop at a slash, so an id that contains one has to come escaped: "a%2Fb" becomes
// "a/b" here and can then be compared with stored ids.
std::string connDecoded(const std::string& raw) {
  return QUrl::fromPercentEncoding(QByteArray::fromStdString(raw)).toStdString();
}

// A consent page of this service for one attempt, as https (the browser of
// the tests reaches it over http).
Json connStart(ConnectorsDemo& demo, const Request& request, const std::string& target) {
  // The return address is read from the same request body that the calling route handles, which is
  // why the whole request is passed in.
  const Json body = request.json();
  const std::string attempt = std::to_string(demo.nextAttempt++);
  // The attempt is recorded before the override below is looked at, so a start answered with the
  // scripted address still uses up a number and leaves its target behind.
  demo.attempts[attempt] = target;
  if (demo.authorizationUrl) return {{"authorization_url", *demo.authorizationUrl}};
  // Built on the Host header of the request, so the consent page is reached under the same name
  // and port the client used for this call.
  QUrl url(QStringLiteral("https://") + QString::fromStdString(request.header("Host")) +
           QStringLiteral("/connectors/consent"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("attempt"), QString::fromStdString(attempt));
  // The query takes its values as already percent-encoded. Encoding the return address first turns
  // its own "%" into "%25", so escapes such as "%26" in it survive the one decoding when the
  // consent page reads it.
  query.addQueryItem(QStringLiteral("return"),
                     QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(body.value("return", "")))));
  url.setQuery(query);
  return {{"authorization_url", url.toString(QUrl::FullyEncoded).toStdString()}};
}

// Meant to be called only once `refuseStatus` is known to be non-zero, as that number becomes the
// HTTP status of the answer.
Response connRefusal(const ConnectorsDemo& demo) {
  return Response::error(demo.refuseStatus, "connector_refused", "The service refused the change.");
}

}  // namespace

// The keys under "input" also limit what a decision can edit: the decision route below applies an
// edit only to a key that exists here.
Json connectorsDemoDraft() {
  return {{"connector", "gmail"},
          {"kind", "gmail_draft"},
          {"account", "demo@tavro.app"},
          {"status", "pending"},
          {"editable", Json::array({"to", "subject", "body"})},
          {"input",
           {{"to", "lea@example.com"},
            {"subject", "Friday's review"},
            {"body", "Hello Léa,\nSee you on Friday for the review."}}}};
}

}  // namespace tavro::fake

// A target string ties the steps together: "connector:gmail" or "mcp:mcp-1" is stored under an
// attempt number by a start, copied under a one-time code by the consent page, and taken apart by
// the exchange. Each handler takes the state lock before it touches the slot and keeps it until
// its answer is built.
TAVRO_FAKE_MODULE(connectors) {
  using namespace tavro::fake;
  // Takes no lock itself, as its callers already hold it. An empty result means that the request
  // may go on; the consent route is the one handler here that does without this check.
  auto guard = [&svc](const Request& request) -> std::optional<Response> {
    if (!demoAccountFor(svc, request)) return demoUnauthenticated();
    return std::nullopt;
  };

  svc.serviceRoute("GET", "/api/connectors", [&svc, guard](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    if (auto refused = guard(request)) return *refused;
    ConnectorsDemo& demo = svc.state().slot<ConnectorsDemo>();
    return Response::json({{"connectors", demo.connectors},
                           {"mcp", {{"available", demo.mcpAvailable}, {"limit", demo.mcpLimit}, {"servers", demo.servers}}}});
  });

  svc.serviceRoute("POST", "/api/connectors/complete", [&svc, guard](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    if (auto refused = guard(request)) return *refused;
    ConnectorsDemo& demo = svc.state().slot<ConnectorsDemo>();
    const Json body = request.json();
    const auto it = demo.codes.find(body.value("code", ""));
    // The verifier only has to be present. A failed exchange returns before the erase below, so
    // the code stays usable for another try.
    if (it == demo.codes.end() || body.value("code_verifier", "").empty())
      return Response::error(422, "invalid_code", "The code is not valid.");
    // Copied, not referenced: the erase on the next line destroys the string in the map.
    const std::string target = it->second;
    demo.codes.erase(it);
    // 10 is the length of "connector:" and 4 that of "mcp:", so "connector:gmail" gives "gmail"
    // and "mcp:mcp-1" gives "mcp-1". If the entry was deleted since the start, the lookup gives
    // null, nothing changes and the answer is still ok.
    if (target.rfind("connector:", 0) == 0) {
      if (Json* c = connFind(demo.connectors, target.substr(10))) {
        (*c)["status"] = "active";
        (*c)["account"] = "demo@tavro.app";
      }
    } else if (Json* s = connFind(demo.servers, target.substr(4))) {
      (*s)["status"] = "active";
      (*s)["tools"] = Json::array({{{"name", "search"}}, {{"name", "read"}}});
    }
    return Response::json({{"ok", true}});
  });

  svc.serviceRoute("GET", "/connectors/consent", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    ConnectorsDemo& demo = svc.state().slot<ConnectorsDemo>();
    const auto attempt = demo.attempts.find(request.param("attempt"));
    QUrl back(QString::fromStdString(request.param("return")));
    // An empty address is not a valid QUrl, so a missing "return" also ends here. The attempt is
    // not erased after use, so visiting the page again grants again.
    if (attempt == demo.attempts.end() || !back.isValid()) return Response::error(404, "not_found");
    // Starting from the query of the return address is what keeps the client's own parameters; an
    // empty query would drop them at `setQuery` below.
    QUrlQuery query(back);
    if (demo.consentState) {
      // Removed before adding, as `addQueryItem` appends and the client would otherwise get two
      // state parameters.
      query.removeAllQueryItems(QStringLiteral("state"));
      query.addQueryItem(QStringLiteral("state"), QString::fromStdString(*demo.consentState));
    }
    if (!demo.consentError.empty()) query.addQueryItem(QStringLiteral("error"), QString::fromStdString(demo.consentError));
    // Without an error there is always a code. With an error there is one only if `consentCode` is
    // set, and the return then carries both.
    if (demo.consentError.empty() || demo.consentCode) {
      // The argument of `value_or` is evaluated even when `consentCode` is set, so the generator
      // moves on at each grant.
      const std::string code = demo.consentCode.value_or(connHex64());
      demo.codes[code] = attempt->second;
      query.addQueryItem(QStringLiteral("code"), QString::fromStdString(code));
    }
    back.setQuery(query);
    Response r = Response::text("", "text/plain; charset=utf-8", 302);
    return r.header("Location", back.toString(QUrl::FullyEncoded).toStdString());
  });

  svc.serviceRoute("POST", "/api/connectors/mcp", [&svc, guard](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    if (auto refused = guard(request)) return *refused;
    ConnectorsDemo& demo = svc.state().slot<ConnectorsDemo>();
    if (demo.refuseStatus) return connRefusal(demo);
    // Servers still pending count too: with the default limit of 3, the fourth is refused whatever
    // the state of the first three.
    if (int(demo.servers.size()) >= demo.mcpLimit) return Response::error(422, "mcp_limit", "Too many servers.");
    const Json body = request.json();
    // Only the presence of the key counts, so an empty or null token also makes the server active
    // at once and skips the authorization.
    const bool token = body.contains("token");
    // The counter never goes back, so the id of a deleted server is not given out again and an old
    // attempt cannot hit a newer server.
    const std::string id = "mcp-" + std::to_string(demo.nextServer++);
    Json server = {{"id", id},
                   {"name", body.value("name", "")},
                   {"url", body.value("url", "")},
                   {"status", token ? "active" : "pending"},
                   {"auth", token ? "token" : "oauth"},
                   {"read_only_auto", body.value("read_only_auto", false)},
                   {"tools", token ? Json::array({{{"name", "search"}}}) : Json::array()}};
    demo.servers.push_back(server);
    Json answer = {{"server", server}};
    // A server without a token is already in the list as pending; the exchange of the code makes
    // it active and gives it its tools.
    if (!token) answer["authorization_url"] = connStart(demo, request, "mcp:" + id)["authorization_url"];
    return Response::json(answer, 201);
  });

  // Starts a new attempt whatever the server's status, and leaves that status alone until the
  // exchange. `refuseStatus` has no effect on this start.
  svc.serviceRoute("POST", "/api/connectors/mcp/([^/]+)/authorize", [&svc, guard](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    if (auto refused = guard(request)) return *refused;
    ConnectorsDemo& demo = svc.state().slot<ConnectorsDemo>();
    const std::string id = connDecoded(request.captures.at(0));
    if (!connFind(demo.servers, id)) return Response::error(404, "not_found");
    return Response::json(connStart(demo, request, "mcp:" + id));
  });

  // The stored entry comes back as it is. A scripted refusal is checked before the lookup, so it
  // wins over "not found".
  svc.serviceRoute("POST", "/api/connectors/mcp/([^/]+)/refresh", [&svc, guard](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    if (auto refused = guard(request)) return *refused;
    ConnectorsDemo& demo = svc.state().slot<ConnectorsDemo>();
    if (demo.refuseStatus) return connRefusal(demo);
    Json* server = connFind(demo.servers, connDecoded(request.captures.at(0)));
    if (!server) return Response::error(404, "not_found");
    return Response::json({{"server", *server}});
  });

  // Only "read_only_auto" can be changed; other fields of the body are ignored, and a body without
  // it sets it to false.
  svc.serviceRoute("PATCH", "/api/connectors/mcp/([^/]+)", [&svc, guard](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    if (auto refused = guard(request)) return *refused;
    ConnectorsDemo& demo = svc.state().slot<ConnectorsDemo>();
    if (demo.refuseStatus) return connRefusal(demo);
    Json* server = connFind(demo.servers, connDecoded(request.captures.at(0)));
    if (!server) return Response::error(404, "not_found");
    (*server)["read_only_auto"] = request.json().value("read_only_auto", false);
    return Response::json({{"server", *server}});
  });

  svc.serviceRoute("DELETE", "/api/connectors/mcp/([^/]+)", [&svc, guard](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    if (auto refused = guard(request)) return *refused;
    ConnectorsDemo& demo = svc.state().slot<ConnectorsDemo>();
    if (demo.refuseStatus) return connRefusal(demo);
    const std::string id = connDecoded(request.captures.at(0));
    for (auto it = demo.servers.begin(); it != demo.servers.end(); ++it)
      if (it->value("id", "") == id) {
        // The erase invalidates the loop's iterator, so the handler has to return without another
        // step of the loop.
        demo.servers.erase(it);
        return Response::noContent();
      }
    return Response::error(404, "not_found");
  });

  // The id is not looked up here: a start for an unknown connector gets an address too, and its
  // exchange then changes nothing.
  svc.serviceRoute("POST", "/api/connectors/([^/]+)/connect", [&svc, guard](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    if (auto refused = guard(request)) return *refused;
    ConnectorsDemo& demo = svc.state().slot<ConnectorsDemo>();
    const std::string id = connDecoded(request.captures.at(0));
    return Response::json(connStart(demo, request, "connector:" + id));
  });

  svc.serviceRoute("DELETE", "/api/connectors/([^/]+)", [&svc, guard](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    if (auto refused = guard(request)) return *refused;
    ConnectorsDemo& demo = svc.state().slot<ConnectorsDemo>();
    if (demo.refuseStatus) return connRefusal(demo);
    Json* connector = connFind(demo.connectors, connDecoded(request.captures.at(0)));
    if (!connector) return Response::error(404, "not_found");
    (*connector)["status"] = "disconnected";
    // The entry itself stays in the catalog, so the connector can be connected again. Erasing a
    // missing key does nothing, so disconnecting twice also succeeds.
    connector->erase("account");
    return Response::noContent();
  });

  // A decision on an action of a reply: the action comes back decided.
  svc.serviceRoute("POST", "/api/messages/([^/]+)/connector-actions/([^/]+)", [&svc, guard](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    if (auto refused = guard(request)) return *refused;
    ConnectorsDemo& demo = svc.state().slot<ConnectorsDemo>();
    // Capture 1 is the action; capture 0, the message, plays no part in the answer.
    const std::string id = connDecoded(request.captures.at(1));
    // Checked before `refuseStatus`, so an expired action answers 409 even while changes are being
    // refused.
    if (demo.expiredActions.count(id)) return Response::error(409, "connector_action_expired", "The proposal expired.");
    if (demo.refuseStatus) return connRefusal(demo);
    const Json body = request.json();
    // Anything but "confirm", a missing decision included, counts as a rejection.
    const bool confirm = body.value("decision", "") == "confirm";
    // The whole action comes back, as the client replaces its copy with it.
    Json action = connectorsDemoDraft();
    // The decided action is not stored, so a second decision on the same id starts from the
    // pending draft again.
    action["id"] = id;
    action["status"] = confirm ? "done" : "rejected";
    // Edits count only on a confirmation, and only as strings for keys the draft has: {"subject":
    // "Hi", "cc": "x"} changes the subject and drops "cc".
    const Json edits = body.value("edits", Json::object());
    if (confirm && edits.is_object())
      for (auto it = edits.begin(); it != edits.end(); ++it)
        if (action["input"].contains(it.key()) && it.value().is_string()) action["input"][it.key()] = it.value();
    if (confirm) action["result"] = {{"url", "https://mail.google.com/mail/#drafts"}};
    return Response::json({{"action", action}});
  });
}
