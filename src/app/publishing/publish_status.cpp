/*
 * Compares a creation with its stored publication, words a failed publication, and wraps
 * publishing and link opening in small coroutines. The button and the flow controller both rely on
 * publishStatus(), so they judge a creation by the same rule.
 */
#include "publishing/publish_status.h"

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "models/wire_addresses.h"
#include "chat/publications_controller.h"
#include "util/links.h"

namespace tavro {

PublishStatus publishStatus(const std::optional<Publication>& publication, const Creation& creation) {
  return publishStatus(publication, creation.messageId(), creation.version());
}

PublishStatus publishStatus(const std::optional<Publication>& publication, const std::optional<QString>& messageId,
                            qint64 version) {
  if (!publication) return PublishStatus::unpublished;
  // A message id in the publication settles the matter and the version is ignored. Without one the
  // versions decide: a publication at version 3 is outdated for a creation at version 4.
  if (publication->messageId())
    return publication->messageId() == messageId ? PublishStatus::live : PublishStatus::outdated;
  return publication->version() == std::optional<qint64>(version) ? PublishStatus::live : PublishStatus::outdated;
}

QString publishErrorText(const AppLocalizations& l10n, const ApiException& error) {
  // Tested before the status code, so a limit refusal keeps its own text even when it arrives as a
  // 429.
  if (error.hasCode("publication_limit")) {
    const std::optional<QString>& own = error.serverMessage();
    return own && !own->trimmed().isEmpty() ? *own : l10n.publishLimit();
  }
  if (error.statusCode() == 429) return l10n.publishTooMany();
  return l10n.publishFailed(error.message(l10n));
}

// sites must not be null at the call. The flag is only ever set to true, so the caller has to
// start it at false.
QCoro::Task<> publishOrAskAccount(QPointer<PublicationsController> sites, QString messageId,
                                  std::optional<QString> name, bool* accountRequired) {
  try {
    QCoro::Task<Publication> publishing = sites->publish(std::move(messageId), std::move(name));
    co_await std::move(publishing);
  } catch (const ApiException& error) {
    if (!error.hasCode("account_required")) throw;
    *accountRequired = true;
  }
}

QCoro::Task<bool> openSiteAddress(QString address) {
  const std::optional<QUrl> url = webAddress(address.trimmed(), true);
  if (!url) co_return false;
  QCoro::Task<bool> opening = openServiceLink(*url);
  co_return co_await std::move(opening);
}

}  // namespace tavro
