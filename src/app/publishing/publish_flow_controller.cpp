#include "publishing/publish_flow_controller.h"

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "publishing/publish_status.h"
#include "publishing/publishing_state.h"
#include "chat/chat_controller.h"
#include "services/notice_controller.h"
#include "chat/publications_controller.h"

namespace tavro {

namespace {

QString publishRefusalText(const ApiException& error) { return publishErrorText(AppLocalizations::of(), error); }

}  // namespace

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
  PublicationsController* sites = chat_->publications();
  const std::optional<Publication> publication = sites->publicationFor(*creation);
  (void)sites->loadHostingPartner();  // for the sheet; not awaited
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
  bool accountRequired = false;
  QCoro::Task<> publishing =
      publishOrAskAccount(chat->publications(), messageId, std::nullopt, &accountRequired);
  QCoro::Task<bool> reporting =
      NoticeController::instance()->reportFailure(std::move(publishing), this, &publishRefusalText);
  const bool published = co_await std::move(reporting);
  if (state) state->setPublishing(messageId, false);
  if (!self) co_return;
  if (published) emit self->sheetRequested(messageKey, true, true);
  else if (accountRequired) emit self->accountSheetRequested();
}

}  // namespace tavro
