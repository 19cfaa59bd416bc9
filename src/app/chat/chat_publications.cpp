// Publications of the conversations' creations, the hosting partner fetched
// once for every publishing view, the optimistic rating of an answer, and a
// generated file handed to the composer as an attachment already uploaded.
#include "api/conversation_api.h"
#include "api/publication_api.h"
#include "chat/chat_controller.h"
#include "util/logging.h"

namespace tavro {

std::optional<Publication> ChatController::publication() const {
  if (!currentId_) return std::nullopt;
  const auto it = publications_.find(*currentId_);
  if (it == publications_.end()) return std::nullopt;
  return it->second;
}

std::optional<Publication> ChatController::publicationFor(const Creation& creation) const {
  // A message found in no conversation is taken to belong to the open one.
  const std::optional<QString> key =
      conversationWith(creation.messageId(), creation.messageKey()).value_or(currentIdText());
  if (!key || key->isEmpty()) return std::nullopt;
  const auto it = publications_.find(*key);
  if (it == publications_.end()) return std::nullopt;
  return it->second;
}

// The publication is returned even when the controller has gone during the wait, but the stored
// publications are then left alone. A failure passes to the caller before anything is stored.
QCoro::Task<Publication> ChatController::publish(QString messageId, std::optional<QString> name) {
  QPointer<ChatController> self(this);
  // The conversation that holds the message, found before the wait.
  const std::optional<QString> holder = conversationWith(messageId).value_or(currentIdText());
  QCoro::Task<Publication> publishing = PublicationApi(api_).publish(messageId, std::move(name));
  const Publication published = co_await std::move(publishing);
  if (!self || disposed_) co_return published;
  // The conversation named in the answer wins over the one found beforehand. If both are empty,
  // nothing is stored and no signal goes out.
  QString key = published.conversationId().value_or(QString());
  if (key.isEmpty()) key = holder.value_or(QString());
  if (!key.isEmpty()) {
    publications_.insert_or_assign(key, published);
    emit publicationChanged(key);
    notify();
  }
  co_return published;
}

QCoro::Task<> ChatController::unpublish(Publication publication) {
  QPointer<ChatController> self(this);
  QCoro::Task<> removing = PublicationApi(api_).unpublish(publication.slug());
  co_await std::move(removing);
  if (!self || disposed_) co_return;
  // The keys are gathered before the erase and announced after it, so whoever reads the
  // publication on the signal already finds it gone. More than one conversation may hold the same
  // slug.
  QStringList gone;
  for (const auto& entry : publications_)
    if (entry.second.slug() == publication.slug()) gone << entry.first;
  std::erase_if(publications_, [&](const auto& entry) { return entry.second.slug() == publication.slug(); });
  for (const QString& key : gone) emit publicationChanged(key);
  notify();
}

QCoro::Task<Publication> ChatController::renamePublication(Publication publication, QString name) {
  QPointer<ChatController> self(this);
  QCoro::Task<Publication> renaming = PublicationApi(api_).renamePublication(publication.slug(), std::move(name));
  const Publication renamed = co_await std::move(renaming);
  if (!self || disposed_) co_return renamed;
  // Entries are matched by the slug from before the renaming, since the answer may carry another
  // one.
  for (auto& entry : publications_)
    if (entry.second.slug() == publication.slug()) {
      entry.second = renamed;
      emit publicationChanged(entry.first);
    }
  notify();
  co_return renamed;
}

QCoro::Task<SiteNameCheck> ChatController::checkSiteName(QString name, std::optional<QString> slug) {
  QCoro::Task<SiteNameCheck> checking = PublicationApi(api_).checkSiteName(std::move(name), std::move(slug));
  co_return co_await std::move(checking);
}

// Fetches the partner once and shares the outcome. The request is recorded before the first wait,
// so a call made meanwhile joins it instead of asking again; after a success it stays, and later
// calls get the same answer from it.
QCoro::Task<std::optional<HostingPartner>> ChatController::loadHostingPartner() {
  if (hostingPartnerRequest_) {
    // The copy keeps the outcome alive for this waiter even if the member is reset after a failed
    // fetch.
    const SharedOutcome<std::optional<HostingPartner>> shared = *hostingPartnerRequest_;
    co_return co_await shared;
  }
  QPointer<ChatController> self(this);
  const SharedOutcome<std::optional<HostingPartner>> outcome;
  hostingPartnerRequest_ = outcome;
  std::optional<HostingPartner> partner;
  bool fetched = false;
  try {
    QCoro::Task<SiteInfo> fetching = PublicationApi(api_).site();
    const SiteInfo site = co_await std::move(fetching);
    partner = site.hostingPartner();
    fetched = true;
  } catch (const std::exception&) {
    qCDebug(lcChat) << "hébergeur : lecture échouée";
  }
  // The members are touched only while the controller exists, but the outcome below is set in
  // either case: otherwise those waiting on it would never resume.
  if (self) {
    if (fetched)
      hostingPartner_ = partner;
    else
      hostingPartnerRequest_.reset();  // the next call asks again
  }
  // Waiters of a failed fetch read it as no partner.
  SharedOutcome<std::optional<HostingPartner>> done = outcome;
  done.setValue(partner);
  co_return partner;
}

// Shows the new rating at once and sends it afterwards. A message without a server id cannot be
// rated, as the request needs that id.
QCoro::Task<> ChatController::rate(ChatMessage message, std::optional<QString> value, std::optional<QString> comment) {
  if (message.isUser() || !message.hasServerId()) co_return;
  QPointer<ChatController> self(this);
  const QString key = message.localKey();
  const std::optional<ChatMessage> shown = messageByKey(key);
  // The record in the list is preferred to the one passed in, which may be an older copy. This is
  // the value put back on a refusal.
  const std::optional<QString> before = shown ? shown->feedback() : message.feedback();
  const auto showFeedback = [&](const std::optional<QString>& feedback) {
    patchMessage(key, [&](const ChatMessage& m) {
      // Taking a rating away needs its own flag, because there is no value to hand to the copy.
      return feedback ? m.copyWith({.feedback = *feedback}) : m.copyWith({.clearFeedback = true});
    });
    notify();
  };
  showFeedback(value);
  std::optional<QString> note;
  if (comment && !comment->trimmed().isEmpty()) note = comment->trimmed();
  try {
    // A withdrawn rating travels as an empty string, and a comment of blanks only is not sent.
    QCoro::Task<> sending = ConversationApi(api_).sendFeedback(message.id(), value.value_or(QString()), note);
    co_await std::move(sending);
  } catch (const ApiException&) {
    // The earlier rating is shown again before the error goes on to the caller, who has to handle
    // it.
    if (self && !disposed_) showFeedback(before);
    throw;
  }
}

// An empty result has two meanings: the file was attached, or it cannot become an attachment of
// the wanted kind and nothing was done.
std::optional<AttachmentRejection> ChatController::attachGenerated(const GeneratedFile& file, bool asImage) {
  const std::optional<Attachment> attachment = file.toAttachment();
  if (!attachment || (attachment->kind() == AttachmentKind::image) != asImage) return std::nullopt;
  // Features not loaded yet permit the file. Once loaded, both the general switch and the one for
  // the kind must be on: with uploads on and images off, an image is rejected and a document may
  // pass.
  const bool allowed =
      features_ ? features_->uploads() && (asImage ? features_->images() : features_->documents()) : true;
  if (isGuest_ || !allowed)
    return AttachmentRejection{
        .name = file.name(),
        .problem = asImage ? AttachmentProblem::imagesUnsupported : AttachmentProblem::unsupported,
        .kind = attachment->kind()};
  // An edit is sent with the attachments of its own message, so a file added now would not go with
  // it; editing ends first.
  if (editing_) {
    dropEditing();
    notify();
  }
  std::optional<AttachmentRejection> rejection = attachments_->attachUploaded(*attachment);
  if (!rejection) requestComposerFocus();
  return rejection;
}

}  // namespace tavro
