#pragma once
// The attachments of a sent message as its view shows them: the pictures
// first, as thumbnails (one alone is drawn larger), then the other files as
// chips, each group in the message's order.

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QVariant>

#include "chat/message_row.h"
#include "chat/message_row_follower.h"
#include "messages/sent_attachment_list_model.h"
#include "models/attachment.h"

namespace tavro {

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

  MessageRow* row() const { return follower_.row(); }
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
  MessageRowFollower follower_{this, [this](const ChatMessage& message) { setAttachments(message.attachments()); }};
  SentAttachmentListModel* images_;
  SentAttachmentListModel* files_;
};

}  // namespace tavro
