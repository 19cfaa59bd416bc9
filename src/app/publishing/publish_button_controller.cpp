#include "publishing/publish_button_controller.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "publishing/publish_status.h"
#include "publishing/publishing_state.h"
#include "chat/publications_controller.h"
#include "chat/chat_controller.h"
#include "creation/creation_preview_controller.h"

namespace tavro {

PublishButtonController::PublishButtonController(QObject* parent) : QObject(parent) {
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, &PublishButtonController::stateChanged);
}

void PublishButtonController::setWorkspace(CreationPreviewController* workspace) {
  if (workspace == workspace_) return;
  if (workspace_) disconnect(workspace_, nullptr, this, nullptr);
  workspace_ = workspace;
  if (workspace_) {
    connect(workspace_, &CreationPreviewController::creationChanged, this, &PublishButtonController::stateChanged);
    connect(workspace_, &CreationPreviewController::chatChanged, this, &PublishButtonController::followChat);
  }
  followChat();
  emit workspaceChanged();
}

void PublishButtonController::followChat() {
  ChatController* now = chat();
  if (now != followed_) {
    if (followed_) {
      disconnect(followed_, nullptr, this, nullptr);
      disconnect(followed_->publications(), nullptr, this, nullptr);
      disconnect(PublishingState::of(followed_), nullptr, this, nullptr);
    }
    followed_ = now;
    if (now) {
      // The creation comes from the workspace; the status from the site and the account.
      connect(now->publications(), &PublicationsController::publicationChanged, this,
              &PublishButtonController::stateChanged);
      connect(now, &ChatController::guestChanged, this, &PublishButtonController::stateChanged);
      connect(now, &ChatController::currentIdChanged, this, &PublishButtonController::stateChanged);
      connect(PublishingState::of(now), &PublishingState::changed, this, &PublishButtonController::stateChanged);
    }
  }
  emit stateChanged();
}

ChatController* PublishButtonController::chat() const { return workspace_ ? workspace_->chat() : nullptr; }

bool PublishButtonController::shown() const {
  if (!chat() || !workspace_ || !workspace_->creation()) return false;
  const Creation& creation = *workspace_->creation();
  return !creation.live() && creation.messageId() && !creation.messageId()->isEmpty();
}

PublishButtonController::Status PublishButtonController::status() const {
  ChatController* chat = this->chat();
  if (!shown() || chat->isGuest()) return Status::Unpublished;
  const Creation& creation = *workspace_->creation();
  switch (publishStatus(chat->publications()->publicationFor(creation), creation)) {
    case PublishStatus::live: return Status::Live;
    case PublishStatus::outdated: return Status::Outdated;
    case PublishStatus::unpublished: break;
  }
  return Status::Unpublished;
}

bool PublishButtonController::publishing() const {
  return shown() && PublishingState::of(chat())->publishing(*workspace_->creation()->messageId());
}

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
  const std::optional<Publication> publication = chat()->publications()->publicationFor(*workspace_->creation());
  return publication ? publication->displayUrl() : QString();
}

}  // namespace tavro
