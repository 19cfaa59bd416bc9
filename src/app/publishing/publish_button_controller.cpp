/*
 * Turns the message id, version, guest flag and writing flag of one creation, together with the
 * sites it may be published on, into what a publish button displays. Each setter ignores an
 * unchanged value, then emits its own signal and the shared stateChanged, because the derived
 * getters store nothing and work out their result on every read. shown() gates status() and
 * publishing(), which in turn decide the labels, the tooltip and the address. Changes in
 * PublicationsController, in PublishingState and of the language feed the same stateChanged.
 */
#include "publishing/publish_button_controller.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "publishing/publish_status.h"
#include "publishing/publishing_state.h"
#include "chat/publications_controller.h"

namespace tavro {

// The labels and tooltips are translated when they are read, so a language change has to announce
// them again although no field here changed.
PublishButtonController::PublishButtonController(QObject* parent) : QObject(parent) {
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, &PublishButtonController::stateChanged);
}

void PublishButtonController::setPublications(PublicationsController* publications) {
  if (publications == publications_) return;
  // Both sources of the old sites are cut, the controller and its PublishingState, else changes
  // there would keep refreshing a button that now follows other sites.
  if (publications_) {
    disconnect(publications_, nullptr, this, nullptr);
    disconnect(PublishingState::of(publications_), nullptr, this, nullptr);
  }
  publications_ = publications;
  if (publications_) {
    // The status follows the site (and the account and the open conversation, below).
    connect(publications_, &PublicationsController::publicationChanged, this, &PublishButtonController::stateChanged);
    connect(PublishingState::of(publications_), &PublishingState::changed, this,
            &PublishButtonController::stateChanged);
  }
  emit publicationsChanged();
  emit stateChanged();
}

void PublishButtonController::setGuest(bool guest) {
  if (guest == guest_) return;
  guest_ = guest;
  emit guestChanged();
  emit stateChanged();
}

void PublishButtonController::setConversationId(const QString& conversationId) {
  if (conversationId == conversationId_) return;
  conversationId_ = conversationId;
  emit conversationIdChanged();
  emit stateChanged();
}

void PublishButtonController::setMessageId(const QString& messageId) {
  if (messageId == messageId_) return;
  messageId_ = messageId;
  emit messageIdChanged();
  emit stateChanged();
}

void PublishButtonController::setVersion(int version) {
  if (version == version_) return;
  version_ = version;
  emit versionChanged();
  emit stateChanged();
}

void PublishButtonController::setWriting(bool writing) {
  if (writing == writing_) return;
  writing_ = writing;
  emit writingChanged();
  emit stateChanged();
}

bool PublishButtonController::shown() const { return publications_ && !writing_ && !messageId_.isEmpty(); }

// A hidden button or a guest gets Unpublished before publications_ is used; past that test shown()
// has ruled out null sites and an empty message id.
PublishButtonController::Status PublishButtonController::status() const {
  if (!shown() || guest_) return Status::Unpublished;
  switch (publishStatus(publications_->publicationForMessage(messageId_), messageId_, version_)) {
    case PublishStatus::live: return Status::Live;
    case PublishStatus::outdated: return Status::Outdated;
    case PublishStatus::unpublished: break;
  }
  return Status::Unpublished;
}

// Ignores guest_. shown() has to come first, because PublishingState::of() returns null for null
// sites.
bool PublishButtonController::publishing() const {
  return shown() && PublishingState::of(publications_)->publishing(messageId_);
}

// A running republication wins over the status. Live shares the text of Unpublished, so only
// Outdated reads differently.
QString PublishButtonController::label() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  if (publishing()) return l10n.publishing();
  return status() == Status::Outdated ? l10n.publishUpdate() : l10n.publishAction();
}

QString PublishButtonController::shortLabel() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  if (publishing()) return l10n.publishing();
  return status() == Status::Outdated ? l10n.publishUpdateShort() : l10n.publishAction();
}

QString PublishButtonController::tooltip() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  switch (status()) {
    case Status::Live: {
      const QString shownAddress = address();
      return shownAddress.isEmpty() ? l10n.publishLiveTooltip()
                                    : l10n.publishLiveTooltip() + QLatin1Char('\n') + shownAddress;
    }
    case Status::Outdated: return l10n.publishUpdateTooltip();
    case Status::Unpublished: break;
  }
  return l10n.publishTooltip();
}

QString PublishButtonController::address() const {
  if (status() != Status::Live) return QString();
  // The status has just found this publication; the lookup is repeated because status() returns
  // only the enum.
  const std::optional<Publication> publication = publications_->publicationForMessage(messageId_);
  return publication ? publication->displayUrl() : QString();
}

}  // namespace tavro

#include "moc_publish_button_controller.cpp"
