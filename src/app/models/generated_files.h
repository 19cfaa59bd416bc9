#pragma once
// Files a reply produced (stored by the service as uploads) and the
// temporary download address of an upload.

#include <QList>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <array>
#include <optional>
#include <utility>

#include "models/attachment.h"
#include "models/enum_keys.h"
#include "models/json.h"

namespace tavro {

enum class GeneratedFileKind { image, video, pdf, text, document, file };
/// The family of a document, which the views show.
enum class GeneratedDocumentType { word, excel, powerpoint, pdf, csv, markdown, text, other };

template <>
struct EnumKeys<GeneratedFileKind> {
  static constexpr std::array<std::pair<GeneratedFileKind, std::string_view>, 6> table{
      {{GeneratedFileKind::image, "image"},
       {GeneratedFileKind::video, "video"},
       {GeneratedFileKind::pdf, "pdf"},
       {GeneratedFileKind::text, "text"},
       {GeneratedFileKind::document, "document"},
       {GeneratedFileKind::file, "file"}}};
};

/// The kind of the key; otherwise from the MIME type (image, video, pdf, else file).
GeneratedFileKind generatedFileKindFrom(const Json& key, const std::optional<QString>& mime);

/// By extension first, then by MIME type.
GeneratedDocumentType documentTypeOf(const QString& extension, const std::optional<QString>& mime);

class GeneratedFile {
 public:
  struct Data {
    /// The upload id.
    QString id;
    QString name;
    GeneratedFileKind kind = GeneratedFileKind::file;
    std::optional<QString> mime;
    std::optional<qint64> size;
    bool operator==(const Data&) const = default;
  };
  GeneratedFile() = default;
  explicit GeneratedFile(Data data) : d_(std::move(data)) {}
  static GeneratedFile fromJson(const Json& value);

  const QString& id() const { return d_.id; }
  const QString& name() const { return d_.name; }
  GeneratedFileKind kind() const { return d_.kind; }
  const std::optional<QString>& mime() const { return d_.mime; }
  std::optional<qint64> size() const { return d_.size; }

  QString extension() const { return AttachmentRules::extensionOf(d_.name); }
  GeneratedDocumentType documentType() const { return documentTypeOf(extension(), d_.mime); }
  bool isVideo() const;
  bool isDocument() const { return d_.kind != GeneratedFileKind::image && !isVideo(); }
  /// The same file as an attachment, for the kinds an attachment has; nothing
  /// for video and plain files.
  std::optional<Attachment> toAttachment() const;

  bool operator==(const GeneratedFile&) const = default;

 private:
  Data d_;
};

size_t qHash(const GeneratedFile& file, size_t seed = 0) noexcept;

/// A temporary download address of an upload.
class UploadLink {
 public:
  explicit UploadLink(QString url = {}) : url_(std::move(url)) {}
  static UploadLink fromJson(const Json& value);
  const QString& url() const { return url_; }
  /// The address when it is http or https with a host.
  std::optional<QUrl> uri() const;
  bool operator==(const UploadLink&) const = default;

 private:
  QString url_;
};

/// The files of a message's JSON list, without those lacking an id.
QList<GeneratedFile> generatedFilesFrom(const Json& value);

/// Replaces the first file with the same id in place, else appends.
QList<GeneratedFile> withGeneratedFile(const QList<GeneratedFile>& files, const GeneratedFile& file);

}  // namespace tavro
