// Uploads: multipart uploads, resumable chunked uploads, contents and links.
#include <map>
#include <string>

#include "fake_service.h"
#include "multipart_form.h"

namespace {

using tavro::fake::Json;
using tavro::fake::Request;
using tavro::fake::Response;

// 1 << 20 is 1048576 bytes. It is told to the client when a session opens; the PUT route takes
// chunks of other lengths too.
constexpr long long kChunkBytes = 1 << 20;

struct StoredFile {
  std::string name;
  std::string mime;
  std::string bytes;
};

// An upload in progress. The length of bytes is also the offset at which the next chunk must
// start.
struct ChunkedSession {
  std::string name;
  std::string mime;
  long long size = 0;
  std::string bytes;
};

// Files and sessions draw from one counter: a first session "ch_1" that completes becomes file
// "up_2".
struct Uploads {
  std::map<std::string, StoredFile> files;
  std::map<std::string, ChunkedSession> sessions;
  int next = 1;
};

Json attachmentOf(const std::string& id, const StoredFile& f) {
  return {{"id", id},
          {"name", f.name},
          {"kind", tavro::fake::attachmentKindOf(f.mime)},
          {"mime", f.mime},
          {"size", static_cast<long long>(f.bytes.size())}};
}

}  // namespace

TAVRO_FAKE_MODULE(uploads) {
  auto* service = &svc;
  // The handlers keep this reference, so the slot has to stay in place for as long as the routes
  // can be called.
  auto& state = svc.state().slot<Uploads>();
  svc.serviceRoute("POST", "/api/uploads", [service, &state](const Request& request) {
    std::lock_guard lock(service->state().lock());
    tavro::fake::FormFile form;
    if (!tavro::fake::formFile(request, "file", form)) return Response::error(422, "invalid", "No file part");
    const StoredFile file{form.name, form.mime, form.bytes};
    const std::string id = "up_" + std::to_string(state.next++);
    state.files[id] = file;
    return Response::json({{"upload", attachmentOf(id, file)}}, 201);
  });
  svc.serviceRoute("POST", "/api/uploads/chunked", [service, &state](const Request& request) {
    std::lock_guard lock(service->state().lock());
    const Json body = request.json();
    ChunkedSession session;
    session.name = body.value("name", "");
    session.mime = body.value("mime", "application/octet-stream");
    // A missing size counts as 0, so the first PUT at offset 0 completes the session.
    session.size = body.value("size", 0LL);
    const std::string id = "ch_" + std::to_string(state.next++);
    state.sessions[id] = session;
    return Response::json({{"id", id}, {"chunk_bytes", kChunkBytes}}, 201);
  });
  svc.serviceRoute("PUT", "/api/uploads/chunked/([^/]+)", [service, &state](const Request& request) {
    std::lock_guard lock(service->state().lock());
    const auto it = state.sessions.find(request.captures[0]);
    if (it == state.sessions.end()) return Response::error(404, "not_found", "Unknown upload session");
    ChunkedSession& session = it->second;
    const std::string range = request.header("Content-Range");  // bytes a-b/total
    // For "bytes 1048576-2097151/3000000" the space is at index 5, parsing starts at 6 and stops
    // at the dash, giving 1048576. Without the header, npos + 1 wraps to 0 and the empty text
    // reads as 0.
    const long long from = std::atoll(range.c_str() + range.find(' ') + 1);
    // A chunk must start right where the stored bytes end, so a gap or a repeated chunk is
    // refused. The body is replaced to tell the client the offset to resume from.
    if (from != static_cast<long long>(session.bytes.size())) {
      Response r = Response::error(409, "offset_mismatch");
      r.body = Json{{"code", "offset_mismatch"}, {"received", session.bytes.size()}}.dump();
      return r;
    }
    session.bytes += request.body;
    // The declared size decides the end, not the total in the header. With size 3000000, two full
    // chunks make 2097152 and the session goes on; another 902848 bytes complete it.
    if (static_cast<long long>(session.bytes.size()) < session.size)
      return Response::json({{"received", session.bytes.size()}});
    const std::string id = "up_" + std::to_string(state.next++);
    state.files[id] = StoredFile{session.name, session.mime, session.bytes};
    // The session variable refers into this map entry, so the entry may go only after its bytes
    // are copied into the file.
    state.sessions.erase(it);
    // The attachment is the top level of this answer, while the single-request upload puts it
    // under "upload".
    return Response::json(attachmentOf(id, state.files[id]), 201);
  });
  svc.serviceRoute("DELETE", "/api/uploads/chunked/([^/]+)", [service, &state](const Request& request) {
    std::lock_guard lock(service->state().lock());
    // Erasing an unknown id does nothing, so cancelling twice or after completion gives the same
    // 204.
    state.sessions.erase(request.captures[0]);
    return Response::noContent();
  });
  // The pattern stops at a slash, so a path ending in "/link" does not match here and reaches the
  // next route.
  svc.serviceRoute("GET", "/api/uploads/([^/]+)", [service, &state](const Request& request) {
    std::lock_guard lock(service->state().lock());
    const auto it = state.files.find(request.captures[0]);
    if (it == state.files.end()) return Response::error(404, "not_found");
    return Response::text(it->second.bytes, it->second.mime);
  });
  svc.serviceRoute("GET", "/api/uploads/([^/]+)/link", [service, &state](const Request& request) {
    std::lock_guard lock(service->state().lock());
    if (!state.files.count(request.captures[0])) return Response::error(404, "not_found");
    // Built from the request's Host header, so the link leads back to the host and port the client
    // already used.
    return Response::json({{"url", "http://" + request.header("Host") + "/api/uploads/" + request.captures[0]},
                           {"expires_at", "2030-01-01T00:00:00Z"}});
  });
}
