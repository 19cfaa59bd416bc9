#pragma once
// Where a creation page may go, and how a page tells its own address and an
// address meant for another program.

#include <QString>
#include <QUrl>
#include <optional>

namespace tavro {

/// The scheme of the documents the program serves to its embedded pages.
inline constexpr char kPreviewScheme[] = "tavro-preview";

/// A navigation of a creation page, other than to the page's own document:
/// the main frame only to about:blank and about:srcdoc, frames only to about,
/// data and blob addresses; nothing for an unreadable address.
bool creationNavigationAllowed(const std::optional<QUrl>& address, bool mainFrame);

/// Whether the engine would hand the address to another program (mail,
/// messaging, any scheme it does not load itself).
bool isOutsideScheme(const QUrl& address);

/// Both addresses present and equal once percent-decoded, ignoring letter case.
bool isSameAddress(const std::optional<QUrl>& a, const std::optional<QUrl>& b);

/// The engine refuses some navigations itself before the page is asked (a
/// top frame sent to a data address, a frame that the document's policy
/// forbids) and says so in the page's console. The refused address (empty
/// when the engine does not name it), or nothing for any other message.
std::optional<QUrl> navigationRefusedByEngine(const QString& consoleMessage);

}  // namespace tavro
