/*
 * Runs the step that picks a name for a first publication and then publishes. Setting the
 * publications, the messages or the message key discards the current name controller and tries to
 * build a new one, which succeeds once all three are set and the key leads to a creation. That
 * controller sends its name checks back through the publications object. submit() starts the
 * publish() coroutine, which ends either in finished() or in a refusal shown under the name field
 * or on the error line.
 */
#include "publishing/site_name_step_controller.h"

#include "api/api_error.h"
#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "publishing/publish_status.h"
#include "publishing/publishing_state.h"
#include "publishing/site_name_controller.h"
#include "chat/conversation_list_controller.h"
#include "chat/message_list_model.h"
#include "chat/publications_controller.h"

namespace tavro {

// The title is localised and notifies through sourceChanged, so a language change re-emits that
// signal.
SiteNameStepController::SiteNameStepController(QObject* parent) : QObject(parent) {
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, &SiteNameStepController::sourceChanged);
}

SiteNameStepController::~SiteNameStepController() {
  if (names_) names_->dispose();
}

void SiteNameStepController::setPublications(PublicationsController* publications) {
  if (publications == publications_) return;
  publications_ = publications;
  // The rebuild comes before the signal, so bindings that react to sourceChanged already read the
  // new names_.
  restart();
  emit sourceChanged();
}

void SiteNameStepController::setMessages(MessageListModel* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  restart();
  emit sourceChanged();
}

// Neither this setter nor setConversationId() rebuilds the name: the conversation's title counts
// at the moment makeNames() runs, and a later change leaves the proposal as it is.
void SiteNameStepController::setConversations(ConversationListController* conversations) {
  if (conversations == conversations_) return;
  conversations_ = conversations;
  emit sourceChanged();
}

void SiteNameStepController::setConversationId(const QString& conversationId) {
  if (conversationId == conversationId_) return;
  conversationId_ = conversationId;
  emit sourceChanged();
}

void SiteNameStepController::setMessageKey(const QString& key) {
  if (key == messageKey_) return;
  messageKey_ = key;
  restart();
  emit sourceChanged();
}

// Each opening of the step starts over with its own name field.
void SiteNameStepController::restart() {
  if (names_) names_->dispose();
  // dispose() does not delete the object at once, so the pointer is cleared by hand; otherwise
  // makeNames() would find it set and return early.
  names_ = nullptr;
  setBusy(false);
  setError(QString());
  makeNames();
}

void SiteNameStepController::makeNames() {
  if (names_ || !hasSources() || messageKey_.isEmpty()) return;
  const std::optional<Creation> creation = creationByKey(*messages_, messageKey_);
  // With no creation under the key names_ stays null, and submit() then does nothing.
  if (!creation) return;
  std::optional<QString> conversationTitle;
  if (conversations_ && !conversationId_.isEmpty())
    if (const std::optional<Conversation> current = conversations_->byId(conversationId_))
      conversationTitle = current->title();
  // The check can be called after the publications object is gone, so it holds a QPointer and
  // throws instead of calling through null. The lambda contains no co_await, so the exception
  // leaves the call itself rather than the returned task.
  QPointer<PublicationsController> sites = publications_;
  auto check = [sites](QString name) -> QCoro::Task<SiteNameCheck> {
    if (!sites) throw ApiException(0);
    return sites->checkSiteName(std::move(name));
  };
  names_ = new SiteNameController(check, siteNameStart(creation->title(), conversationTitle), true, std::nullopt,
                                  this);
  lastSeen_ = names_->text();
  // A changed name takes the error line away.
  connect(names_, &SiteNameController::textChanged, this, [this] {
    // textChanged also covers the cursor, so the text is compared with lastSeen_: moving the caret
    // alone keeps the error line.
    if (!names_ || names_->text() == lastSeen_) return;
    lastSeen_ = names_->text();
    setError(QString());
  });
}

QString SiteNameStepController::title() const {
  const std::optional<Creation> creation = hasSources() ? creationByKey(*messages_, messageKey_) : std::nullopt;
  const AppLocalizations& l10n = AppLocalizations::of();
  return creation && creation->kind() == CreationKind::app ? l10n.publishNameTitleApp() : l10n.publishNameTitleSite();
}

// Read from a blank Publication, so the domain can be shown before anything has been published.
QString SiteNameStepController::domain() const { return Publication(Publication::Data{}).domain(); }

void SiteNameStepController::submit() {
  if (!hasSources() || !names_ || busy_ || !names_->canSubmit()) return;
  const std::optional<Creation> creation = creationByKey(*messages_, messageKey_);
  // The creation is looked up by the local key, but publishing needs its messageId; while that is
  // absent or empty, nothing starts and busy_ stays false.
  if (!creation || !creation->messageId() || creation->messageId()->isEmpty()) return;
  // A QCoro task starts running inside the call, so the busy flag and the cleared error must be in
  // place before publish() is entered.
  setBusy(true);
  setError(QString());
  (void)publish(*creation->messageId(), names_->name());
}

QCoro::Task<> SiteNameStepController::publish(QString messageId, QString name) {
  // The step can be destroyed while the coroutine is suspended, so after the co_await members are
  // reached through this pointer, once it has been tested.
  QPointer<SiteNameStepController> self(this);
  bool accountRequired = false;
  QCoro::Task<> publishing =
      publishOrAskAccount(publications_, std::move(messageId), std::move(name), &accountRequired);
  // A refusal belongs to the step: under the name field, else on its error line.
  QCoro::Task<bool> reporting =
      reportFailure(std::move(publishing), this, [self](const ApiError&, const ApiException& refused) {
        if (self->names_ && self->names_->showRefusal(refused)) return;
        self->setError(publishErrorText(AppLocalizations::of(), refused));
      });
  const bool published = co_await std::move(reporting);
  if (!self) co_return;
  if (published) {
    emit self->finished(accountRequired);  // closes while still busy
    co_return;
  }
  // On failure the handler above has already shown the reason; releasing busy_ lets the person
  // submit again.
  self->setBusy(false);
}

void SiteNameStepController::setBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  emit busyChanged();
}

void SiteNameStepController::setError(const QString& error) {
  if (error == error_) return;
  error_ = error;
  emit errorChanged();
}

}  // namespace tavro

#include "moc_site_name_step_controller.cpp"
