#pragma once
// What the composer accepts: the limits the service announces, the check of
// one file against them, and the records of a picked or refused file.

#include <QByteArray>
#include <QString>
#include <optional>

#include "models/attachment.h"

namespace tavro {

class AiFeatures;

/// Why a file was refused.
enum class AttachmentProblem { tooMany, tooLarge, unsupported, legacyOffice, empty, imagesUnsupported, mediaUnsupported };

/// A file the composer refused.
struct AttachmentRejection {
  QString name;
  AttachmentProblem problem = AttachmentProblem::unsupported;
  /// None for `unsupported`, `legacyOffice` and `tooMany`.
  std::optional<AttachmentKind> kind;
  /// The byte limit for `tooLarge`, the file count for `tooMany`.
  std::optional<qint64> limit;
  bool operator==(const AttachmentRejection&) const = default;
};

/// A file handed over by a picker or a drop. A file on this computer is
/// given by its path and length and read only when it is uploaded, so its
/// size is checked before any of its bytes are read.
struct PickedFile {
  QString name;
  /// The content when it is already in memory.
  QByteArray bytes;
  std::optional<QString> mime;
  /// The local file to read from at upload time.
  std::optional<QString> file;
  /// The local file's size in bytes.
  std::optional<qint64> length;

  /// The size checked against the limits.
  qint64 size() const { return file ? length.value_or(0) : bytes.size(); }
};

class AttachmentPolicy {
 public:
  struct Data {
    int maxFiles = 5;
    qint64 imageBytes = 10 * kMiB;
    qint64 pdfBytes = 20 * kMiB;
    qint64 textBytes = 2 * kMiB;
    qint64 documentBytes = 20 * kMiB;
    /// Video and audio.
    qint64 mediaBytes = 50 * kMiB;
    bool images = true;
    bool video = false;
    bool audio = false;
    bool operator==(const Data&) const = default;
  };
  static constexpr qint64 kMiB = 1048576;

  AttachmentPolicy() = default;
  explicit AttachmentPolicy(Data data) : d_(data) {}
  static AttachmentPolicy fromFeatures(const AiFeatures& features);

  int maxFiles() const { return d_.maxFiles; }
  bool images() const { return d_.images; }
  bool video() const { return d_.video; }
  bool audio() const { return d_.audio; }
  qint64 mediaBytes() const { return d_.mediaBytes; }
  qint64 maxBytesFor(AttachmentKind kind) const;

  AttachmentPolicy copyWith(int maxFiles, std::optional<bool> images = std::nullopt) const;
  bool operator==(const AttachmentPolicy&) const = default;

 private:
  Data d_;
};

/// Nothing when the file may be attached.
std::optional<AttachmentRejection> checkAttachment(const QString& name, qint64 size,
                                                   const std::optional<QString>& mime,
                                                   const AttachmentPolicy& policy);

}  // namespace tavro
