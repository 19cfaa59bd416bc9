#pragma once
// Pages of the service's site in the interface language, opened in the
// system browser through the one replaceable opener (`urlOpener`).

#include <QCoro/QCoroTask>
#include <QUrl>

namespace tavro {

/// The current service address, "/", the interface language, "/", the page.
QUrl sitePageAddress(const QString& page);

/// Opens the page; false when the opener refused or failed.
QCoro::Task<bool> openSitePage(QString page);

}  // namespace tavro
