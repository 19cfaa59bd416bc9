#pragma once
// Opening an address outside the program, through one guarded entry.

#include <QCoro/QCoroTask>
#include <QUrl>
#include <functional>

namespace tavro {

/// Gives true when the address was handed to the system. An opener that
/// suspends must not rely on state captured in the slot: the slot may be
/// replaced while it waits.
using UrlOpener = std::function<QCoro::Task<bool>(QUrl address)>;

/// The one entry through which every feature opens an address outside the
/// program; a replaceable process-wide slot whose value is openInBrowser.
extern UrlOpener urlOpener;

/// Refuses what isOpenableUri refuses, else asks the desktop to open the
/// address; false when it could not.
QCoro::Task<bool> openInBrowser(QUrl address);

/// The kinds of address that may leave the program: http and https with a
/// host, mailto, the sms messaging scheme, and a local file address (no host,
/// not a network share) for the program's own files; never with user info
/// (a name or password before "@").
bool isOpenableUri(const QUrl& address);

/// The narrower kinds for addresses that come from the service or from
/// assistant-written text: http and https with a host, and mailto.
bool isWebOrMailUri(const QUrl& address);

/// Opens an address that came from the service or from a reply (links and
/// sources, publication, partner, invoice, help and console addresses)
/// through urlOpener; anything isWebOrMailUri refuses gives false unopened,
/// so the caller shows its "link couldn't be opened" message.
QCoro::Task<bool> openServiceLink(QUrl address);

/// The address of a page of the service's site: base URL, "/", language
/// code, "/", page path.
QUrl sitePage(const QString& baseUrl, const QString& language, const QString& path);

}  // namespace tavro
