/*
 * Copies an address first, then replaces the current snack with a confirmation naming it.
 */
#include "markdown/markdown_links.h"

#include "l10n/app_localizations.h"
#include "util/clipboard.h"
#include "util/snack_host.h"

namespace tavro {

void copyLink(const QString& address) {
  // Returning here keeps the clipboard's earlier content and any snack showing.
  if (address.isEmpty()) return;
  copyToClipboard(address);
  SnackHost* snacks = SnackHost::instance();
  snacks->hide();
  snacks->show(AppLocalizations::of().linkCopied(address));
}

}  // namespace tavro

#include "moc_markdown_links.cpp"
