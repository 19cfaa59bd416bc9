/*
 * Parses address text strictly and filters it by scheme and host. parseAddress() is the common
 * first step, so empty or malformed text ends as nothing, or as false, in the functions built on
 * it.
 */
#include "models/wire_addresses.h"

namespace tavro {

std::optional<QUrl> parseAddress(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  // The default tolerant mode would repair some malformed input; strict mode makes it invalid, so
  // the next check drops it.
  QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  return url;
}

bool isHttpsWithHost(const QString& text) {
  const auto url = parseAddress(text);
  return url && url->scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !url->host().isEmpty();
}

std::optional<QString> httpsAddressOrNull(const Json& value) {
  auto text = asStringOrNull(value);
  if (!text || !isHttpsWithHost(*text)) return std::nullopt;
  return text;
}

std::optional<QUrl> webAddress(const QString& text, bool requireHost) {
  auto url = parseAddress(text);
  if (!url) return std::nullopt;
  const QString scheme = url->scheme().toLower();
  if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return std::nullopt;
  // Without requireHost, text such as "https:page" passes although it has no host.
  if (requireHost && url->host().isEmpty()) return std::nullopt;
  return url;
}

}  // namespace tavro
