#pragma once
// What the embedded browser needs before the application object exists. The
// engine itself is not loaded here: the Tavro.Browser module (src/app/browser)
// brings it in when the first page is shown.

#include <QList>
#include <QUrl>

namespace tavro {

/// Prepares the process for the browser engine; must run before the
/// application object exists: shared OpenGL contexts and the OpenGL scene
/// graph the engine draws into. Also removes the preview folders that ended
/// runs left behind. No page reaches this computer or its local network by
/// any means the engine has (redirects, WebRTC, WebSocket): those hosts do
/// not resolve, except the local origins given, and WebRTC sends nothing
/// over UDP.
void prepareEmbeddedBrowser(const QList<QUrl>& localOrigins);
/// With the origins of this build's service, mirrors and preview libraries
/// that are local (a local development service, whose pages previews show).
void prepareEmbeddedBrowser();
/// Whether prepareEmbeddedBrowser ran in this process.
bool embeddedBrowserPrepared();

}  // namespace tavro
