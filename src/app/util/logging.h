#pragma once
// The logging categories, one per area, all defined in logging.cpp. Lines are
// short diagnostics for developers and never hold tokens or other secrets.

#include <QLoggingCategory>

namespace tavro {

Q_DECLARE_LOGGING_CATEGORY(lcApi)      ///< "tavro.api": mirrors, client identity
Q_DECLARE_LOGGING_CATEGORY(lcAuth)     ///< "tavro.auth": browser sign-in and the human check
Q_DECLARE_LOGGING_CATEGORY(lcBrowser)  ///< "tavro.browser": the embedded browser and preview files
Q_DECLARE_LOGGING_CATEGORY(lcChat)     ///< "tavro.chat": the chat state of a session
Q_DECLARE_LOGGING_CATEGORY(lcDevice)   ///< "tavro.device": device tools
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)  ///< "tavro.desktop": the window's bounds, program links, the link socket
Q_DECLARE_LOGGING_CATEGORY(lcLinks)    ///< "tavro.links": addresses refused or not opened
Q_DECLARE_LOGGING_CATEGORY(lcSession)  ///< "tavro.session": secure storage of the token
Q_DECLARE_LOGGING_CATEGORY(lcStartup)  ///< "tavro.startup": when the first page is on screen (off by default)

}  // namespace tavro
