#pragma once
// A project's knowledge files, row by row. Texts with a rule come from
// project_texts.h in the interface language of the moment they are read.

#include <QtQml/qqmlregistration.h>

#include "models/attachment.h"
#include "util/record_list_model.h"

namespace tavro {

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

}  // namespace tavro
