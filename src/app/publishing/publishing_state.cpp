/*
 * Keeps the set of message ids being republished and finds the creation that belongs to a reply.
 * The state is reached through of(), which attaches it to the sites as a child object, so the
 * sites own it and repeated calls for the same sites share one set.
 */
#include "publishing/publishing_state.h"

#include "models/build_history.h"
#include "chat/message_list_model.h"
#include "chat/publications_controller.h"

namespace tavro {

PublishingState::PublishingState(PublicationsController* sites) : QObject(sites) {
  setObjectName(QStringLiteral("publishingState"));
}

PublishingState* PublishingState::of(PublicationsController* sites) {
  if (!sites) return nullptr;
  // The lookup depends on the object name set in the constructor; if the two differed, each call
  // would make a new, empty state.
  if (auto* found = sites->findChild<PublishingState*>(QStringLiteral("publishingState"), Qt::FindDirectChildrenOnly))
    return found;
  return new PublishingState(sites);
}

void PublishingState::setPublishing(const QString& messageId, bool publishing) {
  const bool had = publishing_.contains(messageId);
  if (had == publishing) return;
  if (publishing) publishing_.insert(messageId);
  else publishing_.remove(messageId);
  emit changed();
}

std::optional<Creation> creationByKey(const MessageListModel& messages, const QString& messageKey) {
  if (messageKey.isEmpty()) return std::nullopt;
  // The history is rebuilt for this call and dies with it, so the creation is returned as a copy.
  const BuildHistory history = buildHistory(messages.records());
  if (const Creation* found = history.creationFor(messageKey)) return *found;
  return std::nullopt;
}

std::optional<Creation> creationByMessageId(const MessageListModel& messages, const QString& messageId) {
  if (messageId.isEmpty()) return std::nullopt;
  const BuildHistory history = buildHistory(messages.records());
  for (const Creation& creation : history.creations())
    if (creation.messageId() == messageId) return creation;
  return std::nullopt;
}

}  // namespace tavro

#include "moc_publishing_state.cpp"
