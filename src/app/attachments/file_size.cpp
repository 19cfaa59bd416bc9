/*
 * Turns sizes, kinds and upload errors into localized text, and media kinds into icon names,
 * without keeping any state.
 */
#include "attachments/file_size.h"

#include <algorithm>

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/count_format.h"
#include "util/format.h"

namespace tavro {

QString formatFileSize(const AppLocalizations& l10n, qint64 bytes) {
  constexpr qint64 kMiB = 1048576;
  if (bytes >= kMiB) {
    const double mib = double(bytes) / double(kMiB);
    return l10n.sizeMegabytes(formatDecimal(mib, mib < 10 ? 1 : 0, l10n.localeName()));
  }
  // Adding 1023 before dividing rounds up: 1500 bytes give 2523 / 1024 = 2. The upper bound
  // matters just below one MiB, where 1048575 bytes would round up to 1024.
  const qint64 kilobytes = std::clamp<qint64>((std::max<qint64>(bytes, 0) + 1023) / 1024, 1, 1023);
  return l10n.sizeKilobytes(formatCount(kilobytes, l10n.localeName()));
}

QString attachmentKindLabel(const AppLocalizations& l10n, AttachmentKind kind) {
  switch (kind) {
    case AttachmentKind::image: return l10n.attachKindImage();
    case AttachmentKind::pdf: return l10n.attachKindPdf();
    case AttachmentKind::text: return l10n.attachKindText();
    case AttachmentKind::document: return l10n.attachKindDocument();
    case AttachmentKind::video: return l10n.attachKindVideo();
    case AttachmentKind::audio: return l10n.attachKindAudio();
  }
  // Reached only by a value outside the enumerators.
  return l10n.attachKindText();
}

QString uploadErrorMessage(const AppLocalizations& l10n, const ApiException& error) {
  // Tested first, so a "file" field error in the same reply does not replace the size message.
  if (error.statusCode() == 413) return l10n.attachTooLargeGeneric();
  if (const std::optional<QString> field = error.fieldError(QStringLiteral("file"))) return *field;
  return error.message(l10n);
}

QString mediaKindIcon(AttachmentKind kind) {
  switch (kind) {
    case AttachmentKind::video: return QStringLiteral("movie");
    case AttachmentKind::audio: return QStringLiteral("equalizer");
    default: return {};
  }
}

}  // namespace tavro
