#include "api/project_api.h"

#include "api/abort_trigger.h"
#include "api/api_client.h"
#include "api/operation_support.h"

namespace tavro {

namespace {

QString projectPath(const QString& id) { return QStringLiteral("/api/projects/") + ApiClient::segment(id); }

}  // namespace

QCoro::Task<QList<Project>> ProjectApi::projects() {
  const Json answer = co_await api_.callJson("GET", QStringLiteral("/api/projects"));
  co_return recordsOf<Project>(answer, "projects");
}

QCoro::Task<ProjectDetail> ProjectApi::project(QString id) {
  const Json answer = co_await api_.callJson("GET", projectPath(id));
  std::optional<QList<Attachment>> files;
  if (const Json& list = field(answer, "files"); list.is_array()) files = attachmentsFrom(list);
  std::optional<QList<Conversation>> conversations;
  if (const Json& list = field(answer, "conversations"); list.is_array())
    conversations = recordsOf<Conversation>(list, "conversations");
  co_return ProjectDetail(Project::fromJson(ApiClient::itemOf(answer, "project")), std::move(files),
                          std::move(conversations));
}

QCoro::Task<Project> ProjectApi::createProject(QString description, QString instructions, QString name) {
  Json body = {{"name", toStd(name)}, {"description", toStd(description)}, {"instructions", toStd(instructions)}};
  const Json answer = co_await api_.callJson("POST", QStringLiteral("/api/projects"), std::move(body));
  co_return Project::fromJson(ApiClient::itemOf(answer, "project"));
}

QCoro::Task<Project> ProjectApi::updateProject(QString id, ProjectUpdate changes) {
  Json body = Json::object();
  if (changes.name) body["name"] = toStd(*changes.name);
  if (changes.description) body["description"] = toStd(*changes.description);
  if (changes.instructions) body["instructions"] = toStd(*changes.instructions);
  if (changes.sharedWithOrganization) body["shared_with_organization"] = *changes.sharedWithOrganization;
  const Json answer = co_await api_.callJson("PATCH", projectPath(id), std::move(body));
  co_return Project::fromJson(ApiClient::itemOf(answer, "project"));
}

QCoro::Task<> ProjectApi::deleteProject(QString id) { co_await api_.callJson("DELETE", projectPath(id)); }

QCoro::Task<QList<Attachment>> ProjectApi::projectFiles(QString id) {
  const Json answer = co_await api_.callJson("GET", projectPath(id) + QStringLiteral("/files"));
  co_return attachmentsFrom(ApiClient::listOf(answer, "files"));
}

QCoro::Task<Attachment> ProjectApi::addProjectFile(QString projectId, QPointer<AbortTrigger> abortTrigger,
                                                   QByteArray bytes, QString mediaType, QString fileName,
                                                   ProgressCallback onProgress) {
  Attachment stored =
      co_await api_.uploadFile(projectPath(projectId) + QStringLiteral("/files"), abortTrigger, std::move(bytes),
                               std::move(mediaType), std::move(fileName), std::move(onProgress));
  co_return stored;
}

QCoro::Task<> ProjectApi::removeProjectFile(QString projectId, QString fileId) {
  co_await api_.callJson("DELETE", projectPath(projectId) + QStringLiteral("/files/") + ApiClient::segment(fileId));
}

}  // namespace tavro
