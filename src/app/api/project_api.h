#pragma once
// Projects and their knowledge files.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

#include "api/http_exchange.h"
#include "models/attachment.h"
#include "models/project.h"

namespace tavro {

class AbortTrigger;
class ApiClient;

/// The named arguments of `ProjectApi::updateProject`: only the given ones are sent.
struct ProjectUpdate {
  std::optional<QString> description;
  std::optional<QString> instructions;
  std::optional<QString> name;
  std::optional<bool> sharedWithOrganization;
};

class ProjectApi {
 public:
  explicit ProjectApi(ApiClient& api) : api_(api) {}

  QCoro::Task<QList<Project>> projects();
  QCoro::Task<ProjectDetail> project(QString id);
  QCoro::Task<Project> createProject(QString description, QString instructions, QString name);
  QCoro::Task<Project> updateProject(QString id, ProjectUpdate changes);
  QCoro::Task<> deleteProject(QString id);

  QCoro::Task<QList<Attachment>> projectFiles(QString id);
  /// Uploads one file into the project; the result is the stored file.
  QCoro::Task<Attachment> addProjectFile(QString projectId, QPointer<AbortTrigger> abortTrigger, QByteArray bytes,
                                         QString mediaType, QString fileName, ProgressCallback onProgress = {});
  QCoro::Task<> removeProjectFile(QString projectId, QString fileId);

 private:
  ApiClient& api_;
};

}  // namespace tavro
