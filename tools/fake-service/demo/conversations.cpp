// Conversations and messages: the list, search, opening, titles, stars,
// deletion, streamed replies to a sent, edited or retried message, and what
// the client posts back on a message (tool results, change statuses, ratings).
#include <algorithm>
#include <cctype>

#include "content_store.h"
#include "demo_accounts.h"
#include "demo_language.h"
#include "reply_script.h"

namespace {

using namespace tavro::fake;

// Folds byte by byte, so the result keeps its length and a position found in it also fits the
// original text, which the snippet in listAnswer relies on. The lambda takes unsigned char because
// tolower is undefined for negative values other than EOF.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

Response listAnswer(AccountContent& a, const Request& request) {
  // A copy, so that sorting, filtering and added snippets leave the stored list as it is.
  std::vector<Json> out = a.conversations;
  // Times are compared as text, which follows their order in time only while they share one
  // format. Equal times keep their stored order.
  std::stable_sort(out.begin(), out.end(),
                   [](const Json& x, const Json& y) { return x.value("updated_at", "") > y.value("updated_at", ""); });
  if (request.hasParam("project")) {
    const std::string project = request.param("project");
    std::erase_if(out, [&](const Json& c) { return !c["project_id"].is_string() || c["project_id"] != project; });
  }
  if (request.hasParam("q")) {
    // An empty query is found at position 0 of every title, so it keeps the whole list and adds no
    // snippet.
    const std::string query = lower(trimmed(request.param("q")));
    std::vector<Json> found;
    for (Json c : out) {
      if (lower(c.value("title", "")).find(query) != std::string::npos) {
        found.push_back(c);
        continue;
      }
      // Messages are searched only when the title did not match. The first hit gives the snippet
      // and ends the loop, so a conversation is listed once.
      for (const Json& m : a.messages[c.value("id", "")]) {
        const std::string content = m.value("content", "");
        const size_t at = lower(content).find(query);
        if (at == std::string::npos) continue;
        // Starts up to 30 bytes before the match: a hit at 50 gives bytes 20 to 139, a hit at 10
        // starts at 0. A shorter text ends earlier.
        c["snippet"] = content.substr(at > 30 ? at - 30 : 0, 120);
        found.push_back(c);
        break;
      }
    }
    out = std::move(found);
  }
  return Response::json({{"data", out}});
}

// The reply's language, pace, the account's zone and its usage after the
// reply: the every-event script's session meter counts on the account.
ReplyContext replyContext(FakeService& svc, const Request& request, const Json& user) {
  ReplyContext context;
  context.language = demoLanguageOf(request);
  context.delayMs = svc.state().slot<ContentStore>().replyDelayMs;
  context.zone = demoAccountZone(svc, request);
  // The script is chosen by the text of the user's message, so editing or retrying such a message
  // counts on the meter again, like sending it.
  const bool scripted = demoScriptOf(user.value("content", "")) == "every-event";
  DemoAccounts& accounts = demoAccounts(svc);
  if (const std::optional<std::string> id = demoAccountFor(svc, request)) {
    if (scripted) {
      // demoOwnUsage first gives the account its own record, so this moves the account's meter and
      // not the shared one. The write has to come before demoUsageOf below, which copies the
      // record into the context.
      Json& usage = demoOwnUsage(accounts, *id);
      usage["window"] = demoScriptedWindow(usage.value("window", Json()));
    }
    context.usage = demoUsageOf(accounts, *id);
  } else {
    // No issued session matches the token here. Only the copy in the context is advanced, so
    // nothing carries over to the next reply.
    context.usage = accounts.usage;
    if (scripted) context.usage["window"] = demoScriptedWindow(context.usage.value("window", Json()));
  }
  return context;
}

// Gives a copy of the first match, or JSON null when there is none; the opening route passes that
// null on to the client.
Json publicationOfConversation(AccountContent& a, const std::string& id) {
  for (const Json& p : a.publications)
    if (p.value("conversation_id", "") == id) return p;
  return nullptr;
}

}  // namespace

