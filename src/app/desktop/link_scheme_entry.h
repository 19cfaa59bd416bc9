#pragma once
// The `tavro` link scheme for this user: a desktop entry in the user's
// applications folder (MimeType=x-scheme-handler/tavro), written at each
// start so that a moved program keeps working links, and made the scheme's
// default through xdg-mime when that tool is there.

#include <QString>
#include <optional>

namespace tavro {

/// The entry's text for a program at `executable`.
QString linkSchemeEntryText(const QString& executable);
/// Writes the entry; its path, or nothing when it could not be written.
std::optional<QString> writeLinkSchemeEntry(const QString& executable);
/// The entry, then xdg-mime in the background; never fails, skipped in a
/// flatpak (the package brings its own entry).
void registerLinkScheme();

}  // namespace tavro
