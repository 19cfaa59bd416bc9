/*
 * Carries out project and project-file operations as requests under /api/projects. Ids pass
 * through `projectPath` or `ApiClient::segment` before they enter a path. JSON answers are
 * awaited, then parsed into a project, a list or a detail record, while the deletions drop theirs.
 * Adding a file differs: the upload, its progress and its abort are left to
 * `ApiClient::uploadFile`.
 */
#include "api/project_api.h"

#include "api/abort_trigger.h"
#include "api/api_client.h"
#include "api/operation_support.h"

namespace tavro {

namespace {

QString projectPath(const QString& id) { return QStringLiteral("/api/projects/") + ApiClient::segment(id); }

}  // namespace

QCoro::Task<QList<Project>> ProjectApi::projects() {
  QCoro::Task<Json> call = api_.callJson("GET", QStringLiteral("/api/projects"));
  const Json answer = co_await std::move(call);
  co_return recordsOf<Project>(answer, "projects");
}

QCoro::Task<ProjectDetail> ProjectApi::project(QString id) {
  QCoro::Task<Json> call = api_.callJson("GET", projectPath(id));
  const Json answer = co_await std::move(call);
  // An absent or non-array `files` leaves the optional unset, while an array, even an empty one,
  // sets it, so the caller can tell "not sent" from "none".
  std::optional<QList<Attachment>> files;
  if (const Json& list = field(answer, "files"); list.is_array()) files = attachmentsFrom(list);
  std::optional<QList<Conversation>> conversations;
  // The list is already picked out and known to be an array, so `recordsOf` receives it bare
  // rather than inside an answer.
  if (const Json& list = field(answer, "conversations"); list.is_array())
    conversations = recordsOf<Conversation>(list, "conversations");
  co_return ProjectDetail(Project::fromJson(ApiClient::itemOf(answer, "project")), std::move(files),
                          std::move(conversations));
}

QCoro::Task<Project> ProjectApi::createProject(QString description, QString instructions, QString name) {
  // All three texts are sent, empty ones included, unlike in `updateProject`.
  Json body = {{"name", toStd(name)}, {"description", toStd(description)}, {"instructions", toStd(instructions)}};
  QCoro::Task<Json> call = api_.callJson("POST", QStringLiteral("/api/projects"), std::move(body));
  const Json answer = co_await std::move(call);
  co_return Project::fromJson(ApiClient::itemOf(answer, "project"));
}

QCoro::Task<Project> ProjectApi::updateProject(QString id, ProjectUpdate changes) {
  // Starting from an object makes an update without changes send {} instead of null.
  Json body = Json::object();
  if (changes.name) body["name"] = toStd(*changes.name);
  if (changes.description) body["description"] = toStd(*changes.description);
  if (changes.instructions) body["instructions"] = toStd(*changes.instructions);
  // The test is on presence, not on value: a given false is sent, as is an empty string in the
  // fields above.
  if (changes.sharedWithOrganization) body["shared_with_organization"] = *changes.sharedWithOrganization;
  QCoro::Task<Json> call = api_.callJson("PATCH", projectPath(id), std::move(body));
  const Json answer = co_await std::move(call);
  co_return Project::fromJson(ApiClient::itemOf(answer, "project"));
}

QCoro::Task<> ProjectApi::deleteProject(QString id) {
  QCoro::Task<Json> call = api_.callJson("DELETE", projectPath(id));
  co_await std::move(call);
}

QCoro::Task<QList<Attachment>> ProjectApi::projectFiles(QString id) {
  QCoro::Task<Json> call = api_.callJson("GET", projectPath(id) + QStringLiteral("/files"));
  const Json answer = co_await std::move(call);
  co_return attachmentsFrom(ApiClient::listOf(answer, "files"));
}

QCoro::Task<Attachment> ProjectApi::addProjectFile(QString projectId, QPointer<AbortTrigger> abortTrigger,
                                                   QByteArray bytes, QString mediaType, QString fileName,
                                                   ProgressCallback onProgress) {
  QCoro::Task<Attachment> uploading =
      api_.uploadFile(projectPath(projectId) + QStringLiteral("/files"), abortTrigger, std::move(bytes),
                      std::move(mediaType), std::move(fileName), std::move(onProgress));
  co_return co_await std::move(uploading);
}

QCoro::Task<> ProjectApi::removeProjectFile(QString projectId, QString fileId) {
  QCoro::Task<Json> call =
      api_.callJson("DELETE", projectPath(projectId) + QStringLiteral("/files/") + ApiClient::segment(fileId));
  co_await std::move(call);
}

}  // namespace tavro
