/*
 * Reads, creates, changes and deletes conversations through the shared ApiClient, and posts what
 * belongs to a single message: tool results, decisions on changes and feedback. Both listings end
 * in listAt and both edits in patch, so each kind of answer is decoded in one place. Nothing is
 * cached; a returned record is built from the service's answer, and callers must update their own
 * copies. The client is held by reference and must outlive the object and its pending tasks.
 */
#include "api/conversation_api.h"

#include "api/api_client.h"
#include "api/operation_support.h"

namespace tavro {

namespace {

QString conversationPath(const QString& id) { return QStringLiteral("/api/conversations/") + ApiClient::segment(id); }
QString messagePath(const QString& id) { return QStringLiteral("/api/messages/") + ApiClient::segment(id); }

}  // namespace

// Not a coroutine itself: it builds the path and hands on listAt's task, which owns the path by
// value and so does not depend on this call's arguments.
QCoro::Task<QList<Conversation>> ConversationApi::conversations(std::optional<QString> projectId) {
  QString path = QStringLiteral("/api/conversations");
  // Tests whether an id was given, not whether it has text: an empty one still adds "?project=".
  if (projectId) path += QStringLiteral("?project=") + queryComponent(*projectId);
  return listAt(std::move(path));
}

QCoro::Task<QList<Conversation>> ConversationApi::searchConversations(QString query) {
  return listAt(QStringLiteral("/api/conversations?q=") + queryComponent(query));
}

QCoro::Task<QList<Conversation>> ConversationApi::listAt(QString path) {
  // The whole answer, not just an object's, so that a bare list is read too.
  QCoro::Task<Json> call = api_.callJson("GET", std::move(path));
  const Json answer = co_await std::move(call);
  co_return recordsOf<Conversation>(answer, "conversations");
}

// Builds the detail from three parts of one answer. That answer must stay alive until the end,
// since summary and published may refer to its fields.
QCoro::Task<ConversationDetail> ConversationApi::conversation(QString id) {
  QCoro::Task<Json> call = api_.request("GET", conversationPath(id));
  const Json answer = co_await std::move(call);
  const Json& summary = field(answer, "conversation");
  QList<ChatMessage> messages = listFrom<ChatMessage>(
      field(answer, "messages"), [](const Json& m) { return ChatMessage::fromJson(m); },
      [](const ChatMessage&) { return true; });
  // Older answers carry the publication inside the conversation.
  const Json& published = field(answer, "publication");
  // The outer publication wins unless it is null. For {"publication": null, "conversation":
  // {"publication": P}} the inner P is used.
  std::optional<Publication> publication =
      Publication::tryParse(published.is_null() ? field(summary, "publication") : published);
  co_return ConversationDetail(Conversation::fromJson(summary), std::move(messages), std::move(publication));
}

QCoro::Task<Conversation> ConversationApi::createConversation(std::optional<QString> projectId) {
  Json body = Json::object();
  if (projectId) body["project_id"] = toStd(*projectId);
  ApiClient::RequestOptions options{.body = std::move(body)};
  QCoro::Task<Json> call = api_.request("POST", QStringLiteral("/api/conversations"), std::move(options));
  const Json answer = co_await std::move(call);
  Conversation created = Conversation::fromJson(field(answer, "conversation"));
  // A reply that names no project gets the requested one, so the caller sees the conversation
  // where it was created. A project id in the reply is kept, even a different one.
  if (projectId && !created.projectId()) created = created.copyWith({.projectId = projectId});
  co_return created;
}

QCoro::Task<Conversation> ConversationApi::renameConversation(QString id, QString title) {
  Json body = {{"title", toStd(title)}};
  return patch(std::move(id), std::move(body));
}

QCoro::Task<Conversation> ConversationApi::setStarred(QString id, bool starred) {
  Json body = {{"starred", starred}};
  return patch(std::move(id), std::move(body));
}

// The body holds just the key being changed, so a rename does not send the star and cannot
// overwrite it with an old value.
QCoro::Task<Conversation> ConversationApi::patch(QString id, Json body) {
  ApiClient::RequestOptions options{.body = std::move(body)};
  QCoro::Task<Json> call = api_.request("PATCH", conversationPath(id), std::move(options));
  const Json answer = co_await std::move(call);
  co_return Conversation::fromJson(field(answer, "conversation"));
}

QCoro::Task<> ConversationApi::deleteConversation(QString id) {
  QCoro::Task<Json> call = api_.request("DELETE", conversationPath(id));
  co_await std::move(call);
}

// Uses the same path as listing and creating; the verb alone makes it delete everything, so the
// person must be asked before this call.
QCoro::Task<> ConversationApi::deleteAllConversations() {
  QCoro::Task<Json> call = api_.request("DELETE", QStringLiteral("/api/conversations"));
  co_await std::move(call);
}

// The message id goes into the path and the call id into the body. Exactly one of "error" and
// "output" is sent, and an error that is set but empty still counts as an error.
QCoro::Task<> ConversationApi::sendToolResult(QString messageId, ToolResult result) {
  Json body = {{"id", toStd(result.callId)}};
  // An error wins: the service must not take a failed run's output as its result.
  if (result.error)
    body["error"] = toStd(*result.error);
  else
    body["output"] = toStd(result.output.value_or(QString()));
  QCoro::Task<Json> call =
      api_.callJson("POST", messagePath(messageId) + QStringLiteral("/tool-results"), std::move(body));
  co_await std::move(call);
}

// The status is passed on as given, without a check against known values.
QCoro::Task<> ConversationApi::setWorkspaceChangeStatus(QString messageId, QString changeId, QString status) {
  Json body = {{"status", toStd(status)}};
  QCoro::Task<Json> call = api_.callJson(
      "POST", messagePath(messageId) + QStringLiteral("/changes/") + ApiClient::segment(changeId), std::move(body));
  co_await std::move(call);
}

QCoro::Task<> ConversationApi::sendFeedback(QString messageId, QString value, std::optional<QString> comment) {
  // An empty value clears the rating.
  Json body = {{"value", value.isEmpty() ? Json(nullptr) : Json(toStd(value))}};
  // The comment is sent trimmed, so "  good " becomes "good" and a blank one adds no key. It does
  // not depend on the value: clearing a rating can carry a comment.
  if (comment && !comment->trimmed().isEmpty()) body["comment"] = toStd(comment->trimmed());
  ApiClient::RequestOptions options{.body = std::move(body)};
  QCoro::Task<Json> call =
      api_.request("POST", messagePath(messageId) + QStringLiteral("/feedback"), std::move(options));
  co_await std::move(call);
}

}  // namespace tavro
