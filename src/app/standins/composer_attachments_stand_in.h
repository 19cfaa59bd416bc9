#pragma once
// STAND-IN for the composer's attachments until the upload pipeline lands:
// the list the chat state takes from and gives back to when a message is
// sent, and the one duty that cannot wait for the pipeline: an unfinished
// chunked upload is abandoned on the service when its entry is cleared or the
// list is disposed, which frees what the service holds for it.

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "api/media_upload_api.h"
#include "models/attachment.h"

namespace tavro {

class ApiClient;

/// One file in the composer.
struct PendingAttachment {
  enum class Status { uploading, done, failed };
  QString localId;
  QString name;
  Status status = Status::uploading;
  /// The stored file, once uploaded.
  std::optional<Attachment> uploaded;
  /// The chunked upload session of a video or audio file still being sent.
  std::optional<ChunkedUploadSession> session;
};

class ComposerAttachments : public QObject {
  Q_OBJECT

 public:
  explicit ComposerAttachments(ApiClient& api, QObject* parent = nullptr);

  const QList<PendingAttachment>& items() const { return items_; }
  bool isEmpty() const { return items_.isEmpty(); }
  /// Every entry is uploaded (true for none).
  bool ready() const;
  /// The uploaded entries, in order; the list is emptied.
  QList<PendingAttachment> takeAll();
  /// Entries of a send that did not go out, back at the front.
  void restore(const QList<PendingAttachment>& entries);
  /// Empties the list, abandoning unfinished chunked uploads.
  void clear();
  /// Abandons unfinished chunked uploads; nothing is notified afterwards.
  void dispose();

  /// Until the upload pipeline lands, the way an entry gets into the list.
  void add(PendingAttachment entry);

  /// The most files a message may carry.
  int maxFiles() const { return maxFiles_; }
  void setMaxFiles(int maxFiles) { maxFiles_ = maxFiles; }

 signals:
  void changed();

 private:
  void abandon(PendingAttachment& entry);
  void notify();

  ApiClient& api_;
  QList<PendingAttachment> items_;
  int maxFiles_ = 5;
  bool disposed_ = false;
};

}  // namespace tavro
