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
/// host, mailto, and the sms messaging scheme.
bool isOpenableUri(const QUrl& address);

}  // namespace tavro
