#pragma once
// What a server preview may reach: the public web, never this computer or its
// local network. The same rule judges the page's navigations and every
// request its scripts make.

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace tavro {

/// Whether the host names this computer or a local network: "localhost" and
/// names under ".localhost" or ".local", the private, loopback, link-local,
/// shared and "this network" IPv4 ranges, and the IPv6 loopback,
/// unspecified, link-local and unique-local addresses, IPv4 written inside
/// IPv6 judged as IPv4. Brackets and one final dot are ignored.
bool isLocalNetworkHost(const QString& host);

/// A navigation of the server preview page: http and https to a public host,
/// about anywhere, blob and data only inside a frame; nothing else.
bool serverPreviewNavigationAllowed(const std::optional<QUrl>& address, bool mainFrame);

/// Any request of a server preview page (scripts' fetch and XHR, WebSocket,
/// images, forms, frames): http, https, ws and wss to a public host, and the
/// schemes that never leave the engine (about, data, blob, the program's
/// own preview documents).
bool serverPreviewRequestAllowed(const QUrl& address);

/// Host-resolver rules of the browser engine that make every name and
/// address of this computer or its local network unresolvable, so that no
/// connection reaches them whatever asks (a redirected request, WebRTC over
/// TCP), except the origins given (a local service's own). Hosts are judged
/// by their text, as isLocalNetworkHost does, with wildcard patterns: names
/// whose first label reads like a local address ("10.example.com") are
/// refused too, and every IPv4 address written inside IPv6.
QString localNetworkResolverRules(const QList<QUrl>& allowedOrigins);

}  // namespace tavro
