#pragma once
// Large media go up in resumable chunks.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "api/http_exchange.h"
#include "models/attachment.h"
#include "models/json.h"

namespace tavro {

class AbortTrigger;
class ApiClient;

/// A chunked upload held by the service.
struct ChunkedUploadSession {
  QString id;
  qint64 chunkBytes = 0;  ///< the chunk size the service chose

  static ChunkedUploadSession fromJson(const Json& value);
  friend bool operator==(const ChunkedUploadSession&, const ChunkedUploadSession&) = default;
};

/// The bytes from `start` up to, not including, `end` of the file being sent.
using ChunkReader = std::function<QCoro::Task<QByteArray>(qint64 start, qint64 end)>;

/// The named arguments of `MediaUploadApi::uploadChunked`.
struct ChunkedUploadArgs {
  QPointer<AbortTrigger> abortTrigger;
  QString mime;
  QString name;
  ProgressCallback onProgress;
  std::function<void(const ChunkedUploadSession&)> onSession;  ///< every session that is started
  ChunkReader read;
  std::optional<ChunkedUploadSession> session;  ///< one handed over by an earlier try
  qint64 size = 0;
};

class MediaUploadApi {
 public:
  explicit MediaUploadApi(ApiClient& api) : api_(api) {}

  QCoro::Task<ChunkedUploadSession> startChunkedUpload(QString mime, QString name, qint64 size);
  QCoro::Task<Attachment> uploadChunked(ChunkedUploadArgs args);
  QCoro::Task<> abandonChunkedUpload(QString sessionId);

  /// Accepted chunks in a row whose "received" does not move past the chunk
  /// sent, before the upload is given up as an invalid answer.
  static constexpr int kMaxStalls = 3;
  static constexpr int kMaxConflicts = 3;

 private:
  ApiClient& api_;
};

}  // namespace tavro
