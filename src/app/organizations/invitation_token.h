#pragma once
// The one rule for an organization invitation token, applied wherever a token
// arrives from outside (a program link, the pending invitation).

#include <QString>
#include <optional>

namespace tavro {

/// The trimmed token when it is 6 to 128 characters of A-Z, a-z, 0-9, "_"
/// and "-"; nothing otherwise.
std::optional<QString> cleanInvitationToken(const std::optional<QString>& raw);

}  // namespace tavro
