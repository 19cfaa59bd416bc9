#pragma once
// References to files uploaded to the service, and the rules that give a
// file its kind, its MIME type and its size cap.

#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <utility>

#include "models/enum_keys.h"
#include "models/json.h"

namespace tavro {

enum class AttachmentKind { image, pdf, text, document, video, audio };

template <>
struct EnumKeys<AttachmentKind> {
  static constexpr std::array<std::pair<AttachmentKind, std::string_view>, 6> table{
      {{AttachmentKind::image, "image"},
       {AttachmentKind::pdf, "pdf"},
       {AttachmentKind::text, "text"},
       {AttachmentKind::document, "document"},
       {AttachmentKind::video, "video"},
       {AttachmentKind::audio, "audio"}}};
};

struct AttachmentRules {
  /// The lower-case text after the last full stop; "" without one or when it ends the name.
  static QString extensionOf(const QString& fileName);
  /// By extension first, then by MIME type; a MIME type alone never gives video or audio.
  static std::optional<AttachmentKind> kindFor(const QString& fileName, const std::optional<QString>& mime);
  static qint64 maxBytesFor(AttachmentKind kind);
  /// The MIME type to send for a file of that kind.
  static QString mimeFor(const QString& fileName, AttachmentKind kind, const std::optional<QString>& mime = {});
  /// Old binary office files (doc, xls, ppt), which are refused.
  static bool isLegacyOffice(const QString& fileName, const std::optional<QString>& mime);
  /// The extension of a video or audio MIME type; nothing when unknown.
  static std::optional<QString> mediaExtensionFor(const std::optional<QString>& mime);
};

class Attachment {
 public:
  struct Data {
    QString id;
    QString name;
    AttachmentKind kind = AttachmentKind::text;
    std::optional<QString> mime;
    /// In bytes.
    std::optional<qint64> size;
    bool operator==(const Data&) const = default;
  };
  Attachment() = default;
  explicit Attachment(Data data) : d_(std::move(data)) {}
  static Attachment fromJson(const Json& value);
  Json toJson() const;

  const QString& id() const { return d_.id; }
  const QString& name() const { return d_.name; }
  AttachmentKind kind() const { return d_.kind; }
  const std::optional<QString>& mime() const { return d_.mime; }
  std::optional<qint64> size() const { return d_.size; }
  bool isMedia() const { return d_.kind == AttachmentKind::video || d_.kind == AttachmentKind::audio; }

  bool operator==(const Attachment&) const = default;

 private:
  Data d_;
};

/// The attachments of a JSON list, without those lacking an id.
QList<Attachment> attachmentsFrom(const Json& value);

}  // namespace tavro
