/*
 * Builds a conversation summary from the service's JSON and derives edited copies of it, leaving
 * the original untouched.
 */
#include "models/conversation.h"

namespace tavro {

Conversation Conversation::fromJson(const Json& value) {
  return Conversation({.id = asString(field(value, "id")),
                       .title = asString(field(value, "title"), QStringLiteral("Nouvelle conversation")),
                       .updatedAt = asDate(field(value, "updated_at")),
                       .starred = flagRule(field(value, "starred")),
                       .snippet = asStringOrNull(field(value, "snippet")),
                       .projectId = asStringOrNull(field(value, "project_id")),
                       .unread = strictFlag(field(value, "unread")),
                       .automationId = asStringOrNull(field(value, "automation_id")),
                       .channel = asStringOrNull(field(value, "channel"))});
}

Conversation Conversation::copyWith(const Changes& c) const {
  Data d = d_;
  // Each test asks whether a change was given, not what it holds, so starred = false still clears
  // the star. projectId and updatedAt are optional in the record too and are assigned whole.
  if (c.projectId) d.projectId = c.projectId;
  if (c.starred) d.starred = *c.starred;
  if (c.title) d.title = *c.title;
  if (c.unread) d.unread = *c.unread;
  if (c.updatedAt) d.updatedAt = c.updatedAt;
  return Conversation(std::move(d));
}

}  // namespace tavro
