/*
 * Decides by scheme, host and user info whether an address may be opened, then hands it to the
 * desktop. Service addresses pass the narrower check first and then go through the `urlOpener`
 * slot, whose initial function applies the wider check again. A refusal and a failed hand-over
 * both end as false.
 */
#include "util/links.h"

#include <QDesktopServices>

#include "util/logging.h"

namespace tavro {

UrlOpener urlOpener = openInBrowser;

QCoro::Task<bool> openInBrowser(QUrl address) {
  if (!isOpenableUri(address)) {
    qCDebug(lcLinks).noquote() << QStringLiteral("Adresse refusée (schéma ou identifiants non permis) : ") +
                                      address.scheme();
    co_return false;
  }
  if (!QDesktopServices::openUrl(address)) {
    qCDebug(lcLinks).noquote() << QStringLiteral("Ouverture impossible (") + address.toString() +
                                      QStringLiteral(") : le système a refusé");
    co_return false;
  }
  co_return true;
}

bool isOpenableUri(const QUrl& address) {
  if (!address.isValid()) return false;
  // "https://tavro.site@evil.example/" reads as our site but goes to another.
  if (!address.userName().isEmpty() || !address.password().isEmpty()) return false;
  const QString scheme = address.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !address.host().isEmpty();
  // A network share can also be written with an empty host and a path such as "//server/share", so
  // the path is tested too.
  if (scheme == QLatin1String("file"))
    return address.host().isEmpty() && !address.path().startsWith(QLatin1String("//"));
  return scheme == QLatin1String("mailto") || scheme == QLatin1String("sms");
}

bool isWebOrMailUri(const QUrl& address) {
  const QString scheme = address.scheme().toLower();
  const bool kind =
      scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
  // Both tests are needed: the scheme list drops file and sms, and isOpenableUri adds the host and
  // user info rules.
  return kind && isOpenableUri(address);
}

QCoro::Task<bool> openServiceLink(QUrl address) {
  if (!isWebOrMailUri(address)) {
    qCDebug(lcLinks).noquote() << QStringLiteral("Adresse refusée (schéma non permis) : ") + address.scheme();
    co_return false;
  }
  co_return co_await urlOpener(address);
}

QUrl sitePage(const QString& baseUrl, const QString& language, const QString& path) {
  // Plain concatenation: a base that already ends in "/" would give a double slash.
  return QUrl(baseUrl + QLatin1Char('/') + language + QLatin1Char('/') + path);
}

}  // namespace tavro
