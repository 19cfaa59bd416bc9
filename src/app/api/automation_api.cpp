/*
 * Lists, creates, changes, deletes, runs, pauses and resumes automations through the API client's
 * JSON calls. Each operation is a coroutine that starts its call as a named task, awaits it and
 * parses the answer. Those that return a single automation share `automationOf`, which rejects an
 * answer without a usable one. Failures of the call itself pass through as exceptions.
 */
#include "api/automation_api.h"

#include "api/api_client.h"
#include "api/api_exception.h"

namespace tavro {

namespace {

// Encodes the identifier alone; `rest` is appended as it is, so it must be a fixed suffix. "a1"
// with "/run" gives "/api/automations/a1/run".
QString automationPath(const QString& id, const QString& rest = QString()) {
  return QStringLiteral("/api/automations/") + ApiClient::segment(id) + rest;
}

}  // namespace

Automation automationOf(const Json& answer, int markerStatus) {
  // Only "automation": a bare object or "data" is not taken for one.
  Automation automation = Automation::fromJson(field(answer, "automation"));
  // An empty id is the sign of an unreadable answer, since the later calls need the id to build
  // their paths. `markerStatus` is only put into the error; it is not compared with the status
  // received.
  if (automation.id().isEmpty()) throw ApiException::invalidResponse(markerStatus);
  return automation;
}

Json newAutomationBody(const QString& kind, bool notifyEmail, const QString& prompt,
                       const AutomationSchedule& schedule, const std::optional<QString>& title) {
  Json body = Json::object();
  if (title) body["title"] = toJson(*title);
  body["prompt"] = toJson(prompt);
  body["kind"] = toJson(kind);
  body["notify_email"] = notifyEmail;
  body["schedule"] = schedule.toJson();
  return body;
}

QCoro::Task<AutomationList> AutomationApi::automations() {
  QCoro::Task<Json> call = api_.callJson("GET", QStringLiteral("/api/automations"));
  const Json answer = co_await std::move(call);
  co_return AutomationList::fromJson(answer);
}

QCoro::Task<Automation> AutomationApi::createAutomation(QString kind, bool notifyEmail, QString prompt,
                                                        AutomationSchedule schedule, std::optional<QString> title) {
  Json body = newAutomationBody(kind, notifyEmail, prompt, schedule, title);
  QCoro::Task<Json> call = api_.callJson("POST", QStringLiteral("/api/automations"), std::move(body));
  const Json answer = co_await std::move(call);
  // 201 here, and 202 for a run, only label the error raised for an unreadable answer.
  co_return automationOf(answer, 201);
}

QCoro::Task<Automation> AutomationApi::updateAutomation(QString id, Json fields) {
  QCoro::Task<Json> call = api_.callJson("PATCH", automationPath(id), std::move(fields));
  const Json answer = co_await std::move(call);
  co_return automationOf(answer, 200);
}

QCoro::Task<> AutomationApi::deleteAutomation(QString id) {
  QCoro::Task<Json> call = api_.callJson("DELETE", automationPath(id));
  // The answer is not read; awaiting the call is what brings a failed deletion to the caller.
  co_await std::move(call);
}

QCoro::Task<Automation> AutomationApi::runAutomation(QString id) {
  QCoro::Task<Json> call = api_.callJson("POST", automationPath(id, QStringLiteral("/run")));
  const Json answer = co_await std::move(call);
  co_return automationOf(answer, 202);
}

QCoro::Task<Automation> AutomationApi::pauseAutomation(QString id) {
  QCoro::Task<Json> call = api_.callJson("POST", automationPath(id, QStringLiteral("/pause")));
  const Json answer = co_await std::move(call);
  co_return automationOf(answer, 200);
}

QCoro::Task<Automation> AutomationApi::resumeAutomation(QString id) {
  QCoro::Task<Json> call = api_.callJson("POST", automationPath(id, QStringLiteral("/resume")));
  const Json answer = co_await std::move(call);
  co_return automationOf(answer, 200);
}

}  // namespace tavro
