#pragma once
// Projects: a name, instructions for the assistant and knowledge files.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "models/attachment.h"
#include "models/conversation.h"
#include "models/json.h"

namespace tavro {

class Project {
 public:
  struct Data {
    QString id;
    QString name;
    QString description;
    /// What the assistant follows in the project's conversations.
    QString instructions;
    /// The knowledge files.
    QList<Attachment> files;
    std::optional<qint64> filesCount;
    std::optional<QDateTime> updatedAt;
    bool sharedWithOrganization = false;
    /// Whether the person owns the project.
    bool owned = true;
    bool operator==(const Data&) const = default;
  };
  struct Changes {
    std::optional<QString> description;
    /// Also sets `filesCount` to their number.
    std::optional<QList<Attachment>> files;
    std::optional<QString> instructions;
    std::optional<QString> name;
    std::optional<bool> sharedWithOrganization;
  };
  Project() = default;
  explicit Project(Data data) : d_(std::move(data)) {}
  static Project fromJson(const Json& value);
  Project copyWith(const Changes& changes) const;

  const QString& id() const { return d_.id; }
  const QString& name() const { return d_.name; }
  const QString& description() const { return d_.description; }
  const QString& instructions() const { return d_.instructions; }
  const QList<Attachment>& files() const { return d_.files; }
  std::optional<qint64> filesCount() const { return d_.filesCount; }
  const std::optional<QDateTime>& updatedAt() const { return d_.updatedAt; }
  bool sharedWithOrganization() const { return d_.sharedWithOrganization; }
  bool owned() const { return d_.owned; }
  /// The listed files when there are any, else the count the service gave.
  qint64 fileTotal() const;

  bool operator==(const Project&) const = default;

 private:
  Data d_;
};

/// A project with its files and conversations, each nothing when the answer
/// had no such list.
class ProjectDetail {
 public:
  ProjectDetail(Project project, std::optional<QList<Attachment>> files,
                std::optional<QList<Conversation>> conversations)
      : project_(std::move(project)), files_(std::move(files)), conversations_(std::move(conversations)) {}

  const Project& project() const { return project_; }
  const std::optional<QList<Attachment>>& files() const { return files_; }
  const std::optional<QList<Conversation>>& conversations() const { return conversations_; }

 private:
  Project project_;
  std::optional<QList<Attachment>> files_;
  std::optional<QList<Conversation>> conversations_;
};

}  // namespace tavro
