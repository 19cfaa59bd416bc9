/*
 * Defines the logging categories; the startup one begins at info level, so its debug lines stay
 * hidden until a logging rule enables them.
 */
#include "util/logging.h"

namespace tavro {

Q_LOGGING_CATEGORY(lcApi, "tavro.api")
Q_LOGGING_CATEGORY(lcAuth, "tavro.auth")
Q_LOGGING_CATEGORY(lcBrowser, "tavro.browser")
Q_LOGGING_CATEGORY(lcChat, "tavro.chat")
Q_LOGGING_CATEGORY(lcDevice, "tavro.device")
Q_LOGGING_CATEGORY(lcDesktop, "tavro.desktop")
Q_LOGGING_CATEGORY(lcLinks, "tavro.links")
Q_LOGGING_CATEGORY(lcSession, "tavro.session")
Q_LOGGING_CATEGORY(lcStartup, "tavro.startup", QtInfoMsg)

}  // namespace tavro
