/*
 * Turns the page list of a reply into sources with an address and a title, and derives what is
 * shown or opened from them. sourcesFrom() reads the JSON and hands the result to mergeSources(),
 * which removes empty and repeated addresses. Malformed addresses stay in the list: domain() falls
 * back to their raw text and uri() returns nothing.
 */
#include "models/web_sources.h"

#include <QSet>

#include "models/record_lists.h"
#include "models/wire_addresses.h"

namespace tavro {

WebSource WebSource::fromJson(const Json& value) {
  return WebSource(asString(field(value, "url")).trimmed(), asString(field(value, "title")).trimmed());
}

Json WebSource::toJson() const { return Json{{"url", tavro::toJson(url_)}, {"title", tavro::toJson(title_)}}; }

QString WebSource::domain() const {
  const auto address = parseAddress(url_);
  if (!address || address->host().isEmpty()) return url_;
  QString host = address->host();
  if (host.startsWith(QLatin1String("www."))) host.remove(0, 4);
  return host;
}

QString WebSource::label() const { return title_.isEmpty() ? domain() : title_; }

std::optional<QUrl> WebSource::uri() const { return webAddress(url_, false); }

QList<WebSource> mergeSources(const QList<WebSource>& sources) {
  QList<WebSource> out;
  QSet<QString> seen;
  for (const auto& source : sources) {
    if (source.url().isEmpty() || seen.contains(source.url())) continue;
    seen.insert(source.url());
    out.append(source);
  }
  return out;
}

QList<WebSource> sourcesFrom(const Json& value) {
  return mergeSources(listFrom<WebSource>(value, WebSource::fromJson, [](const WebSource&) { return true; }));
}

}  // namespace tavro
