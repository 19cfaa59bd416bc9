/*
 * Decides what kind of attachment a file is, which MIME type to send and how large it may be, and
 * converts attachment records from and to JSON. `kTypes` serves lookups in both directions:
 * `mimeFor` goes from extension to type, `mediaExtensionFor` from type to extension, and `kindFor`
 * uses its document rows to recognize a MIME type. The order of the rows is therefore part of the
 * logic. `Attachment::fromJson` falls back on `kindFor` when a record names no usable kind.
 */
#include "models/attachment.h"

#include "models/record_lists.h"

namespace tavro {

namespace {

struct ExtensionType {
  const char* extension;
  const char* mime;
};

// Extensions and their MIME types; the rows from mp4 on are the media table.
constexpr ExtensionType kTypes[] = {
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"webp", "image/webp"},
    {"gif", "image/gif"},
    {"pdf", "application/pdf"},
    {"txt", "text/plain"},
    {"csv", "text/csv"},
    {"md", "text/markdown"},
    {"markdown", "text/markdown"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {"odt", "application/vnd.oasis.opendocument.text"},
    {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
    {"odp", "application/vnd.oasis.opendocument.presentation"},
    {"mp4", "video/mp4"},
    {"m4v", "video/mp4"},
    {"mov", "video/quicktime"},
    {"3gp", "video/3gpp"},
    {"webm", "video/webm"},
    {"avi", "video/x-msvideo"},
    {"mpeg", "video/mpeg"},
    {"mpg", "video/mpeg"},
    {"flv", "video/x-flv"},
    {"wmv", "video/x-ms-wmv"},
    {"mp3", "audio/mpeg"},
    {"m4a", "audio/mp4"},
    {"aac", "audio/aac"},
    {"wav", "audio/wav"},
    {"ogg", "audio/ogg"},
    {"oga", "audio/ogg"},
    {"opus", "audio/ogg"},
    {"flac", "audio/flac"},
    {"aiff", "audio/aiff"},
    {"aif", "audio/aiff"},
    {"weba", "audio/webm"},
};
// Indexes into `kTypes`: rows 0 to 9 are images, pdf and text, 10 to 15 documents, and 16 onwards
// media. A row added or removed before either boundary means changing these numbers too.
constexpr std::size_t kFirstDocument = 10;
constexpr std::size_t kFirstMedia = 16;

// Lower case, cut at the first semicolon, trimmed.
QString bareMime(const std::optional<QString>& mime) {
  if (!mime) return {};
  // "Audio/WebM; codecs=opus" becomes "audio/webm", so parameters and letter case do not affect
  // comparisons.
  return mime->section(QLatin1Char(';'), 0, 0).trimmed().toLower();
}

}  // namespace

QString AttachmentRules::extensionOf(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return {};
  // "Archive.tar.GZ" gives "gz", and a name such as ".txt" gives "txt".
  return fileName.mid(dot + 1).toLower();
}

std::optional<AttachmentKind> AttachmentRules::kindFor(const QString& fileName, const std::optional<QString>& mime) {
  const QString ext = extensionOf(fileName);
  // A known extension settles the kind whatever the MIME type says: "a.png" sent as
  // application/pdf is an image.
  if (isOneOf(ext, {"jpg", "jpeg", "png", "webp", "gif"})) return AttachmentKind::image;
  if (ext == QLatin1String("pdf")) return AttachmentKind::pdf;
  if (isOneOf(ext, {"txt", "csv", "md", "markdown"})) return AttachmentKind::text;
  if (isOneOf(ext, {"docx", "xlsx", "pptx", "odt", "ods", "odp"})) return AttachmentKind::document;
  const QString type = bareMime(mime);
  // WebM can carry video or sound alone, so here the MIME type decides; without one the file
  // counts as video. This has to come before the video list, which also names webm.
  if (ext == QLatin1String("webm")) {
    return type.startsWith(QLatin1String("audio/")) ? AttachmentKind::audio : AttachmentKind::video;
  }
  if (isOneOf(ext, {"mp4", "m4v", "mov", "3gp", "webm", "avi", "mpeg", "mpg", "flv", "wmv"})) {
    return AttachmentKind::video;
  }
  if (isOneOf(ext, {"mp3", "m4a", "aac", "wav", "ogg", "oga", "opus", "flac", "aiff", "aif", "weba"})) {
    return AttachmentKind::audio;
  }
  // Compares with the table's document rows, so the long office type names are written only once.
  for (std::size_t i = kFirstDocument; i < kFirstMedia; ++i) {
    if (type == QLatin1String(kTypes[i].mime)) return AttachmentKind::document;
  }
  if (isOneOf(type, {"image/jpeg", "image/png", "image/webp", "image/gif"})) return AttachmentKind::image;
  if (type == QLatin1String("application/pdf")) return AttachmentKind::pdf;
  if (isOneOf(type, {"text/plain", "text/csv", "text/markdown"})) return AttachmentKind::text;
  return std::nullopt;
}

qint64 AttachmentRules::maxBytesFor(AttachmentKind kind) {
  constexpr qint64 kMiB = 1024 * 1024;
  switch (kind) {
    case AttachmentKind::image:
      return 10 * kMiB;
    case AttachmentKind::text:
      return 2 * kMiB;
    case AttachmentKind::pdf:
    case AttachmentKind::document:
      return 20 * kMiB;
    case AttachmentKind::video:
    case AttachmentKind::audio:
      break;
  }
  // Video and audio leave the switch and get this cap, 52428800 bytes.
  return 50 * kMiB;
}

QString AttachmentRules::mimeFor(const QString& fileName, AttachmentKind kind, const std::optional<QString>& mime) {
  const QString ext = extensionOf(fileName);
  // The table's webm row says video/webm, so the audio case must be answered before the loop.
  if (ext == QLatin1String("webm") && kind == AttachmentKind::audio) return QStringLiteral("audio/webm");
  for (const auto& row : kTypes) {
    if (ext == QLatin1String(row.extension)) return QString::fromLatin1(row.mime);
  }
  if (mime) {
    const QString given = mime->section(QLatin1Char(';'), 0, 0).trimmed();
    // The given type is used only if it leads to the same kind by itself, with no file name to
    // help. Since `kindFor` yields no video or audio that way, "clip" of kind video with
    // "video/x-matroska" gets the default video/mp4. An accepted type keeps its letter case.
    if (!given.isEmpty() && kindFor(QString(), given) == kind) return given;
  }
  switch (kind) {
    case AttachmentKind::image:
      return QStringLiteral("image/jpeg");
    case AttachmentKind::pdf:
      return QStringLiteral("application/pdf");
    case AttachmentKind::text:
      return QStringLiteral("text/plain");
    case AttachmentKind::document:
      return QStringLiteral("application/octet-stream");
    case AttachmentKind::video:
      return QStringLiteral("video/mp4");
    case AttachmentKind::audio:
      break;
  }
  return QStringLiteral("audio/mpeg");
}

// Either sign is enough: the extension of "report.doc", or application/msword on a name without an
// extension.
bool AttachmentRules::isLegacyOffice(const QString& fileName, const std::optional<QString>& mime) {
  return isOneOf(extensionOf(fileName), {"doc", "xls", "ppt"}) ||
         isOneOf(bareMime(mime), {"application/msword", "application/vnd.ms-excel", "application/vnd.ms-powerpoint"});
}

std::optional<QString> AttachmentRules::mediaExtensionFor(const std::optional<QString>& mime) {
  const QString type = bareMime(mime);
  // The first row with the type wins, so the row order sets the preferred extension: audio/ogg
  // gives "ogg", not "oga" or "opus", and video/mp4 gives "mp4".
  for (std::size_t i = kFirstMedia; i < std::size(kTypes); ++i) {
    if (type == QLatin1String(kTypes[i].mime)) return QString::fromLatin1(kTypes[i].extension);
  }
  return std::nullopt;
}

Attachment Attachment::fromJson(const Json& value) {
  // The first of the keys whose value is not null.
  auto first = [&](std::initializer_list<const char*> keys) -> const Json& {
    for (const char* key : keys) {
      const Json& v = field(value, key);
      if (!v.is_null()) return v;
    }
    // Static because the lambda returns a reference, which must stay valid after the call.
    static const Json kNull;
    return kNull;
  };
  Data d;
  d.id = asString(field(value, "id"));
  d.name = asString(first({"name", "filename", "original_name"}));
  d.mime = asStringOrNull(first({"mime", "mime_type"}));
  // The kind named in the record comes first, then a guess from the name and MIME type, then text.
  // The guess needs `d.name` and `d.mime`, so both are read before this.
  d.kind = fromKey<AttachmentKind>(field(value, "kind"))
               .value_or(AttachmentRules::kindFor(d.name, d.mime).value_or(AttachmentKind::text));
  d.size = asWholeNumber(field(value, "size"));
  return Attachment(std::move(d));
}

Json Attachment::toJson() const {
  Json out = {{"id", tavro::toJson(d_.id)}, {"name", tavro::toJson(d_.name)}, {"kind", keyJson(d_.kind)}};
  // An absent MIME type or size leaves its key out instead of writing null; a size of 0 is still
  // written.
  if (d_.mime) out["mime"] = tavro::toJson(*d_.mime);
  if (d_.size) out["size"] = *d_.size;
  return out;
}

QList<Attachment> attachmentsFrom(const Json& value) {
  return listFrom<Attachment>(value, Attachment::fromJson, [](const Attachment& a) { return !a.id().isEmpty(); });
}

}  // namespace tavro
