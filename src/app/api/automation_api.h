#pragma once
// Automations: prompts and reminders the service runs on a schedule in
// conversations of their own.

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>

#include "models/automations.h"

namespace tavro {

class ApiClient;

/// The automation under "automation" of an answer; an answer without one
/// (no object, or an empty id) fails as unreadable with `markerStatus`.
Automation automationOf(const Json& answer, int markerStatus = 200);

/// The body of a new automation: "title" only when one is given.
Json newAutomationBody(const QString& kind, bool notifyEmail, const QString& prompt,
                       const AutomationSchedule& schedule, const std::optional<QString>& title);

class AutomationApi {
 public:
  explicit AutomationApi(ApiClient& api) : api_(api) {}

  QCoro::Task<AutomationList> automations();
  QCoro::Task<Automation> createAutomation(QString kind, bool notifyEmail, QString prompt,
                                           AutomationSchedule schedule, std::optional<QString> title);
  /// Sends `fields` as they are.
  QCoro::Task<Automation> updateAutomation(QString id, Json fields);
  QCoro::Task<> deleteAutomation(QString id);
  QCoro::Task<Automation> runAutomation(QString id);
  QCoro::Task<Automation> pauseAutomation(QString id);
  QCoro::Task<Automation> resumeAutomation(QString id);

 private:
  ApiClient& api_;
};

}  // namespace tavro
