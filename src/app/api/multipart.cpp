/*
 * Assembles a form body in memory: text fields, then files with their bytes copied unchanged, each
 * opened by the same random boundary, and a closing delimiter even when both lists are empty.
 */
#include "api/multipart.h"

#include <QRandomGenerator>

#include "api/api_client.h"

namespace tavro {

QByteArray escapeDispositionValue(const QString& value) {
  QByteArray out = value.toUtf8();
  out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
  return out;
}

MultipartBody buildMultipart(const QList<std::pair<QString, QString>>& fields, const QList<FilePart>& files) {
  QByteArray boundary = "tavro-";
  // Each 32-bit number gives eight hex digits, padded with zeros on the left (1f becomes
  // 0000001f), so the boundary has 32 digits after its prefix.
  for (int i = 0; i < 4; ++i)
    boundary += QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
  QByteArray body;
  for (const auto& [name, value] : fields) {
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + escapeDispositionValue(name) +
            "\"\r\n\r\n" + value.toUtf8() + "\r\n";
  }
  for (const FilePart& file : files) {
    const QString type = ApiClient::mediaType(file.mediaType).value_or(QStringLiteral("application/octet-stream"));
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + escapeDispositionValue(file.field) +
            "\"; filename=\"" + escapeDispositionValue(file.fileName) + "\"\r\nContent-Type: " + type.toUtf8() +
            "\r\n\r\n";
    body += file.bytes;
    // This line break belongs to the delimiter that follows, not to the file's content.
    body += "\r\n";
  }
  body += "--" + boundary + "--\r\n";
  return {"multipart/form-data; boundary=" + boundary, std::move(body)};
}

}  // namespace tavro
