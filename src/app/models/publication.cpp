/*
 * Reads publications, hosting partners and site name checks from JSON, and derives the address
 * texts shown for a publication. Parsing gives nothing when a required text is missing, so an
 * existing Publication has a slug and a url that aren't empty. The url may still fail to parse as
 * an address, which the derived values allow for.
 */
#include "models/publication.h"

#include <QRegularExpression>

#include "build_config.h"
#include "models/wire_addresses.h"

namespace tavro {

std::optional<Publication> Publication::tryParse(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  QString slug = asString(field(value, "slug"));
  QString url = asString(field(value, "url"));
  if (slug.isEmpty() || url.isEmpty()) return std::nullopt;
  return Publication({.slug = std::move(slug),
                      .url = std::move(url),
                      .subdomain = asString(field(value, "subdomain")),
                      .messageId = asStringOrNull(field(value, "message_id")),
                      .version = asIntOrNull(field(value, "version")),
                      .conversationId = asStringOrNull(field(value, "conversation_id"))});
}

QString Publication::displayUrl() const {
  static const QRegularExpression kScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
  // Trimming comes first because the scheme pattern is anchored at the start and would miss after
  // a blank.
  QString text = d_.url.trimmed();
  text.remove(kScheme);
  while (text.endsWith(QLatin1Char('/'))) text.chop(1);
  return text;
}

std::optional<QUrl> Publication::uri() const { return parseAddress(d_.url); }

// The dot is part of the comparison, so the subdomain "shop" does not match a host that begins
// with "shopping".
bool Publication::hasNamedAddress() const {
  if (d_.subdomain.isEmpty()) return false;
  const auto address = uri();
  const QString host = address ? address->host() : QString();
  return host.startsWith(d_.subdomain + QLatin1Char('.'));
}

QString Publication::domain() const {
  // A named address implies that the url parsed, so the optional can be read here. For "shop" five
  // characters are dropped, the name and its dot.
  if (hasNamedAddress()) return uri()->host().mid(d_.subdomain.size() + 1);
  return QUrl(QString::fromUtf8(build::kDefaultBaseUrl)).host();
}

std::optional<HostingPartner> HostingPartner::tryParse(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  QString name = asString(field(value, "name")).trimmed();
  QString url = asString(field(value, "url")).trimmed();
  if (name.isEmpty() || url.isEmpty()) return std::nullopt;
  return HostingPartner(std::move(name), std::move(url));
}

SiteInfo SiteInfo::fromJson(const Json& map) {
  return SiteInfo(HostingPartner::tryParse(field(map, "hosting_partner")));
}

SiteNameCheck SiteNameCheck::fromJson(const Json& map, const QString& askedName) {
  const QString suggestion = asString(field(map, "suggestion")).trimmed();
  const QString name = asString(field(map, "name"));
  // An answer without a name is taken to be about the name that was asked for.
  return SiteNameCheck({.name = name.isEmpty() ? askedName : name,
                        .available = strictFlag(field(map, "available")),
                        .reason = asStringOrNull(field(map, "reason")),
                        .suggestion = suggestion.isEmpty() ? std::nullopt : std::optional<QString>(suggestion)});
}

}  // namespace tavro
