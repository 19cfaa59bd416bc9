/*
 * Trims a raw token and returns it only when its length and each character fit; otherwise the
 * answer is nothing.
 */
#include "organizations/invitation_token.h"

namespace tavro {

std::optional<QString> cleanInvitationToken(const std::optional<QString>& raw) {
  if (!raw) return std::nullopt;
  const QString token = raw->trimmed();
  if (token.size() < 6 || token.size() > 128) return std::nullopt;
  for (const QChar c : token) {
    const char16_t u = c.unicode();
    // Explicit ASCII ranges, because QChar::isLetterOrNumber would also accept letters such as
    // "é".
    const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                    u == u'_' || u == u'-';
    if (!ok) return std::nullopt;
  }
  return token;
}

}  // namespace tavro
