// Projects: their list, details with files and conversations, changes, and
// the knowledge files uploaded into them.
#include <optional>

#include "content_store.h"
#include "multipart_form.h"

namespace {

using namespace tavro::fake;

// The project as the list and the details send it, with its counts.
Json summaryOf(AccountContent& a, const Json& project) {
  // Works on a copy, so the counts go into the answer and are never written back into the stored
  // project. They are worked out again on each call, which is why uploads and deletions have no
  // counter to keep in step.
  Json out = project;
  const std::string id = project.value("id", "");
  out["files_count"] = a.projectFiles[id].size();
  long long conversations = 0;
  // A conversation outside any project has a null `project_id`, which never equals an id string,
  // so it is not counted.
  for (const Json& c : a.conversations)
    if (c["project_id"] == id) ++conversations;
  out["conversations_count"] = conversations;
  return out;
}

// A refused name, with the field's error as the service words it; names
// longer than the form allows are refused too.
std::optional<Response> refusedProjectName(const std::string& name) {
  // Callers trim the name first, so one made of spaces alone arrives here empty and is refused.
  const char* message = name.empty() ? "A project needs a name" : nullptr;
  // Counts UTF-8 characters rather than bytes by skipping continuation bytes (10xxxxxx). "é" is
  // two bytes but counts once, so a name of 120 "é" passes although it takes 240 bytes, and the
  // 121st is refused.
  size_t characters = 0;
  for (const char c : name)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  if (characters > 120) message = "The name is too long";
  if (!message) return std::nullopt;
  // The same message goes out twice, at the top level and under `errors.name`, so a form can show
  // it next to its field.
  return Response::json({{"code", "invalid"}, {"message", message}, {"errors", {{"name", {message}}}}}, 422);
}

}  // namespace

// In these routes `captures[0]` is the project id from the path and `captures[1]`, where there is
// one, the file id. The pattern `[^/]+` cannot cross a slash, which keeps the two apart.
TAVRO_FAKE_MODULE(projects) {
  svc.serviceRoute("GET", "/api/projects", forAccount(svc, [](AccountContent& a, const Request&) {
                     Json list = Json::array();
                     for (const Json& p : a.projects) list.push_back(summaryOf(a, p));
                     return Response::json({{"projects", list}});
                   }));
  svc.serviceRoute("POST", "/api/projects", forAccount(svc, [](AccountContent& a, const Request& request) {
                     const Json body = request.json();
                     const std::string name = trimmed(textOf(body, "name"));
                     // Refuses before an id is made or anything is stored, so a bad name leaves
                     // the account as it was.
                     if (auto refused = refusedProjectName(name)) return *refused;
                     Json p = {{"id", a.newId("p_")},
                               {"name", name},
                               {"description", textOf(body, "description")},
                               {"instructions", textOf(body, "instructions")},
                               {"updated_at", isoNow()},
                               {"shared_with_organization", false},
                               {"owned", true}};
                     // Goes in at the front, and the list route keeps the stored order, so the
                     // newest project is listed first. The insertion copies `p`, which stays
                     // usable for the answer.
                     a.projects.insert(a.projects.begin(), p);
                     return Response::json({{"project", summaryOf(a, p)}}, 201);
                   }));
  svc.serviceRoute(
      "GET", "/api/projects/([^/]+)", forAccount(svc, [](AccountContent& a, const Request& request) {
        const std::string id = request.captures[0];
        const Json* p = a.project(id);
        if (!p) return Response::error(404, "not_found", "No such project");
        Json conversations = Json::array();
        for (const Json& c : a.conversations)
          if (c["project_id"] == id) conversations.push_back(c);
        // The counts in the summary and the two lists come from the same data in the same call, so
        // `files_count` matches the length of `files`.
        return Response::json(
            {{"project", summaryOf(a, *p)}, {"files", a.projectFiles[id]}, {"conversations", conversations}});
      }));
  svc.serviceRoute("PATCH", "/api/projects/([^/]+)", forAccount(svc, [](AccountContent& a, const Request& request) {
                     Json* p = a.project(request.captures[0]);
                     if (!p) return Response::error(404, "not_found", "No such project");
                     const Json body = request.json();
                     // A partial update: a field missing from the body keeps its value. The name
                     // is checked before any field is written, so a refused name leaves the whole
                     // project unchanged, even when the body also carries a new description.
                     if (body.contains("name")) {
                       const std::string name = trimmed(textOf(body, "name"));
                       if (auto refused = refusedProjectName(name)) return *refused;
                       (*p)["name"] = name;
                     }
                     for (const char* key : {"description", "instructions"})
                       if (body.contains(key)) (*p)[key] = textOf(body, key);
                     // Only a JSON `true` shares the project. Any other value sent, such as 1 or
                     // the string "true", compares unequal and turns sharing off.
                     if (body.contains("shared_with_organization"))
                       (*p)["shared_with_organization"] = body["shared_with_organization"] == true;
                     (*p)["updated_at"] = isoNow();
                     return Response::json({{"project", summaryOf(a, *p)}});
                   }));
  svc.serviceRoute("DELETE", "/api/projects/([^/]+)", forAccount(svc, [](AccountContent& a, const Request& request) {
                     const std::string id = request.captures[0];
                     // An unknown id ends here, before the files and conversations below are
                     // touched.
                     if (!eraseById(a.projects, id)) return Response::error(404, "not_found", "No such project");
                     a.projectFiles.erase(id);
                     // The conversations stay, outside any project.
                     for (Json& c : a.conversations)
                       if (c["project_id"] == id) c["project_id"] = nullptr;
                     return Response::noContent();
                   }));
  svc.serviceRoute("GET", "/api/projects/([^/]+)/files", forAccount(svc, [](AccountContent& a, const Request& request) {
                     // The project is looked up first, so an unknown id gets a 404 and
                     // `projectFiles` is not subscripted with it.
                     if (!a.project(request.captures[0])) return Response::error(404, "not_found", "No such project");
                     return Response::json({{"files", a.projectFiles[request.captures[0]]}});
                   }));
  svc.serviceRoute("POST", "/api/projects/([^/]+)/files",
                   forAccount(svc, [](AccountContent& a, const Request& request) {
                     Json* p = a.project(request.captures[0]);
                     if (!p) return Response::error(404, "not_found", "No such project");
                     FormFile file;
                     // `formFile` fills `file` from the part named "file". Without that part
                     // nothing is stored and the project keeps its `updated_at`.
                     if (!formFile(request, "file", file)) return Response::error(422, "invalid", "No file part");
                     // Only the description of the upload is kept: the bytes are measured for
                     // `size` and then dropped with `file`. The kind is derived from the MIME
                     // type, not from the file's name.
                     Json stored = {{"id", a.newId("f_")},
                                    {"name", file.name},
                                    {"kind", attachmentKindOf(file.mime)},
                                    {"mime", file.mime},
                                    {"size", file.bytes.size()}};
                     a.projectFiles[request.captures[0]].push_back(stored);
                     (*p)["updated_at"] = isoNow();
                     return Response::json({{"file", stored}}, 201);
                   }));
  svc.serviceRoute("DELETE", "/api/projects/([^/]+)/files/([^/]+)",
                   forAccount(svc, [](AccountContent& a, const Request& request) {
                     if (!a.project(request.captures[0])) return Response::error(404, "not_found", "No such project");
                     // Looks only among this project's files, so the id of a file in another
                     // project also gets a 404.
                     if (!eraseById(a.projectFiles[request.captures[0]], request.captures[1]))
                       return Response::error(404, "not_found", "No such file");
                     return Response::noContent();
                   }));
}
