#pragma once
// The attachments of one group of a sent message (its pictures, or its other
// files), one row each in the message's order, keyed by upload id.

#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QObject>
#include <QVariant>

#include "models/attachment.h"
#include "util/record_list_model.h"

namespace tavro {

class SentAttachmentListModel : public RecordListModel<Attachment> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by MessageAttachmentsController")

 public:
  enum Role {
    UploadIdRole = Qt::UserRole + 1,  ///< "uploadId": the upload's id, the row's key
    NameRole,                         ///< "name": the file's name
    KindRole,                         ///< "kind": the kind's key ("image", "pdf", …)
    MimeRole,                         ///< "mime": the MIME type, empty when unknown
    SizeRole,                         ///< "size": bytes as a double, -1 when unknown
  };
  Q_ENUM(Role)

  explicit SentAttachmentListModel(QObject* parent = nullptr);
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const Attachment& entry) const override { return entry.id(); }
  QVariant roleData(const Attachment& entry, int role) const override;
};

}  // namespace tavro
