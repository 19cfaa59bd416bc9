#pragma once
// A project's conversations, row by row. Texts with a rule come from
// project_texts.h in the interface language of the moment they are read.

#include <QtQml/qqmlregistration.h>

#include "models/conversation.h"
#include "util/record_list_model.h"

namespace tavro {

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
