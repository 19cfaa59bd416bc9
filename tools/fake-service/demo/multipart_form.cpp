/*
 * Finds one named part in a multipart request body and maps MIME types to attachment kinds. The
 * boundary comes from the Content-Type header; the body is then walked from boundary to boundary,
 * and each part's header block is checked for the wanted field name. The first match fills the
 * name, type and bytes of the result, copied without any decoding.
 */
#include "multipart_form.h"

namespace tavro::fake {

namespace {

// The value of `key="..."` or `key=token` in a header.
std::string parameter(const std::string& header, const std::string& key) {
  const size_t at = header.find(key + "=");
  if (at == std::string::npos) return {};
  size_t start = at + key.size() + 1;
  if (start < header.size() && header[start] == '"') {
    const size_t end = header.find('"', start + 1);
    // A missing closing quote takes the rest of the header as the value.
    return header.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
  }
  const size_t end = header.find_first_of("; ", start);
  return header.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::string attachmentKindOf(const std::string& mime) {
  // Searching backwards from position 0 tests for a prefix: "image/png" gives "image", while
  // "text/image/" matches nothing here.
  for (const char* prefix : {"image", "video", "audio"})
    if (mime.rfind(std::string(prefix) + "/", 0) == 0) return prefix;
  return mime == "application/pdf" ? "pdf" : "text";
}

bool formFile(const Request& request, const std::string& field, FormFile& out) {
  const std::string boundary = "--" + parameter(request.header("Content-Type"), "boundary");
  // Without a boundary parameter only the two dashes are left, and there is nothing to split the
  // body by.
  if (boundary.size() <= 2) return false;
  size_t at = request.body.find(boundary);
  while (at != std::string::npos) {
    // The 2 skips the line break after the boundary.
    const size_t headStart = at + boundary.size() + 2;
    const size_t headEnd = request.body.find("\r\n\r\n", headStart);
    const size_t next = request.body.find("\r\n" + boundary, headStart);
    if (headEnd == std::string::npos || next == std::string::npos) return false;
    const std::string head = request.body.substr(headStart, headEnd - headStart);
    if (parameter(head, "name") == field) {
      out.name = parameter(head, "filename");
      // A header line, not the same words inside a quoted file name.
      const size_t type = head.find("\r\nContent-Type: ");
      // 16 is the length of the searched text, its leading line break included; the search for the
      // end starts at type + 2 to step over that same break.
      out.mime = type == std::string::npos ? "application/octet-stream"
                                           : head.substr(type + 16, head.find("\r\n", type + 2) - type - 16);
      // The content starts after the four characters of the blank line and stops before the line
      // break that belongs to the next boundary.
      out.bytes = request.body.substr(headEnd + 4, next - headEnd - 4);
      return true;
    }
    // Stepping over the line break puts at on the next boundary, as the first search did.
    at = next + 2;
  }
  return false;
}

}  // namespace tavro::fake
