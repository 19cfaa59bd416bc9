/*
 * Turns the feature limits into an attachment policy and checks single files against it.
 * fromFeatures() converts the megabyte limits to bytes, and checkAttachment() finds a file's kind,
 * then applies the policy's switches and size limit for that kind. The number of files is carried
 * in the policy but not checked here.
 */
#include "attachments/attachment_policy.h"

#include "models/ai_features.h"

namespace tavro {

AttachmentPolicy AttachmentPolicy::fromFeatures(const AiFeatures& features) {
  const AiLimits& limits = features.limits();
  // Video and audio share one size limit, so a limit of 0 turns both off even when their features
  // are on.
  const bool mediaRoom = limits.videoInputMaxMb() > 0;
  return AttachmentPolicy({.maxFiles = int(limits.attachmentsPerMessage()),
                           .imageBytes = limits.imageMaxMb() * kMiB,
                           .pdfBytes = limits.pdfMaxMb() * kMiB,
                           .textBytes = limits.textMaxMb() * kMiB,
                           .documentBytes = limits.documentMaxMb() * kMiB,
                           .mediaBytes = limits.videoInputMaxMb() * kMiB,
                           .images = features.images(),
                           .video = features.videoInput() && mediaRoom,
                           .audio = features.audioInput() && mediaRoom});
}

qint64 AttachmentPolicy::maxBytesFor(AttachmentKind kind) const {
  switch (kind) {
    case AttachmentKind::image: return d_.imageBytes;
    case AttachmentKind::pdf: return d_.pdfBytes;
    case AttachmentKind::text: return d_.textBytes;
    case AttachmentKind::document: return d_.documentBytes;
    case AttachmentKind::video:
    case AttachmentKind::audio: return d_.mediaBytes;
  }
  return d_.textBytes;
}

// maxFiles is always replaced, while images keeps its present value when nullopt is passed.
AttachmentPolicy AttachmentPolicy::copyWith(int maxFiles, std::optional<bool> images) const {
  Data data = d_;
  data.maxFiles = maxFiles;
  if (images) data.images = *images;
  return AttachmentPolicy(data);
}

// Returns nullopt for an accepted file, else the first problem found. The order decides the
// message: an empty picture under a policy without images is reported as imagesUnsupported, not as
// empty.
std::optional<AttachmentRejection> checkAttachment(const QString& name, qint64 size,
                                                   const std::optional<QString>& mime,
                                                   const AttachmentPolicy& policy) {
  const std::optional<AttachmentKind> kind = AttachmentRules::kindFor(name, mime);
  if (!kind) {
    const auto problem =
        AttachmentRules::isLegacyOffice(name, mime) ? AttachmentProblem::legacyOffice : AttachmentProblem::unsupported;
    // No kind was found, so the rejection carries neither kind nor limit, and readers of those
    // fields need a fallback.
    return AttachmentRejection{.name = name, .problem = problem};
  }
  const auto refuse = [&](AttachmentProblem problem, std::optional<qint64> limit = std::nullopt) {
    return AttachmentRejection{.name = name, .problem = problem, .kind = kind, .limit = limit};
  };
  if (*kind == AttachmentKind::image && !policy.images()) return refuse(AttachmentProblem::imagesUnsupported);
  if ((*kind == AttachmentKind::video && !policy.video()) || (*kind == AttachmentKind::audio && !policy.audio()))
    return refuse(AttachmentProblem::mediaUnsupported);
  // Negative sizes are refused as empty too.
  if (size < 1) return refuse(AttachmentProblem::empty);
  // A file of exactly the limit passes. The limit travels with the refusal so that the message can
  // name it.
  if (const qint64 limit = policy.maxBytesFor(*kind); size > limit) return refuse(AttachmentProblem::tooLarge, limit);
  return std::nullopt;
}

}  // namespace tavro