TAVRO_FAKE_MODULE(conversations) {
  svc.serviceRoute("GET", "/api/conversations", forAccount(svc, listAnswer));
  svc.serviceRoute("POST", "/api/conversations", forAccount(svc, [](AccountContent& a, const Request& request) {
                     const Json body = request.json();
                     Json project = nullptr;
                     // A project_id that is absent or not a text reads as empty and leaves the
                     // conversation without a project; only a named but unknown project is
                     // refused.
                     if (const std::string id = textOf(body, "project_id"); !id.empty()) {
                       if (!a.project(id)) return Response::error(404, "not_found", "No such project");
                       project = id;
                     }
                     // With the counter at 100 the id is 0c, then 21 zeros, then 100: 26
                     // characters.
                     Json c = {{"id", a.newConversationId()},    {"title", "Nouvelle conversation"},
                               {"updated_at", isoNow()}, {"starred", false},
                               {"project_id", project},  {"unread", false}};
                     // Goes in front to keep the list newest first. This moves the elements, so a
                     // pointer taken earlier from a.conversation no longer holds.
                     a.conversations.insert(a.conversations.begin(), c);
                     a.messages[c["id"]] = {};
                     return Response::json({{"conversation", c}}, 201);
                   }));
  svc.serviceRoute("DELETE", "/api/conversations", forAccount(svc, [](AccountContent& a, const Request&) {
                     a.conversations.clear();
                     a.messages.clear();
                     return Response::noContent();
                   }));
  svc.serviceRoute(
      "GET", "/api/conversations/([^/]+)", forAccount(svc, [](AccountContent& a, const Request& request) {
        const std::string id = request.captures[0];
        Json* c = a.conversation(id);
        if (!c) return Response::error(404, "not_found", "No such conversation");
        (*c)["unread"] = false;
        // The unread mark is cleared before this copy is made, so the answer already shows the
        // conversation as read.
        return Response::json(
            {{"conversation", *c}, {"messages", a.messages[id]}, {"publication", publicationOfConversation(a, id)}});
      }));
  svc.serviceRoute("PATCH", "/api/conversations/([^/]+)",
                   forAccount(svc, [](AccountContent& a, const Request& request) {
                     Json* c = a.conversation(request.captures[0]);
                     if (!c) return Response::error(404, "not_found", "No such conversation");
                     const Json body = request.json();
                     if (body.contains("title")) {
                       const std::string title = trimmed(textOf(body, "title"));
                       // Returning here also skips a "starred" in the same body, so a refused
                       // PATCH changes nothing.
                       if (title.empty()) return Response::error(422, "invalid", "A title cannot be empty");
                       (*c)["title"] = title;
                     }
                     if (body.contains("starred")) (*c)["starred"] = body["starred"] == true;
                     return Response::json({{"conversation", *c}});
                   }));
  svc.serviceRoute("DELETE", "/api/conversations/([^/]+)",
                   forAccount(svc, [](AccountContent& a, const Request& request) {
                     if (!eraseById(a.conversations, request.captures[0])) return Response::error(404, "not_found");
                     a.messages.erase(request.captures[0]);
                     return Response::noContent();
                   }));

  svc.serviceRoute("POST", "/api/conversations/([^/]+)/messages",
                   forAccount(svc, [&svc](AccountContent& a, const Request& request) {
                     const std::string id = request.captures[0];
                     if (!a.conversation(id)) return Response::error(404, "not_found", "No such conversation");
                     const Json body = request.json();
                     const std::string content = textOf(body, "content");
                     if (trimmed(content).empty()) return Response::error(422, "invalid", "The message is empty");
                     Json user = {{"id", a.newId("m_")},
                                  {"role", "user"},
                                  {"content", content},
                                  {"status", "complete"},
                                  {"created_at", isoNow()}};
                     if (body.contains("attachments")) user["attachments"] = body["attachments"];
                     // Stored before the reply starts, and with its outer blanks: the trimming
                     // above serves only the test for an empty message.
                     a.messages[id].push_back(user);
                     return replyStream(a, id, user, body, replyContext(svc, request, user));
                   }));
  svc.serviceRoute(
      "POST", "/api/messages/([^/]+)/(edit|retry)", forAccount(svc, [&svc](AccountContent& a, const Request& request) {
        std::string conversation;
        Json* m = a.message(request.captures[0], &conversation);
        if (!m) return Response::error(404, "not_found", "No such message");
        const bool edit = request.captures[1] == "edit";
        // Passes when an edit meets a user message or a retry meets a reply, as both sides are
        // then equal. The two crossed cases are refused.
        if (edit != ((*m)["role"] == "user"))
          return Response::error(422, "invalid",
                                 edit ? "Only your messages can be edited" : "Only replies can be retried");
        const Json body = request.json();
        std::vector<Json>& list = a.messages[conversation];
        auto at = std::find_if(list.begin(), list.end(), [&](const Json& e) { return e["id"] == request.captures[0]; });
        // An edit keeps the message and drops what followed it;
        // a retry drops the reply and asks again.
        Json user;
        if (edit) {
          (*at)["content"] = textOf(body, "content");
          user = *at;
          list.erase(at + 1, list.end());
        } else {
          // Everything after the reply goes too: with u1, a1, u2, a2, retrying a1 leaves u1 alone,
          // and u1 is answered again.
          list.erase(at, list.end());
          // Guards the back() below, which is undefined on an empty list.
          if (list.empty()) return Response::error(422, "invalid", "Nothing to answer");
          user = list.back();
        }
        return replyStream(a, conversation, user, body, replyContext(svc, request, user));
      }));

  svc.serviceRoute("POST", "/api/messages/([^/]+)/tool-results",
                   forAccount(svc, [](AccountContent& a, const Request& request) {
                     if (!a.message(request.captures[0])) return Response::error(404, "not_found");
                     // The call id is checked and the result acknowledged, but nothing is stored
                     // on the message.
                     if (textOf(request.json(), "id").empty()) return Response::error(422, "invalid", "No call id");
                     return Response::json({{"ok", true}});
                   }));
  svc.serviceRoute("POST", "/api/messages/([^/]+)/changes/([^/]+)",
                   forAccount(svc, [](AccountContent& a, const Request& request) {
                     // The first status posted creates the "change_statuses" object; a later one
                     // for the same change replaces the earlier.
                     Json* m = a.message(request.captures[0]);
                     if (!m) return Response::error(404, "not_found");
                     (*m)["change_statuses"][request.captures[1]] = textOf(request.json(), "status");
                     return Response::json({{"ok", true}});
                   }));
  svc.serviceRoute("POST", "/api/messages/([^/]+)/feedback",
                   forAccount(svc, [](AccountContent& a, const Request& request) {
                     Json* m = a.message(request.captures[0]);
                     if (!m) return Response::error(404, "not_found");
                     const Json body = request.json();
                     // An explicit null withdraws the rating, even when none was set. A body
                     // without "value" is not a withdrawal: it reads as an empty text below and
                     // gets the 422.
                     if (body.contains("value") && body["value"].is_null()) {
                       m->erase("feedback");
                       return Response::noContent();
                     }
                     const std::string value = textOf(body, "value");
                     if (value != "up" && value != "down") return Response::error(422, "invalid", "Unknown rating");
                     (*m)["feedback"] = value;
                     return Response::noContent();
                   }));
}
