// Publications of the conversations' creations, the hosting partner fetched
// once for every publishing view, the optimistic rating of an answer, and a
// generated file handed to the composer as an attachment already uploaded.
#include "chat/publications_controller.h"

#include "api/conversation_api.h"
#include "api/publication_api.h"
#include "util/logging.h"

namespace tavro {

PublicationsController::PublicationsController(ApiClient& api, Inputs inputs, QObject* parent)
    : QObject(parent), api_(api), in_(std::move(inputs)) {}

std::optional<Publication> PublicationsController::publicationOf(const QString& conversationId) const {
  if (conversationId.isEmpty()) return std::nullopt;
  const auto it = publications_.find(conversationId);
  if (it == publications_.end()) return std::nullopt;
  return it->second;
}

std::optional<Publication> PublicationsController::publication() const { return publicationOf(in_.openId()); }

// Looks the holder up by the creation's message id and key. A holder that has no site gives none:
// the open conversation stands in only when no holder is found.
std::optional<Publication> PublicationsController::publicationFor(const Creation& creation) const {
  const std::optional<QString> key = in_.conversationWith(creation.messageId(), creation.messageKey());
  return publicationOf(key.value_or(in_.openId()));
}

std::optional<Publication> PublicationsController::publicationForMessage(const QString& messageId) const {
  return publicationOf(in_.conversationWith(messageId, std::nullopt).value_or(in_.openId()));
}

// The one way a single entry of the map changes, so that publicationChanged goes out only for a
// real difference: removing an absent site or storing an equal one returns before the signal.
void PublicationsController::adopt(const QString& conversationId, const std::optional<Publication>& publication) {
  if (conversationId.isEmpty()) return;
  const auto it = publications_.find(conversationId);
  if (!publication) {
    if (it == publications_.end()) return;
    publications_.erase(it);
  } else {
    if (it != publications_.end() && it->second == *publication) return;
    publications_.insert_or_assign(conversationId, *publication);
  }
  emit publicationChanged(conversationId);
}

void PublicationsController::forgetAll() {
  // The map is emptied before the first signal, so a slot that asks for any of these sites already
  // finds none, and one that adopts a site again does not disturb this loop.
  const std::map<QString, Publication> gone = std::exchange(publications_, {});
  for (const auto& entry : gone) emit publicationChanged(entry.first);
}

QCoro::Task<Publication> PublicationsController::publish(QString messageId, std::optional<QString> name) {
  // The controller may be destroyed during the wait; members are touched afterwards only once this
  // pointer has been checked.
  QPointer<PublicationsController> self(this);
  // The conversation that holds the message, found before the wait.
  const std::optional<QString> holder = in_.conversationWith(messageId, std::nullopt).value_or(in_.openId());
  QCoro::Task<Publication> publishing = PublicationApi(api_).publish(messageId, std::move(name));
  const Publication published = co_await std::move(publishing);
  // The site is published by now, so the caller gets it even when the controller is gone or
  // disposed; only the map is left as it was.
  if (!self || disposed_) co_return published;
  // The conversation named in the answer comes first, then the holder found before the wait. With
  // neither, the key is empty and adopt() ignores it.
  QString key = published.conversationId().value_or(QString());
  if (key.isEmpty()) key = holder.value_or(QString());
  adopt(key, published);
  co_return published;
}

QCoro::Task<> PublicationsController::unpublish(Publication publication) {
  QPointer<PublicationsController> self(this);
  QCoro::Task<> removing = PublicationApi(api_).unpublish(publication.slug());
  co_await std::move(removing);
  if (!self || disposed_) co_return;
  // Keys are gathered first because forget() erases from publications_, which would invalidate the
  // iterator of a loop still running over it.
  QStringList gone;
  for (const auto& entry : publications_)
    if (entry.second.slug() == publication.slug()) gone.append(entry.first);
  for (const QString& key : gone) forget(key);
}

QCoro::Task<Publication> PublicationsController::rename(Publication publication, QString name) {
  QPointer<PublicationsController> self(this);
  QCoro::Task<Publication> renaming = PublicationApi(api_).renamePublication(publication.slug(), std::move(name));
  const Publication renamed = co_await std::move(renaming);
  if (!self || disposed_) co_return renamed;
  // Entries are matched by the slug the caller passed in, not by the one in the answer. The keys
  // are copied out because adopt() emits, and a slot may change the map in the meantime.
  QStringList keys;
  for (const auto& entry : publications_)
    if (entry.second.slug() == publication.slug()) keys.append(entry.first);
  for (const QString& key : keys) adopt(key, renamed);
  co_return renamed;
}

QCoro::Task<SiteNameCheck> PublicationsController::checkSiteName(QString name, std::optional<QString> slug) {
  QCoro::Task<SiteNameCheck> checking = PublicationApi(api_).checkSiteName(std::move(name), std::move(slug));
  co_return co_await std::move(checking);
}

QCoro::Task<std::optional<HostingPartner>> PublicationsController::loadHostingPartner() {
  if (hostingPartnerRequest_) {
    // A copy of its own, since the member may be reset while this caller waits. After a successful
    // fetch the settled outcome stays in the member, so later callers get the same partner without
    // another request.
    const SharedOutcome<std::optional<HostingPartner>> shared = *hostingPartnerRequest_;
    co_return co_await shared;
  }
  QPointer<PublicationsController> self(this);
  const SharedOutcome<std::optional<HostingPartner>> outcome;
  // Stored before the first wait, so that a call arriving during the fetch joins it instead of
  // starting a second one.
  hostingPartnerRequest_ = outcome;
  std::optional<HostingPartner> partner;
  // Tells an answer without a partner, which is kept, from a failed fetch, which leaves partner
  // just as empty but must be asked again.
  bool fetched = false;
  try {
    QCoro::Task<SiteInfo> fetching = PublicationApi(api_).site();
    const SiteInfo site = co_await std::move(fetching);
    partner = site.hostingPartner();
    fetched = true;
  } catch (const std::exception&) {
    qCDebug(lcChat) << "hébergeur : lecture échouée";
  }
  if (self) {
    if (fetched) {
      hostingPartner_ = partner;
      if (partner) emit hostingPartnerChanged();
    } else {
      hostingPartnerRequest_.reset();  // the next call asks again
    }
  }
  // Waiters of a failed fetch read it as no partner.
  SharedOutcome<std::optional<HostingPartner>> done = outcome;
  // Set through the coroutine's own handle and outside the check of self, so those waiting get
  // their answer even when the controller went during the fetch.
  done.setValue(partner);
  co_return partner;
}

QCoro::Task<> PublicationsController::rate(ChatMessage message, std::optional<QString> value,
                                           std::optional<QString> comment) {
  if (message.isUser() || !message.hasServerId()) co_return;
  QPointer<PublicationsController> self(this);
  const QString key = message.localKey();
  const std::optional<ChatMessage> shown = in_.messageByKey(key);
  // The cached copy is preferred because the caller's message may be older than the rating now
  // shown; this is the value put back on a refusal.
  const std::optional<QString> before = shown ? shown->feedback() : message.feedback();
  in_.showFeedback(key, value);
  std::optional<QString> note;
  // A comment of blanks only is sent as none, and "  good " goes out as "good".
  if (comment && !comment->trimmed().isEmpty()) note = comment->trimmed();
  try {
    QCoro::Task<> sending = ConversationApi(api_).sendFeedback(message.id(), value.value_or(QString()), note);
    co_await std::move(sending);
  } catch (const ApiException&) {
    // Only the display is undone here; the exception goes on to the caller in any case.
    if (self && !disposed_) in_.showFeedback(key, before);
    throw;
  }
}

std::optional<AttachmentRejection> PublicationsController::attachGenerated(const GeneratedFile& file, bool asImage) {
  const std::optional<Attachment> attachment = file.toAttachment();
  // Nothing is returned for a file of the other entry, which is not a rejection: a document asked
  // for with asImage true simply does nothing.
  if (!attachment || (attachment->kind() == AttachmentKind::image) != asImage) return std::nullopt;
  const std::optional<AiFeatures> features = in_.features();
  // Unknown features count as allowed. Known ones need uploads and the matching kind: with uploads
  // on and images off, a picture is refused while a document may pass.
  const bool allowed = features ? features->uploads() && (asImage ? features->images() : features->documents()) : true;
  if (in_.guest() || !allowed)
    return AttachmentRejection{
        .name = file.name(),
        .problem = asImage ? AttachmentProblem::imagesUnsupported : AttachmentProblem::unsupported,
        .kind = attachment->kind()};
  return in_.attach(*attachment);
}

}  // namespace tavro

#include "moc_publications_controller.cpp"
