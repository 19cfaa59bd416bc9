#pragma once
// The projects list page's cards, row by row. The footer's text comes from
// project_texts.h in the interface language of the moment it is read.

#include <QtQml/qqmlregistration.h>

#include "models/project.h"
#include "util/record_list_model.h"

namespace tavro {

class ProjectCardListModel : public RecordListModel<Project> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Kept by the projects list page")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "projectId": the row's key
    NameRole,                   ///< "name"
    DescriptionRole,            ///< "description": trimmed, empty for none
    FooterRole,                 ///< "footer": files and update date joined by " · ", empty for none
    SharedRole,                 ///< "shared": the badge shows (shared, or not the person's)
  };
  Q_ENUM(Role)

  explicit ProjectCardListModel(QObject* parent = nullptr);
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const Project& project) const override { return project.id(); }
  QVariant roleData(const Project& project, int role) const override;
};

}  // namespace tavro
