#pragma once
// The person's uploads: sending a file, reading it back and a temporary
// address of it. Large media go in chunks through `MediaUploadApi`.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QPointer>
#include <QString>

#include "api/http_exchange.h"
#include "models/attachment.h"
#include "models/generated_files.h"

namespace tavro {

class AbortTrigger;
class ApiClient;

class UploadApi {
 public:
  explicit UploadApi(ApiClient& api) : api_(api) {}

  /// One file to "/api/uploads" (not under fail-over); the attachment always has an id.
  QCoro::Task<Attachment> upload(QPointer<AbortTrigger> abortTrigger, QByteArray bytes, QString mediaType,
                                 QString fileName, ProgressCallback onProgress = {});
  /// The bytes of an upload, under fail-over.
  QCoro::Task<QByteArray> uploadContent(QString uploadId);
  /// A temporary address of an upload (its `uri()` is always set).
  QCoro::Task<UploadLink> uploadLink(QString uploadId);

 private:
  ApiClient& api_;
};

}  // namespace tavro
