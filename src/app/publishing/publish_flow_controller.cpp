#include "publishing/publish_flow_controller.h"

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "publishing/publish_status.h"
#include "publishing/publishing_state.h"
#include "chat/chat_controller.h"

namespace tavro {

PublishFlowController::PublishFlowController(QObject* parent) : QObject(parent) {}

void PublishFlowController::setChat(ChatController* chat) {
  if (chat == chat_) return;
  chat_ = chat;
  emit chatChanged();
}

void PublishFlowController::start(const QString& messageId) {
  if (!chat_ || messageId.isEmpty()) return;
  PublishingState* state = PublishingState::of(chat_);
  if (state->publishing(messageId)) return;
  const std::optional<Creation> creation = creationByMessageId(*chat_, messageId);
  if (!creation || creation->live()) return;
  if (chat_->isGuest()) {
    emit accountSheetRequested();
    return;
  }
  const std::optional<Publication> publication = chat_->publicationFor(*creation);
  (void)chat_->loadHostingPartner();  // for the sheet; not awaited
  switch (publishStatus(publication, *creation)) {
    case PublishStatus::live: emit sheetRequested(creation->messageKey(), false, false); return;
    case PublishStatus::outdated: (void)republish(messageId, creation->messageKey()); return;
    case PublishStatus::unpublished: emit nameStepRequested(creation->messageKey()); return;
  }
}

void PublishFlowController::stepFinished(const QString& messageKey, bool accountRequired) {
  if (accountRequired) emit accountSheetRequested();
  else emit sheetRequested(messageKey, true, false);
}

QCoro::Task<> PublishFlowController::republish(QString messageId, QString messageKey) {
  QPointer<PublishFlowController> self(this);
  QPointer<ChatController> chat = chat_;
  QPointer<PublishingState> state = PublishingState::of(chat);
  state->setPublishing(messageId, true);
  std::optional<ApiException> failure;
  try {
    QCoro::Task<Publication> publishing = chat->publish(messageId);
    co_await std::move(publishing);
  } catch (const ApiException& error) {
    failure = error;
  }
  if (state) state->setPublishing(messageId, false);
  if (!self) co_return;
  if (!failure) {
    emit self->sheetRequested(messageKey, true, true);
  } else if (failure->hasCode("account_required")) {
    emit self->accountSheetRequested();
  } else if (!failure->endsSession()) {
    emit self->snack(publishErrorText(AppLocalizations::of(), *failure));
  }
}

}  // namespace tavro
