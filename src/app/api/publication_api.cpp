#include "api/publication_api.h"

#include "api/api_client.h"
#include "api/operation_support.h"

namespace tavro {

namespace {

QString publicationPath(const QString& slug) { return QStringLiteral("/api/publications/") + ApiClient::segment(slug); }

// The publication of an answer; one without a slug or an address is no answer.
Publication publicationOf(const Json& answer) {
  std::optional<Publication> publication = Publication::tryParse(ApiClient::itemOf(answer, "publication"));
  if (!publication) throw ApiException::invalidResponse(200);
  return std::move(*publication);
}

}  // namespace

QCoro::Task<Publication> PublicationApi::publish(QString messageId, std::optional<QString> siteName) {
  std::optional<Json> body;
  if (siteName) body = Json{{"name", toStd(*siteName)}};
  const Json answer = co_await api_.callJson(
      "POST", QStringLiteral("/api/messages/") + ApiClient::segment(messageId) + QStringLiteral("/publish"),
      std::move(body));
  co_return publicationOf(answer);
}

QCoro::Task<SiteInfo> PublicationApi::site() {
  ApiClient::RequestOptions options{.anonymous = true, .notifyUnauthorized = false};
  const Json answer = co_await api_.request("GET", QStringLiteral("/api/site"), std::move(options));
  co_return SiteInfo::fromJson(answer);
}

QCoro::Task<SiteNameCheck> PublicationApi::checkSiteName(QString name, std::optional<QString> slug) {
  QString path = QStringLiteral("/api/publications/name-check?name=") + queryComponent(name);
  if (slug) path += QStringLiteral("&slug=") + queryComponent(*slug);
  const Json answer = co_await api_.callJson("GET", std::move(path));
  co_return SiteNameCheck::fromJson(asMap(answer), name);
}

QCoro::Task<Publication> PublicationApi::renamePublication(QString slug, QString name) {
  Json body = {{"name", toStd(name)}};
  const Json answer = co_await api_.callJson("PATCH", publicationPath(slug), std::move(body));
  co_return publicationOf(answer);
}

QCoro::Task<> PublicationApi::unpublish(QString slug) { co_await api_.callJson("DELETE", publicationPath(slug)); }

}  // namespace tavro
