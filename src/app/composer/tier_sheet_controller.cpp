/*
 * Builds the rows and the note of the tier sheet from the chat state. Setting the chat, a change
 * of tier, rules, guest status or limits, and a language change all end in one full rebuild, so no
 * row is ever patched alone. Choosing a tier only passes it to the chat; the selected mark moves
 * when the composer state reports the change and the rebuild runs.
 */
#include "composer/tier_sheet_controller.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"

namespace tavro {

// The standard tier carries the app's own title. The return after the switch covers a value
// outside the three enumerators.
QString composerTierName(const AppLocalizations& l10n, TavroTier tier) {
  switch (tier) {
    case TavroTier::quick: return l10n.tierQuick();
    case TavroTier::standard: return l10n.appTitle();
    case TavroTier::complex: return l10n.tierComplex();
  }
  return l10n.appTitle();
}

QString composerTierDescription(const AppLocalizations& l10n, TavroTier tier) {
  switch (tier) {
    case TavroTier::quick: return l10n.tierQuickDescription();
    case TavroTier::standard: return l10n.tierDefaultDescription();
    case TavroTier::complex: return l10n.tierComplexDescription();
  }
  return l10n.tierDefaultDescription();
}

TierSheetController::TierSheetController(QObject* parent)
    : QObject(parent), options_(new TierOptionListModel(this)) {
  // Labels are stored in the rows as finished text, so a new language needs a rebuild.
  if (L10n* host = L10n::instance()) connect(host, &L10n::languageChanged, this, &TierSheetController::refresh);
}

void TierSheetController::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  // The signals come from three objects, so each is disconnected; otherwise the previous chat
  // would go on triggering rebuilds.
  if (chat_) {
    disconnect(chat_, nullptr, this, nullptr);
    disconnect(chat_->composer(), nullptr, this, nullptr);
    disconnect(chat_->guestLimits(), nullptr, this, nullptr);
  }
  chat_ = chat;
  if (chat) {
    connect(chat->composer(), &ComposerState::tierChanged, this, &TierSheetController::refresh);
    connect(chat->composer(), &ComposerState::rulesChanged, this, &TierSheetController::refresh);
    connect(chat, &ChatController::guestChanged, this, &TierSheetController::refresh);
    connect(chat->guestLimits(), &GuestLimitsController::changed, this, &TierSheetController::refresh);
  }
  emit chatChanged();
  // Also runs for a null chat, which empties the rows and the note.
  refresh();
}

bool TierSheetController::choose(ComposerState::Tier tier) {
  return chat_ && chat_->setTier(static_cast<TavroTier>(tier));
}

void TierSheetController::refresh() {
  QList<TierOption> rows;
  QString note;
  if (chat_) {
    const AppLocalizations& l10n = AppLocalizations::of();
    const bool guest = chat_->guest();
    const QString lockLabel = guest ? l10n.tierLockGuest() : l10n.tierLockPlan();
    bool anyLocked = false;
    for (TavroTier tier : {TavroTier::quick, TavroTier::standard, TavroTier::complex}) {
      // The lock label is filled in for free rows too, so a view must go by the locked flag and
      // not by the label being empty.
      TierOption row{.tier = tier,
                     .label = composerTierName(l10n, tier),
                     .description = composerTierDescription(l10n, tier),
                     .selected = chat_->composer()->tier() == tier,
                     .locked = !chat_->guestLimits()->isTierAllowed(tier),
                     .lockLabel = lockLabel};
      row.accessibleName = row.locked ? l10n.tierLockedSemantics(row.label, lockLabel) : row.label;
      anyLocked = anyLocked || row.locked;
      rows.append(std::move(row));
    }
    // One locked tier is enough: with only complex locked, two rows stay free and the note still
    // shows.
    if (anyLocked) note = guest ? l10n.tierLockedNoteGuest() : l10n.tierLockedNote();
  }
  options_->assign(std::move(rows));
  if (note != note_) {
    note_ = note;
    emit noteChanged();
  }
}

}  // namespace tavro

#include "moc_tier_sheet_controller.cpp"
