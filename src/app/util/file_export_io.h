#pragma once
// The desktop side of saving files: bytes go into the person's downloads
// folder (the documents folder when there is none) under a name that never
// replaces an existing file. There is no share facility on the desktop.

#include "util/file_export.h"

namespace tavro {

/// Saves into the downloads folder; the desktop ignores mimeType and origin.
/// Throws FileSaveError.
QCoro::Task<SaveResult> saveOrShare(QByteArray bytes, QString name, QString mimeType,
                                    std::optional<QRectF> origin = std::nullopt);

/// Whether a share sheet exists here: never on the desktop, so `saveOrShare`
/// always saves and never answers `downloaded`.
bool shareSupported();

/// The downloads folder, else the documents folder.
QString saveDirectory();

/// Writes bytes under the first free form of name in directory ("name",
/// "name (2).ext", ...), creating the file exclusively so that a file made
/// meanwhile is never replaced. Blocking; throws FileSaveError. Gives the full
/// path in the platform's form.
QString saveInto(const QString& directory, const QByteArray& bytes, const QString& name);

}  // namespace tavro
