// Memories: what the assistant remembers about the person.
#include "content_store.h"

namespace {

using namespace tavro::fake;

// The content of a body, refused when blank.
bool contentOf(const Request& request, std::string& out) {
  // A content of spaces only is trimmed to an empty string, so it is refused in the same way as an
  // empty one.
  out = trimmed(textOf(request.json(), "content"));
  return !out.empty();
}

}  // namespace

// The handlers share the memories list of the AccountContent that forAccount passes in. Creation
// appends to it, the two routes with an id search it by the captured path segment, and the list
// route returns it as it stands.
TAVRO_FAKE_MODULE(memories) {
  svc.serviceRoute("GET", "/api/memories", forAccount(svc, [](AccountContent& a, const Request&) {
                     return Response::json({{"memories", a.memories}});
                   }));
  svc.serviceRoute("POST", "/api/memories", forAccount(svc, [](AccountContent& a, const Request& request) {
                     std::string content;
                     if (!contentOf(request, content))
                       return Response::error(422, "invalid", "A memory cannot be empty");
                     // The clock is read once, so a new memory starts with created_at equal to
                     // updated_at; a later PATCH moves only updated_at.
                     const std::string now = isoNow();
                     Json m = {{"id", a.newId("mem_")}, {"content", content}, {"created_at", now}, {"updated_at", now}};
                     a.memories.push_back(m);
                     return Response::json({{"memory", m}}, 201);
                   }));
  svc.serviceRoute("PATCH", "/api/memories/([^/]+)", forAccount(svc, [](AccountContent& a, const Request& request) {
                     // The pointer leads into the account's own list, so the assignments below
                     // change the stored memory and not a copy.
                     Json* m = findById(a.memories, request.captures[0]);
                     if (!m) return Response::error(404, "not_found", "No such memory");
                     std::string content;
                     // The text is checked before anything is written, so a refused edit leaves
                     // both the content and updated_at untouched.
                     if (!contentOf(request, content))
                       return Response::error(422, "invalid", "A memory cannot be empty");
                     (*m)["content"] = content;
                     (*m)["updated_at"] = isoNow();
                     return Response::json({{"memory", *m}});
                   }));
  svc.serviceRoute("DELETE", "/api/memories/([^/]+)", forAccount(svc, [](AccountContent& a, const Request& request) {
                     if (!eraseById(a.memories, request.captures[0]))
                       return Response::error(404, "not_found", "No such memory");
                     return Response::noContent();
                   }));
  svc.serviceRoute("DELETE", "/api/memories", forAccount(svc, [](AccountContent& a, const Request&) {
                     // Clearing a list that is already empty gives the same answer, unlike
                     // deleting by an unknown id, which is a 404.
                     a.memories.clear();
                     return Response::noContent();
                   }));
}
