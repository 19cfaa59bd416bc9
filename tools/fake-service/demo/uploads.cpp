// Uploads: multipart uploads, resumable chunked uploads, contents and links.
#include <map>
#include <string>

#include "fake_service.h"

namespace {

using tavro::fake::Json;
using tavro::fake::Request;
using tavro::fake::Response;

constexpr long long kChunkBytes = 1 << 20;

struct StoredFile {
  std::string name;
  std::string mime;
  std::string bytes;
};

struct ChunkedSession {
  std::string name;
  std::string mime;
  long long size = 0;
  std::string bytes;
};

struct Uploads {
  std::map<std::string, StoredFile> files;
  std::map<std::string, ChunkedSession> sessions;
  int next = 1;
};

std::string kindOf(const std::string& mime) {
  for (const char* prefix : {"image", "video", "audio"})
    if (mime.rfind(std::string(prefix) + "/", 0) == 0) return prefix;
  return mime == "application/pdf" ? "pdf" : "text";
}

Json attachmentOf(const std::string& id, const StoredFile& f) {
  return {{"id", id},
          {"name", f.name},
          {"kind", kindOf(f.mime)},
          {"mime", f.mime},
          {"size", static_cast<long long>(f.bytes.size())}};
}

// The value of `key="..."` or `key=token` in a header.
std::string parameter(const std::string& header, const std::string& key) {
  const size_t at = header.find(key + "=");
  if (at == std::string::npos) return {};
  size_t start = at + key.size() + 1;
  if (start < header.size() && header[start] == '"') {
    const size_t end = header.find('"', start + 1);
    return header.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
  }
  const size_t end = header.find_first_of("; ", start);
  return header.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The part named "file" of a multipart body, as a stored file.
bool fileOf(const Request& request, StoredFile& out) {
  const std::string boundary = "--" + parameter(request.header("Content-Type"), "boundary");
  if (boundary.size() <= 2) return false;
  size_t at = request.body.find(boundary);
  while (at != std::string::npos) {
    const size_t headStart = at + boundary.size() + 2;
    const size_t headEnd = request.body.find("\r\n\r\n", headStart);
    const size_t next = request.body.find("\r\n" + boundary, headStart);
    if (headEnd == std::string::npos || next == std::string::npos) return false;
    const std::string head = request.body.substr(headStart, headEnd - headStart);
    if (parameter(head, "name") == "file") {
      out.name = parameter(head, "filename");
      const size_t type = head.find("Content-Type: ");
      out.mime = type == std::string::npos ? "application/octet-stream"
                                           : head.substr(type + 14, head.find("\r\n", type) - type - 14);
      out.bytes = request.body.substr(headEnd + 4, next - headEnd - 4);
      return true;
    }
    at = next + 2;
  }
  return false;
}

}  // namespace

TAVRO_FAKE_MODULE(uploads) {
  auto* service = &svc;
  auto& state = svc.state().slot<Uploads>();
  svc.serviceRoute("POST", "/api/uploads", [service, &state](const Request& request) {
    std::lock_guard lock(service->state().lock());
    StoredFile file;
    if (!fileOf(request, file)) return Response::error(422, "invalid", "No file part");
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
    const long long from = std::atoll(range.c_str() + range.find(' ') + 1);
    if (from != static_cast<long long>(session.bytes.size())) {
      Response r = Response::error(409, "offset_mismatch");
      r.body = Json{{"code", "offset_mismatch"}, {"received", session.bytes.size()}}.dump();
      return r;
    }
    session.bytes += request.body;
    if (static_cast<long long>(session.bytes.size()) < session.size)
      return Response::json({{"received", session.bytes.size()}});
    const std::string id = "up_" + std::to_string(state.next++);
    state.files[id] = StoredFile{session.name, session.mime, session.bytes};
    state.sessions.erase(it);
    return Response::json(attachmentOf(id, state.files[id]), 201);
  });
  svc.serviceRoute("DELETE", "/api/uploads/chunked/([^/]+)", [service, &state](const Request& request) {
    std::lock_guard lock(service->state().lock());
    state.sessions.erase(request.captures[0]);
    return Response::noContent();
  });
  svc.serviceRoute("GET", "/api/uploads/([^/]+)", [service, &state](const Request& request) {
    std::lock_guard lock(service->state().lock());
    const auto it = state.files.find(request.captures[0]);
    if (it == state.files.end()) return Response::error(404, "not_found");
    return Response::text(it->second.bytes, it->second.mime);
  });
  svc.serviceRoute("GET", "/api/uploads/([^/]+)/link", [service, &state](const Request& request) {
    std::lock_guard lock(service->state().lock());
    if (!state.files.count(request.captures[0])) return Response::error(404, "not_found");
    return Response::json({{"url", "http://" + request.header("Host") + "/api/uploads/" + request.captures[0]},
                           {"expires_at", "2030-01-01T00:00:00Z"}});
  });
}
