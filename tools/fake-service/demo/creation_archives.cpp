// A reply's project as a zip archive: the file blocks of the reply (```lang
// file=path), stored without compression, as the service hands them out.
#include <array>
#include <cstdint>
#include <regex>

#include "content_store.h"

namespace {

using namespace tavro::fake;

uint32_t archiveCrc32(const std::string& data) {
  // Built once, on the first call. Entry i is the remainder for the single byte i, worked out bit
  // by bit from the low end, so that the loop below can take a whole byte per step.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  // Undoes the all-ones start value when there is no data, so an empty file has the checksum 0.
  return crc ^ 0xFFFFFFFFu;
}

// Writes the lowest byte first, as zip stores its numbers: 0x04034b50 in 4 bytes comes out as 50
// 4b 03 04.
void putLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// What a file's local header and its directory entry both hold, from the
// version needed to the extra field's length: stored, dated 1980-01-01.
void putZipEntryFields(std::string& out, uint32_t crc, uint32_t size, uint32_t nameLength) {
  putLe(out, 20, 2);    // version needed
  putLe(out, 0, 2);     // flags
  putLe(out, 0, 2);     // method: stored
  putLe(out, 0, 2);     // time
  // Year since 1980, month and day are packed in 7, 4 and 5 bits: 0x21 is year 0, month 1, day 1.
  putLe(out, 0x21, 2);  // date
  putLe(out, crc, 4);
  // Equal to the plain size on the next line, since nothing is compressed.
  putLe(out, size, 4);  // compressed
  putLe(out, size, 4);
  putLe(out, nameLength, 2);
  putLe(out, 0, 2);  // extra field length
}

std::string storedZip(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string body;
  std::string directory;
  for (const auto& [name, data] : files) {
    // Taken before the header is written, because the directory entry must point at the header's
    // first byte. A first file with a 5-byte name and 3 bytes of data takes 30 + 5 + 3 bytes, so
    // the second one starts at 38.
    const uint32_t offset = static_cast<uint32_t>(body.size());
    const uint32_t crc = archiveCrc32(data);
    const auto size = static_cast<uint32_t>(data.size());
    const auto nameLength = static_cast<uint32_t>(name.size());
    putLe(body, 0x04034b50, 4);
    putZipEntryFields(body, crc, size, nameLength);
    body += name;
    body += data;
    putLe(directory, 0x02014b50, 4);
    putLe(directory, 20, 2);  // made by
    putZipEntryFields(directory, crc, size, nameLength);
    putLe(directory, 0, 2);  // comment length
    putLe(directory, 0, 2);  // disk
    putLe(directory, 0, 2);  // internal attributes
    putLe(directory, 0, 4);  // external attributes
    putLe(directory, offset, 4);
    directory += name;
  }
  const auto count = static_cast<uint32_t>(files.size());
  // Has to be read before the directory is appended: it is the position where the directory will
  // start.
  const auto directoryOffset = static_cast<uint32_t>(body.size());
  body += directory;
  putLe(body, 0x06054b50, 4);
  putLe(body, 0, 2);
  putLe(body, 0, 2);
  // The count appears twice, for this disk and for the whole archive, which are the same in an
  // archive of one part.
  putLe(body, count, 2);
  putLe(body, count, 2);
  putLe(body, static_cast<uint32_t>(directory.size()), 4);
  putLe(body, directoryOffset, 4);
  putLe(body, 0, 2);
  return body;
}

std::vector<std::pair<std::string, std::string>> fileBlocksOf(const std::string& content) {
  // The path ends at white space or a backtick. The text runs from the next line to the nearest
  // closing fence, so the line break before that fence stays in the file's data.
  static const std::regex block("```[^\\n]*?file=([^\\s`]+)[^\\n]*\\n([\\s\\S]*?)```");
  std::vector<std::pair<std::string, std::string>> files;
  for (auto it = std::sregex_iterator(content.begin(), content.end(), block); it != std::sregex_iterator(); ++it)
    files.emplace_back((*it)[1].str(), (*it)[2].str());
  return files;
}

}  // namespace

TAVRO_FAKE_MODULE(creation_archives) {
  svc.serviceRoute("GET", "/api/messages/([^/]+)/creation.zip",
                   forAccount(svc, [](AccountContent& a, const Request& request) {
                     const Json* message = a.message(request.captures[0]);
                     if (!message || (*message)["role"] != "assistant")
                       return Response::error(404, "not_found", "No such reply");
                     const auto files = fileBlocksOf(message->value("content", ""));
                     if (files.empty()) return Response::error(422, "no_creation", "This reply has no project");
                     Response answer = Response::text(storedZip(files), "application/zip");
                     return answer.header("Content-Disposition", "attachment; filename=\"creation.zip\"");
                   }));
}
