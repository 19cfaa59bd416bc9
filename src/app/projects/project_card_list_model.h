#pragma once
// The lists of the projects pages, row by row: the list page's cards, a
// project's knowledge files and its conversations. Texts with a rule come
// from project_texts.h in the interface language of the moment they are read.

#include <QtQml/qqmlregistration.h>

#include "models/attachment.h"
#include "models/conversation.h"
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

class KnowledgeFileListModel : public RecordListModel<Attachment> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Kept by the project page")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "fileId": the row's key
    NameRole,                   ///< "name"
    DetailRole,                 ///< "detail": the kind's label and, when known, the size
    ImageRole,                  ///< "image": drawn with the image glyph
    RemoveLabelRole,            ///< "removeLabel": "Remove <name>"
  };
  Q_ENUM(Role)

  explicit KnowledgeFileListModel(QObject* parent = nullptr);
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const Attachment& file) const override { return file.id(); }
  QVariant roleData(const Attachment& file, int role) const override;
};

class ProjectConversationListModel : public RecordListModel<Conversation> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Kept by the project page")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "conversationId": the row's key
    TitleRole,                  ///< "title": the service's default title in the interface language
    DateRole,                   ///< "date": the update's day ("Mar 5"), empty when unknown
  };
  Q_ENUM(Role)

  explicit ProjectConversationListModel(QObject* parent = nullptr);
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const Conversation& conversation) const override { return conversation.id(); }
  QVariant roleData(const Conversation& conversation, int role) const override;
};

}  // namespace tavro
