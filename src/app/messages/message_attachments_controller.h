#pragma once
// The attachments of a sent message as its view shows them: the pictures
// first, as thumbnails (one alone is drawn larger), then the other files as
// chips, each group in the message's order.

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include "chat/message_row.h"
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

class MessageAttachmentsController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The row of the message whose attachments are shown.
  Q_PROPERTY(tavro::MessageRow* row READ row WRITE setRow NOTIFY rowChanged)
  /// The pictures, in the message's order.
  Q_PROPERTY(tavro::SentAttachmentListModel* images READ images CONSTANT)
  /// Every other file, in the message's order.
  Q_PROPERTY(tavro::SentAttachmentListModel* files READ files CONSTANT)
  /// The side of a thumbnail: larger when the picture is alone.
  Q_PROPERTY(int thumbnailSize READ thumbnailSize NOTIFY layoutChanged)
  /// The message has a picture.
  Q_PROPERTY(bool hasImages READ hasImages NOTIFY layoutChanged)
  /// The message has a file that is not a picture.
  Q_PROPERTY(bool hasFiles READ hasFiles NOTIFY layoutChanged)

 public:
  static constexpr int kSingleThumbnail = 168;
  static constexpr int kThumbnail = 104;

  explicit MessageAttachmentsController(QObject* parent = nullptr);

  MessageRow* row() const { return row_; }
  void setRow(MessageRow* row);
  /// C++ callers.
  void setAttachments(const QList<Attachment>& attachments);

  SentAttachmentListModel* images() const { return images_; }
  SentAttachmentListModel* files() const { return files_; }
  int thumbnailSize() const { return images_->size() == 1 ? kSingleThumbnail : kThumbnail; }
  bool hasImages() const { return !images_->isEmpty(); }
  bool hasFiles() const { return !files_->isEmpty(); }

 signals:
  void rowChanged();
  void layoutChanged();

 private:
  QPointer<MessageRow> row_;
  SentAttachmentListModel* images_;
  SentAttachmentListModel* files_;
};

}  // namespace tavro
