#pragma once
// The composer's pending attachments: each accepted file starts uploading at
// once (video and audio in resumable chunks), shows its progress and stays
// until the message is sent; a sent message only carries files already on
// the service.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

#include "api/abort_trigger.h"
#include "api/api_exception.h"
#include "api/http_exchange.h"
#include "api/media_upload_api.h"
#include "models/attachment.h"
#include "attachments/attachment_policy.h"

namespace tavro {

class ApiClient;
class PendingAttachmentListModel;

enum class UploadStatus { uploading, done, failed };

/// A local file that could not be read at upload time.
class AttachmentReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One entry of the composer's list.
struct PendingAttachment {
  /// "pj-local-<n>" for a picked file, "pj-<upload id>" for one already on the service.
  QString localId;
  QString name;
  AttachmentKind kind = AttachmentKind::text;
  QString mime;
  /// The content in memory (a local file's once it was read for its upload).
  QByteArray bytes;
  /// The local file read at upload time.
  std::optional<QString> file;
  /// The local file's size.
  std::optional<qint64> size;
  /// The stored file, once uploaded.
  std::optional<Attachment> attachment;
  /// The chunked session of a video or audio file, kept for a retry.
  std::optional<ChunkedUploadSession> session;
  UploadStatus status = UploadStatus::uploading;
  /// 0 to 1; at most 0.97 until the service answers.
  double progress = 0;
  std::optional<ApiException> error;
  /// Completing it aborts the upload in flight; a new one per try.
  QSharedPointer<AbortTrigger> abortTrigger;

  bool isMedia() const { return kind == AttachmentKind::video || kind == AttachmentKind::audio; }
  /// The size the views show: the service's, else the bytes', else the file's.
  qint64 shownSize() const;
  /// Bytes start (inclusive) to end (exclusive), from memory or the local file.
  QCoro::Task<QByteArray> read(qint64 start, qint64 end) const;
  /// An entry for a file already on the service.
  static PendingAttachment uploaded(const Attachment& attachment, const QByteArray& bytes = {});
};

class ComposerAttachments : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by the chat state or a project page")
  Q_MOC_INCLUDE("attachments/pending_attachment_list_model.h")

  /// The entries, one row each, in the order they were added.
  Q_PROPERTY(tavro::PendingAttachmentListModel* items READ model CONSTANT)
  /// How many entries.
  Q_PROPERTY(int count READ length NOTIFY countChanged)
  /// Every entry is uploaded (true for none).
  Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
  /// Some upload failed.
  Q_PROPERTY(bool hasFailed READ hasFailed NOTIFY hasFailedChanged)
  /// Free places, within 0 and the policy's count.
  Q_PROPERTY(int remaining READ remaining NOTIFY remainingChanged)

 public:
  /// Uploads one entry instead of the service's upload (not for video or audio).
  using Uploader = std::function<QCoro::Task<Attachment>(PendingAttachment entry, ProgressCallback onProgress,
                                                         QPointer<AbortTrigger> abortTrigger)>;

  explicit ComposerAttachments(ApiClient& api, QObject* parent = nullptr);
  ~ComposerAttachments() override;

  ApiClient& api() const { return api_; }
  const AttachmentPolicy& policy() const { return policy_; }
  void setPolicy(const AttachmentPolicy& policy);
  void setUploader(Uploader uploader) { uploader_ = std::move(uploader); }

  const QList<PendingAttachment>& items() const { return items_; }
  PendingAttachmentListModel* model() const { return model_; }
  int length() const { return int(items_.size()); }
  bool isEmpty() const { return items_.isEmpty(); }
  bool isNotEmpty() const { return !items_.isEmpty(); }
  bool ready() const;
  bool hasFailed() const;
  int remaining() const;

  /// Checks and appends the files, starting their uploads; one rejection per
  /// refused file, in input order.
  QList<AttachmentRejection> add(const QList<PickedFile>& files);
  Q_INVOKABLE void retry(const QString& localId);
  Q_INVOKABLE void remove(const QString& localId);
  /// The uploaded entries, in order; the list is emptied.
  QList<PendingAttachment> takeAll();
  /// Entries of a send that did not go out, back at the front; the list is
  /// cut to the policy's count, and entries cut off are abandoned.
  void restore(const QList<PendingAttachment>& entries);
  /// Empties the list, aborting uploads and abandoning chunked sessions.
  void clear();
  /// A file already on the service; nothing when it is already there.
  std::optional<AttachmentRejection> attachUploaded(const Attachment& attachment, const QByteArray& bytes = {});
  /// Aborts every upload; nothing is notified afterwards.
  void dispose();

 signals:
  /// After every change (C++ followers).
  void changed();
  void countChanged();
  void readyChanged();
  void hasFailedChanged();
  void remainingChanged();

 private:
  void start(qsizetype row);
  QCoro::Task<> upload(QSharedPointer<AbortTrigger> trigger);
  qsizetype rowOf(const AbortTrigger* trigger) const;
  void progressed(const AbortTrigger* trigger, qint64 sent, qint64 total);
  void abandon(PendingAttachment& entry);
  void notify();

  ApiClient& api_;
  AttachmentPolicy policy_;
  Uploader uploader_;
  QList<PendingAttachment> items_;
  PendingAttachmentListModel* model_;
  int counter_ = 0;
  bool disposed_ = false;
  // What was last shown, to notify only what changed.
  int shownCount_ = 0;
  bool shownReady_ = true;
  bool shownFailed_ = false;
  int shownRemaining_ = 5;
};

}  // namespace tavro
