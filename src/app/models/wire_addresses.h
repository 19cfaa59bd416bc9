#pragma once
// Addresses that the service sends. An address that the interface may open
// later is kept only when it is https with a host.

#include <QString>
#include <QUrl>
#include <optional>

#include "models/json.h"

namespace tavro {

/// The text parsed as an address; nothing when empty or malformed.
std::optional<QUrl> parseAddress(const QString& text);

/// True for an address with scheme https (any case) and a non-empty host.
bool isHttpsWithHost(const QString& text);

/// The value's text when it is an https address with a host, else nothing.
std::optional<QString> httpsAddressOrNull(const Json& value);

/// The address when its scheme is http or https (and, when asked, it has a host).
std::optional<QUrl> webAddress(const QString& text, bool requireHost);

}  // namespace tavro
