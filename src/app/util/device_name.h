#pragma once
// The name under which this computer signs in ("device_name").

#include <QString>

namespace tavro {

/// "Tavro <platform> (<host>)", without the host part when the host name is
/// empty or a localhost name; at most 120 UTF-16 code units.
QString deviceNameFor(const QString& platformLabel, const QString& hostName);

/// This computer's name, read anew at each call.
QString deviceName();

}  // namespace tavro
