/*
 * Publishes creations and manages the resulting sites, one request per operation. Publishing
 * addresses a message by id; renaming and unpublishing address a site by slug, checked in
 * `publicationPath` before anything is sent. Answers that carry a publication go through
 * `publicationOf`, so callers get a parsed record or an exception.
 */
#include "api/publication_api.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/operation_support.h"

namespace tavro {

namespace {

// The slug is one path segment, percent-encoded; an empty one (or a dot
// segment, which would leave the folder) names no site and is refused before
// any request.
QString publicationPath(const QString& slug) {
  if (slug.isEmpty() || slug == QLatin1String(".") || slug == QLatin1String("..")) throw ApiException(404, {.code = QStringLiteral("not_found")});
  return QStringLiteral("/api/publications/") + ApiClient::segment(slug);
}

// The publication of an answer; one without a slug or an address is no answer.
Publication publicationOf(const Json& answer) {
  std::optional<Publication> publication = Publication::tryParse(ApiClient::itemOf(answer, "publication"));
  if (!publication) throw ApiException::invalidResponse(200);
  return std::move(*publication);
}

}  // namespace

QCoro::Task<Publication> PublicationApi::publish(QString messageId, std::optional<QString> siteName) {
  // No name means no body at all, whereas a given but empty name is still sent.
  std::optional<Json> body;
  if (siteName) body = Json{{"name", toStd(*siteName)}};
  QCoro::Task<Json> call = api_.callJson(
      "POST", QStringLiteral("/api/messages/") + ApiClient::segment(messageId) + QStringLiteral("/publish"),
      std::move(body));
  const Json answer = co_await std::move(call);
  co_return publicationOf(answer);
}

QCoro::Task<SiteInfo> PublicationApi::site() {
  // With no session sent, an unauthorised answer says nothing about one, so its notification is
  // off too.
  ApiClient::RequestOptions options{.anonymous = true, .notifyUnauthorized = false};
  QCoro::Task<Json> call = api_.request("GET", QStringLiteral("/api/site"), std::move(options));
  const Json answer = co_await std::move(call);
  co_return SiteInfo::fromJson(answer);
}

QCoro::Task<SiteNameCheck> PublicationApi::checkSiteName(QString name, std::optional<QString> slug) {
  // The name "A & B" goes out as A+%26+B, so its ampersand cannot start a second parameter.
  QString path = QStringLiteral("/api/publications/name-check?name=") + queryComponent(name);
  if (slug) path += QStringLiteral("&slug=") + queryComponent(*slug);
  QCoro::Task<Json> call = api_.callJson("GET", std::move(path));
  const Json answer = co_await std::move(call);
  co_return SiteNameCheck::fromJson(asMap(answer), name);
}

QCoro::Task<Publication> PublicationApi::renamePublication(QString slug, QString name) {
  // A refused slug throws inside the coroutine, so the caller meets the exception when awaiting
  // the task, not at the call.
  QString path = publicationPath(slug);
  Json body = {{"name", toStd(name)}};
  QCoro::Task<Json> call = api_.callJson("PATCH", std::move(path), std::move(body));
  const Json answer = co_await std::move(call);
  co_return publicationOf(answer);
}

QCoro::Task<> PublicationApi::unpublish(QString slug) {
  QString path = publicationPath(slug);
  QCoro::Task<Json> call = api_.callJson("DELETE", std::move(path));
  co_await std::move(call);
}

}  // namespace tavro
