/*
 * Builds a site page's address from the service address and the interface language, then hands it
 * to the replaceable opener. Without a server configuration the built-in address is used, and
 * without a locale controller the loaded catalog's locale name.
 */
#include "services/site_pages.h"

#include "l10n/app_localizations.h"
#include "services/locale_controller.h"
#include "api/server_config.h"
#include "util/links.h"

namespace tavro {

QUrl sitePageAddress(const QString& page) {
  const ServerConfig* config = ServerConfig::instance();
  const QString base = config ? config->url() : ServerConfig::builtInDefault();
  const LocaleController* locale = LocaleController::instance();
  const QString language = locale ? locale->language() : AppLocalizations::of().localeName();
  return sitePage(base, language, page);
}

QCoro::Task<bool> openSitePage(QString page) {
  // The slot may be replaced while the opener waits: take it once.
  const UrlOpener opener = urlOpener;
  QCoro::Task<bool> opening = opener(sitePageAddress(page));
  co_return co_await std::move(opening);
}

}  // namespace tavro
