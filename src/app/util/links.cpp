#include "util/links.h"

#include <QDesktopServices>
#include <QLoggingCategory>

namespace tavro {

namespace {
Q_LOGGING_CATEGORY(lcLinks, "tavro.links")
}

UrlOpener urlOpener = openInBrowser;

QCoro::Task<bool> openInBrowser(QUrl address) {
  if (!isOpenableUri(address)) {
    qCDebug(lcLinks).noquote() << QStringLiteral("Adresse refusée (schéma non permis) : ") + address.scheme();
    co_return false;
  }
  co_return QDesktopServices::openUrl(address);
}

bool isOpenableUri(const QUrl& address) {
  if (!address.isValid()) return false;
  const QString scheme = address.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !address.host().isEmpty();
  return scheme == QLatin1String("mailto") || scheme == QLatin1String("sms");
}

}  // namespace tavro
