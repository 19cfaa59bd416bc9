#pragma once
// Publishing a creation under a site name, and the sites it makes.

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>

#include "models/publication.h"

namespace tavro {

class ApiClient;

class PublicationApi {
 public:
  explicit PublicationApi(ApiClient& api) : api_(api) {}

  /// Publishes the creation of an assistant message, under `siteName` when given.
  QCoro::Task<Publication> publish(QString messageId, std::optional<QString> siteName = {});
  /// Who hosts published sites; asked without the session token.
  QCoro::Task<SiteInfo> site();
  /// `slug` names the site being renamed, whose own name counts as available.
  QCoro::Task<SiteNameCheck> checkSiteName(QString name, std::optional<QString> slug = {});
  QCoro::Task<Publication> renamePublication(QString slug, QString name);
  QCoro::Task<> unpublish(QString slug);

 private:
  ApiClient& api_;
};

}  // namespace tavro
