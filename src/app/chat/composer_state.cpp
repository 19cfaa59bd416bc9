/*
 * Stores the state of the message being written and signals a value only when it really differs.
 * The text passes through changeText. Research and the too-long flag are computed from stored
 * state plus the Rules callbacks, so the methods that touch either end with signalDerived, which
 * compares them with the values last announced. A recheck that locks the current tier leaves it
 * selected until ensureTierAllowed is called.
 */
#include "chat/composer_state.h"

#include <QMetaMethod>

#include "attachments/composer_attachments.h"

namespace tavro {

// tierChoice casts a TavroTier straight to Tier, so the numeric values must stay equal; reordering
// one enum alone stops the build here.
static_assert(int(ComposerState::Tier::quick) == int(TavroTier::quick) &&
              int(ComposerState::Tier::standard) == int(TavroTier::standard) &&
              int(ComposerState::Tier::complex) == int(TavroTier::complex));

namespace {

constexpr std::array<TavroTier, 3> kTiers{TavroTier::quick, TavroTier::standard, TavroTier::complex};

}  // namespace

ComposerState::ComposerState(ComposerAttachments* attachments, TavroTier tier, QObject* parent)
    : QObject(parent), attachments_(attachments), tier_(tier) {}

void ComposerState::setRules(Rules rules) {
  rules_ = std::move(rules);
  recheck();
}

ComposerState::Allowed ComposerState::allowedNow() const {
  Allowed allowed;
  for (size_t i = 0; i < kTiers.size(); ++i) allowed.tiers[i] = isTierAllowed(kTiers[i]);
  allowed.research = researchAllowed();
  allowed.textLimit = textLimit();
  return allowed;
}

void ComposerState::recheck() {
  const Allowed now = allowedNow();
  const bool changed = now != allowed_;
  // Stored before the signal, so a recheck started by a listener compares with the new rules.
  allowed_ = now;
  if (changed) emit rulesChanged();
  signalDerived();
}

void ComposerState::signalDerived() {
  // Rules can switch this off while researchOn_ stays true; research then returns by itself once
  // it is allowed again.
  const bool research = this->research();
  if (research != shownResearch_) {
    shownResearch_ = research;
    emit researchChanged();
  }
  const bool tooLong = inputTooLong();
  if (tooLong != shownTooLong_) {
    shownTooLong_ = tooLong;
    emit inputTooLongChanged();
  }
}

void ComposerState::setText(const QString& text) {
  if (text == text_) return;
  changeText(text);
  signalDerived();
}

void ComposerState::replaceText(const QString& text) {
  if (isSignalConnected(QMetaMethod::fromSignal(&ComposerState::replaceRequested)))
    emit replaceRequested(text);
  else
    setText(text);
}

void ComposerState::changeText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  emit textChanged();
}

void ComposerState::startEditing(const ChatMessage& message, const QString& text) {
  const bool changed = !editing_ || editing_->localKey() != message.localKey();
  if (!draftBeforeEdit_) draftBeforeEdit_ = text_;
  // Set before changeText, so a listener of textChanged already sees the edit in progress.
  editing_ = message;
  changeText(text);
  if (changed) emit editingChanged();
  signalDerived();
}

void ComposerState::endEditing() {
  if (!editing_) return;
  editing_.reset();
  changeText(draftBeforeEdit_.value_or(QString()));
  draftBeforeEdit_.reset();
  emit editingChanged();
  signalDerived();
}

bool ComposerState::isTierAllowed(TavroTier tier) const { return !rules_.tierAllowed || rules_.tierAllowed(tier); }

bool ComposerState::setTier(TavroTier tier) {
  if (!isTierAllowed(tier)) return false;
  if (tier != tier_) {
    tier_ = tier;
    emit tierChanged();
  }
  return true;
}

void ComposerState::ensureTierAllowed() {
  if (isTierAllowed(tier_)) return;
  // setTier reports whether the tier was accepted, which ends the search; if no tier is allowed,
  // the current one stays.
  if (setTier(TavroTier::standard)) return;
  for (TavroTier tier : kTiers)
    if (setTier(tier)) return;
}

bool ComposerState::researchAllowed() const { return !rules_.researchAllowed || rules_.researchAllowed(); }

void ComposerState::setResearch(bool on) {
  if (on && !researchAllowed()) return;
  if (researchOn_ == on) return;
  researchOn_ = on;
  signalDerived();
}

std::optional<qint64> ComposerState::textLimit() const { return rules_.textLimit ? rules_.textLimit() : std::nullopt; }

bool ComposerState::inputTooLong() const {
  const std::optional<qint64> limit = textLimit();
  // Outer whitespace is not counted and the limit itself still fits: with a limit of 10, 10
  // characters pass and 11 are too long.
  return limit && text_.trimmed().size() > *limit;
}

}  // namespace tavro

#include "moc_composer_state.cpp"
