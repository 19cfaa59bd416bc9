/*
 * Reads tickets, messages and attachments from JSON, nested through one list reader. Missing or
 * mistyped values get defaults instead of failing the whole answer, and lists are cut at a fixed
 * length.
 */
#include "messaging/support_records.h"

namespace tavro {

namespace {

std::optional<QDateTime> supportDate(const Json& value) {
  // An absent date and one that is not a string both give no date, and the page then leaves the
  // time out.
  if (!value.is_string()) return std::nullopt;
  return parseIsoDate(fromStd(value.get<std::string>()));
}

// Outside text is bounded: one entry more than the page shows tells it that
// the list was cut.
template <class T>
QList<T> supportListOf(const Json& value, qsizetype shown = kMaxSupportEntries) {
  QList<T> out;
  if (!value.is_array()) return out;
  for (const Json& entry : value) {
    // Tested before appending, so the list ends at shown + 1 entries: with a limit of 20, the 21st
    // is still read and the loop stops at the 22nd.
    if (out.size() > shown) break;
    out.append(T::fromJson(entry));
  }
  return out;
}

}  // namespace

SupportAttachment SupportAttachment::fromJson(const Json& value) {
  return SupportAttachment({.name = asString(field(value, "name"))});
}

SupportMessage SupportMessage::fromJson(const Json& value) {
  // Without a string author the message counts as the user's own, so fromSupport() is false.
  const Json& author = field(value, "author");
  return SupportMessage({.id = asWholeNumber(field(value, "id")).value_or(0),
                         .author = author.is_string() ? fromStd(author.get<std::string>()) : QStringLiteral("user"),
                         .body = asString(field(value, "body")),
                         .createdAt = supportDate(field(value, "created_at")),
                         .attachments = supportListOf<SupportAttachment>(field(value, "attachments"),
                                                                         kMaxSupportAttachments)});
}

SupportTicket SupportTicket::fromJson(const Json& value) {
  const Json& status = field(value, "status");
  // Any status other than the two tested below, including a missing one, reads as open.
  SupportStatus read = SupportStatus::open;
  if (status == "waiting")
    read = SupportStatus::waiting;
  else if (status == "closed")
    read = SupportStatus::closed;
  return SupportTicket({.number = asWholeNumber(field(value, "number")).value_or(0),
                        .subject = asString(field(value, "subject")),
                        .status = read,
                        .unread = strictFlag(field(value, "unread")),
                        .lastActivityAt = supportDate(field(value, "last_activity_at")),
                        .messages = supportListOf<SupportMessage>(field(value, "messages"))});
}

QList<SupportTicket> SupportTicket::listFromJson(const Json& value) {
  return supportListOf<SupportTicket>(value.is_array() ? value : field(value, "data"));
}

}  // namespace tavro
