#include "markdown/markdown_links.h"

#include <QClipboard>
#include <QGuiApplication>

#include "l10n/app_localizations.h"
#include "widgets/snack_host.h"

namespace tavro {

void copyLink(const QString& address) {
  if (address.isEmpty()) return;
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) app->clipboard()->setText(address);
  SnackHost* snacks = SnackHost::instance();
  snacks->hide();
  snacks->show(AppLocalizations::of().linkCopied(address));
}

}  // namespace tavro
