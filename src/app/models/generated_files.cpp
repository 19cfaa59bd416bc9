/*
 * Turns the service's JSON into generated files and upload links, and sorts the files into kinds
 * and document families. The kind is settled once, when a file is read; the document family and
 * the video test are worked out from the name and MIME type at each call. The list functions rely
 * on the upload id as a file's identity.
 */
#include "models/generated_files.h"

#include <QHashFunctions>

#include "models/record_lists.h"
#include "models/wire_addresses.h"

namespace tavro {

GeneratedFileKind generatedFileKindFrom(const Json& key, const std::optional<QString>& mime) {
  // A known key wins over the MIME type. An unknown key with "IMAGE/PNG" gives image, since the
  // type is lowercased first; text and document can come from the key only.
  if (auto kind = fromKey<GeneratedFileKind>(key)) return *kind;
  const QString type = mime.value_or(QString()).toLower();
  if (type.startsWith(QLatin1String("image/"))) return GeneratedFileKind::image;
  if (type.startsWith(QLatin1String("video/"))) return GeneratedFileKind::video;
  if (type == QLatin1String("application/pdf")) return GeneratedFileKind::pdf;
  return GeneratedFileKind::file;
}

GeneratedDocumentType documentTypeOf(const QString& extension, const std::optional<QString>& mime) {
  const QString ext = extension.toLower();
  // The extension is compared without a dot and decides alone when known: "csv" with
  // "application/pdf" gives csv.
  auto is = [&](std::initializer_list<const char*> options) { return isOneOf(ext, options); };
  if (is({"docx", "doc", "odt"})) return GeneratedDocumentType::word;
  if (is({"xlsx", "xls", "ods"})) return GeneratedDocumentType::excel;
  if (is({"pptx", "ppt", "odp"})) return GeneratedDocumentType::powerpoint;
  if (is({"pdf"})) return GeneratedDocumentType::pdf;
  if (is({"csv"})) return GeneratedDocumentType::csv;
  if (is({"md", "markdown"})) return GeneratedDocumentType::markdown;
  if (is({"txt"})) return GeneratedDocumentType::text;
  const QString type = mime.value_or(QString()).toLower();
  // Office types are long names that hold these words, so a part is enough; the types further down
  // must match whole, and one with parameters appended does not.
  if (type.contains(QLatin1String("wordprocessingml"))) return GeneratedDocumentType::word;
  if (type.contains(QLatin1String("spreadsheetml"))) return GeneratedDocumentType::excel;
  if (type.contains(QLatin1String("presentationml"))) return GeneratedDocumentType::powerpoint;
  if (type == QLatin1String("application/pdf")) return GeneratedDocumentType::pdf;
  if (type == QLatin1String("text/csv")) return GeneratedDocumentType::csv;
  if (type == QLatin1String("text/markdown")) return GeneratedDocumentType::markdown;
  if (type == QLatin1String("text/plain")) return GeneratedDocumentType::text;
  return GeneratedDocumentType::other;
}

GeneratedFile GeneratedFile::fromJson(const Json& value) {
  auto mime = asStringOrNull(field(value, "mime"));
  // Needs the MIME type, so it is settled before mime is moved into the record.
  const auto kind = generatedFileKindFrom(field(value, "kind"), mime);
  return GeneratedFile({.id = asString(field(value, "id")),
                        .name = asString(field(value, "name")),
                        .kind = kind,
                        .mime = std::move(mime),
                        .size = asWholeNumber(field(value, "size"))});
}

bool GeneratedFile::isVideo() const {
  // The MIME type is asked too, because a key of "file" with "video/mp4" keeps the kind file and
  // is still a video.
  return d_.kind == GeneratedFileKind::video ||
         d_.mime.value_or(QString()).toLower().startsWith(QLatin1String("video/"));
}

std::optional<Attachment> GeneratedFile::toAttachment() const {
  AttachmentKind kind = AttachmentKind::image;
  // Without a default, a compiler can warn when a new kind is not handled here; such a value would
  // otherwise leave as an image.
  switch (d_.kind) {
    case GeneratedFileKind::image:
      kind = AttachmentKind::image;
      break;
    case GeneratedFileKind::pdf:
      kind = AttachmentKind::pdf;
      break;
    case GeneratedFileKind::text:
      kind = AttachmentKind::text;
      break;
    case GeneratedFileKind::document:
      kind = AttachmentKind::document;
      break;
    case GeneratedFileKind::video:
    case GeneratedFileKind::file:
      return std::nullopt;
  }
  return Attachment({.id = d_.id, .name = d_.name, .kind = kind, .mime = d_.mime, .size = d_.size});
}

size_t qHash(const GeneratedFile& file, size_t seed) noexcept {
  // Hashes the fields that equality compares, so equal files hash alike. The has_value flags tell
  // a missing MIME type from an empty one, and a missing size from -1.
  return qHashMulti(seed, file.id(), file.name(), int(file.kind()), file.mime().value_or(QString()),
                    file.mime().has_value(), file.size().value_or(-1), file.size().has_value());
}

UploadLink UploadLink::fromJson(const Json& value) { return UploadLink(asString(field(value, "url"))); }

std::optional<QUrl> UploadLink::uri() const { return webAddress(url_, true); }

QList<GeneratedFile> generatedFilesFrom(const Json& value) {
  // Files are later replaced by id, so entries with an empty id would be taken for one another.
  return listFrom<GeneratedFile>(value, GeneratedFile::fromJson,
                                 [](const GeneratedFile& f) { return !f.id().isEmpty(); });
}

QList<GeneratedFile> withGeneratedFile(const QList<GeneratedFile>& files, const GeneratedFile& file) {
  return withReplacedById(files, file);
}

}  // namespace tavro
