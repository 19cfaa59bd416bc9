/*
 * Uploads a file in chunks within a session of the service. uploadChunked opens a session or takes
 * the caller's, then sends one range after another; the service's count of received bytes, not the
 * amount sent, decides where the next chunk starts. The upload ends when an answer carries an
 * attachment. Conflicts, stalls and a lost session are each retried within a limit, and other
 * refusals are thrown to the caller.
 */
#include "api/media_upload_api.h"

#include "api/abort_trigger.h"
#include "api/api_client.h"

namespace tavro {

namespace {

// "received" of an answer, rounded; nothing when it is not a number.
std::optional<qint64> receivedOf(const Json& map) {
  const Json& value = field(map, "received");
  if (!value.is_number()) return std::nullopt;
  return asIntOrNull(value);
}

}  // namespace

ChunkedUploadSession ChunkedUploadSession::fromJson(const Json& value) {
  const Json map = asMap(value);
  return {asString(field(map, "id")), asInt(field(map, "chunk_bytes"))};
}

QCoro::Task<ChunkedUploadSession> MediaUploadApi::startChunkedUpload(QString mime, QString name, qint64 size) {
  Json body = {{"name", toStd(name)}, {"mime", toStd(mime)}, {"size", size}};
  QCoro::Task<Json> call = api_.callJson("POST", QString::fromLatin1("/api/uploads/chunked"), std::move(body));
  const Json answer = co_await std::move(call);
  const ChunkedUploadSession session = ChunkedUploadSession::fromJson(answer);
  // The chunk size moves the upload forward, so with zero or less each range would be empty.
  if (session.id.isEmpty() || session.chunkBytes <= 0) throw ApiException::invalidResponse(201);
  co_return session;
}

// uploadChunked does not call this when it fails or is aborted; the caller does, with the id it
// got through onSession.
QCoro::Task<> MediaUploadApi::abandonChunkedUpload(QString sessionId) {
  QCoro::Task<Json> call =
      api_.callJson("DELETE", QLatin1String("/api/uploads/chunked/%1").arg(ApiClient::segment(sessionId)));
  co_await std::move(call);
}

QCoro::Task<Attachment> MediaUploadApi::uploadChunked(ChunkedUploadArgs args) {
  const auto aborted = [trigger = args.abortTrigger] { return trigger && trigger->isTriggered(); };
  const auto progress = [&args](qint64 done) {
    if (args.onProgress) args.onProgress(done, args.size);
  };
  ChunkedUploadSession session;
  // A given session needs a positive chunkBytes. Sending still begins at 0, and a 409 with the
  // service's count moves the upload to where it had stopped.
  if (args.session) {
    session = *args.session;
  } else {
    session = co_await startChunkedUpload(args.mime, args.name, args.size);
    // Handed out before the first chunk, so the caller can resume or abandon the session if
    // anything later fails.
    if (args.onSession) args.onSession(session);
  }
  qint64 offset = 0;
  int conflicts = 0;
  int stalls = 0;
  bool restarted = false;
  // The service's offset must lie in the file, and accepted chunks that do
  // not move it past the chunk sent cannot go on for ever (409s have their
  // own limit).
  const auto moveTo = [&](qint64 received, int status) {
    if (received < 0 || received >= args.size) throw ApiException::invalidResponse(status);
    offset = received;
    progress(offset);
  };

  while (!aborted()) {
    // The end is exclusive, while Content-Range names the last byte. A size of 10 with chunks of 4
    // gives 0-3/10, 4-7/10 and 8-9/10.
    const qint64 end = std::min(offset + session.chunkBytes, args.size);
    const QByteArray bytes = co_await args.read(offset, end);  // read errors propagate unchanged
    HeaderList range;
    range.emplaceBack("Content-Range", "bytes " + QByteArray::number(offset) + '-' + QByteArray::number(end - 1) + '/' +
                                           QByteArray::number(args.size));
    // The exception is carried out of the handler because C++ does not allow co_await inside a
    // catch block, and the restart below needs one.
    std::optional<ApiException> refusal;
    ApiClient::BytesAnswer answer;
    try {
      QCoro::Task<ApiClient::BytesAnswer> sending =
          api_.sendBytes(QLatin1String("/api/uploads/chunked/%1").arg(ApiClient::segment(session.id)),
                         args.abortTrigger, bytes, range);
      answer = co_await std::move(sending);
    } catch (const ApiException& error) {
      refusal = error;
    }
    if (!refusal) {
      const Json map = asMap(answer.value);
      const std::optional<qint64> received = receivedOf(map);
      if (!map.contains("id") && received) {
        // Compared with the chunk's start, so a partly stored chunk is progress: at offset 4 a
        // count of 6 continues from 6, while a count of 4 is a stall.
        stalls = *received > offset ? 0 : stalls + 1;
        if (stalls >= kMaxStalls) throw ApiException::invalidResponse(answer.status);
        moveTo(*received, answer.status);
        // Conflicts are therefore limited in a row, not over the whole upload.
        conflicts = 0;
        continue;
      }
      Attachment attachment = Attachment::fromJson(map);
      if (attachment.id().isEmpty()) throw ApiException::invalidResponse(201);
      progress(args.size);
      co_return attachment;
    }
    const std::optional<qint64> held = receivedOf(refusal->body());
    // The service holds a different amount than assumed, so sending goes on from its count. A 409
    // without a number, or one past the limit, is thrown below.
    if (refusal->statusCode() == 409 && held && conflicts < kMaxConflicts) {
      moveTo(*held, 409);
      ++conflicts;
      continue;
    }
    if (refusal->statusCode() == 404 && !restarted && !aborted()) {
      // The service lost the session: start again once, from the beginning.
      session = co_await startChunkedUpload(args.mime, args.name, args.size);
      if (args.onSession) args.onSession(session);
      restarted = true;
      // The new session holds nothing yet. The counts of stalls and conflicts are not reset.
      offset = 0;
      continue;
    }
    throw *refusal;
  }
  // Reached when the trigger is seen between chunks; the caller gets a network error and never an
  // empty attachment.
  throw ApiException::network(api_.baseUrl());
}

}  // namespace tavro
