#pragma once
// Query values of request paths (identifiers in paths go through
// `ApiClient::segment`): every value the caller gives is encoded, so that no
// text can add a parameter or change which endpoint a request reaches.

#include <QString>

namespace tavro {

/// A query value: reserved characters percent-encoded, a blank as a plus sign.
QString queryComponent(const QString& value);

}  // namespace tavro
