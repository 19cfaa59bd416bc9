/*
 * Works out a creation card's texts and state from the current creation each time QML reads them,
 * storing nothing itself. Without a creation the texts are empty and the glyph falls back to that
 * of a site.
 */
#include "creation/creation_card_controller.h"

#include "chat/creation_texts.h"
#include "l10n/app_localizations.h"

namespace tavro {

QString CreationCardController::title() const {
  return creation() ? creationTitle(AppLocalizations::of(), *creation()) : QString();
}

QString CreationCardController::meta() const {
  return creation() ? creationMeta(AppLocalizations::of(), *creation()) : QString();
}

QString CreationCardController::stack() const { return creation() ? keyOf(creation()->project().stack()) : QString(); }

QString CreationCardController::kindGlyph() const {
  return creationKindGlyph(creation() ? creation()->kind() : CreationKind::site);
}

bool CreationCardController::published() const {
  // Publications are looked up through the chat, so without a chat the card counts as unpublished.
  return creation() && chat_ && chat_->publications()->publicationFor(*creation()).has_value();
}

QString CreationCardController::accessibleLabel() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  // Returning here keeps the publication suffix off a creation still being written, even when a
  // publication exists for it.
  if (writing()) return l10n.creationBuildingSemantics(title());
  QString label = l10n.creationOpenSemantics(title());
  if (published()) label += QStringLiteral(", ") + l10n.publishLive();
  return label;
}

}  // namespace tavro

#include "moc_creation_card_controller.cpp"
