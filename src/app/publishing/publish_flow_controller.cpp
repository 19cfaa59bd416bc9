/*
 * Decides what pressing a publish button leads to, and runs a republication itself. start() finds
 * the creation by its message id and, unless there is nothing to do, either emits one of three
 * request signals or starts republish(), a coroutine whose failures are reported through
 * NoticeController. The busy mark lives in the PublishingState of the sites and not here, so the
 * buttons see it and it can outlast this controller.
 */
#include "publishing/publish_flow_controller.h"

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "publishing/publish_status.h"
#include "publishing/publishing_state.h"
#include "chat/message_list_model.h"
#include "services/notice_controller.h"
#include "chat/publications_controller.h"

namespace tavro {

namespace {

QString publishRefusalText(const ApiException& error) { return publishErrorText(AppLocalizations::of(), error); }

}  // namespace

PublishFlowController::PublishFlowController(QObject* parent) : QObject(parent) {}

void PublishFlowController::setPublications(PublicationsController* publications) {
  if (publications == publications_) return;
  publications_ = publications;
  emit publicationsChanged();
}

void PublishFlowController::setMessages(MessageListModel* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

void PublishFlowController::setGuest(bool guest) {
  if (guest == guest_) return;
  guest_ = guest;
  emit guestChanged();
}

void PublishFlowController::start(const QString& messageId) {
  if (!publications_ || !messages_ || messageId.isEmpty()) return;
  PublishingState* state = PublishingState::of(publications_);
  // Pressing again while the republication of that message runs does nothing, which keeps two
  // requests for it from overlapping.
  if (state->publishing(messageId)) return;
  const std::optional<Creation> creation = creationByMessageId(*messages_, messageId);
  if (!creation || creation->live()) return;
  // Comes after the creation checks, so a guest is asked for an account only when there is a
  // creation to publish, and before any request is made.
  if (guest_) {
    emit accountSheetRequested();
    return;
  }
  PublicationsController* sites = publications_;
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

// The ids are taken by value because the coroutine runs on after start() has returned.
// publications_ must be set on entry: state is used before the first suspension.
QCoro::Task<> PublishFlowController::republish(QString messageId, QString messageKey) {
  QPointer<PublishFlowController> self(this);
  QPointer<PublicationsController> sites = publications_;
  QPointer<PublishingState> state = PublishingState::of(sites);
  state->setPublishing(messageId, true);
  bool accountRequired = false;
  QCoro::Task<> publishing = publishOrAskAccount(sites, messageId, std::nullopt, &accountRequired);
  QCoro::Task<bool> reporting =
      NoticeController::instance()->reportFailure(std::move(publishing), this, &publishRefusalText);
  const bool published = co_await std::move(reporting);
  // Cleared before self is checked: the sites can outlive this controller, and a mark left behind
  // would keep their buttons busy and make start() ignore this message.
  if (state) state->setPublishing(messageId, false);
  if (!self) co_return;
  if (published) emit self->sheetRequested(messageKey, true, true);
  else if (accountRequired) emit self->accountSheetRequested();
}

}  // namespace tavro

#include "moc_publish_flow_controller.cpp"
