#pragma once
// Whether a creation is on the web, the text of a failed publication, and
// the one guarded way to open an address that the service names for a site.

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

#include "models/creation.h"
#include "models/publication.h"

namespace tavro {

class ApiException;
class AppLocalizations;
class PublicationsController;

enum class PublishStatus { unpublished, live, outdated };

/// Against the publication stored for the creation's conversation: by message
/// id when the publication names one, else by version.
PublishStatus publishStatus(const std::optional<Publication>& publication, const Creation& creation);
/// The same for the creation of message `messageId` at `version`.
PublishStatus publishStatus(const std::optional<Publication>& publication, const std::optional<QString>& messageId,
                            qint64 version);

/// The published-sites limit (the service's text when it has one), too many
/// publications (429), else "Couldn't publish: " and the error's text.
QString publishErrorText(const AppLocalizations& l10n, const ApiException& error);

/// Publishes; a refusal that asks for an account sets `accountRequired`
/// (which must outlive the call) instead of throwing. Throws ApiException.
QCoro::Task<> publishOrAskAccount(QPointer<PublicationsController> sites, QString messageId,
                                  std::optional<QString> name, bool* accountRequired);

/// The site's or the hosting partner's address, opened only when it is http
/// or https with a host (both come from the service, the partner's from an
/// unauthenticated answer); false when refused or not opened.
QCoro::Task<bool> openSiteAddress(QString address);

}  // namespace tavro
