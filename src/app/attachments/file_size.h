#pragma once
// Texts every attachment view shares: the size of a file, the label of its
// kind and the words of a failed upload.

#include <QString>

#include "models/attachment.h"

namespace tavro {

class AppLocalizations;
class ApiException;

/// MiB with one decimal below 10 and none from 10 up; below one MiB whole
/// kilobytes rounded up and held between 1 and 1023 (so 1 byte reads 1 KB).
QString formatFileSize(const AppLocalizations& l10n, qint64 bytes);
QString attachmentKindLabel(const AppLocalizations& l10n, AttachmentKind kind);
/// The icon of a media kind, as a TavroIcon name: "movie" for video,
/// "equalizer" for audio; empty for the other kinds, whose views fall back to
/// their own glyph. Views draw it one unit larger than that glyph.
QString mediaKindIcon(AttachmentKind kind);
/// 413 reads as too large; else the service's word on the "file" field, else its message.
QString uploadErrorMessage(const AppLocalizations& l10n, const ApiException& error);

}  // namespace tavro
