/*
 * Maps uploads onto the service's "/api/uploads" addresses and leaves the transport to ApiClient.
 * Ids go through ApiClient::segment() before they enter a path.
 */
#include "api/upload_api.h"

#include "api/api_client.h"

namespace tavro {

// Not a coroutine itself: it returns the client's own task, moving the bytes along.
QCoro::Task<Attachment> UploadApi::upload(QPointer<AbortTrigger> abortTrigger, QByteArray bytes, QString mediaType,
                                          QString fileName, ProgressCallback onProgress) {
  return api_.uploadFile(QStringLiteral("/api/uploads"), abortTrigger, std::move(bytes), std::move(mediaType),
                         std::move(fileName), std::move(onProgress));
}

QCoro::Task<QByteArray> UploadApi::uploadContent(QString uploadId) {
  return api_.download(QStringLiteral("/api/uploads/%1").arg(ApiClient::segment(uploadId)));
}

QCoro::Task<UploadLink> UploadApi::uploadLink(QString uploadId) {
  QCoro::Task<Json> asking =
      api_.requestAny("GET", QStringLiteral("/api/uploads/%1/link").arg(ApiClient::segment(uploadId)));
  const Json answer = co_await std::move(asking);
  UploadLink link = UploadLink::fromJson(answer);
  // An answer that decodes but holds no address counts as a failure, so callers get either a
  // usable link or an exception.
  if (!link.uri()) throw ApiException::invalidResponse(200);
  co_return link;
}

}  // namespace tavro
