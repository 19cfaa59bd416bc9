/*
 * Maps the memory operations onto JSON requests under /api/memories, one request per call. New
 * text travels as `content` in the body, and the record the service answers with, not the text
 * sent, becomes the result. The two deletions wait for the answer and drop it.
 */
#include "api/memory_api.h"

#include "api/api_client.h"
#include "api/operation_support.h"

namespace tavro {

namespace {

QString memoryPath(const QString& id) { return QStringLiteral("/api/memories/") + ApiClient::segment(id); }

}  // namespace

QCoro::Task<QList<Memory>> MemoryApi::memories() {
  QCoro::Task<Json> call = api_.callJson("GET", QStringLiteral("/api/memories"));
  const Json answer = co_await std::move(call);
  co_return recordsOf<Memory>(answer, "memories", kMaxListEntries + 1);
}

QCoro::Task<Memory> MemoryApi::createMemory(QString content) {
  Json body = {{"content", toStd(content)}};
  QCoro::Task<Json> call = api_.callJson("POST", QStringLiteral("/api/memories"), std::move(body));
  const Json answer = co_await std::move(call);
  co_return Memory::fromJson(ApiClient::itemOf(answer, "memory"));
}

QCoro::Task<Memory> MemoryApi::updateMemory(QString id, QString content) {
  Json body = {{"content", toStd(content)}};
  QCoro::Task<Json> call = api_.callJson("PATCH", memoryPath(id), std::move(body));
  const Json answer = co_await std::move(call);
  co_return Memory::fromJson(ApiClient::itemOf(answer, "memory"));
}

QCoro::Task<> MemoryApi::deleteMemory(QString id) {
  QCoro::Task<Json> call = api_.callJson("DELETE", memoryPath(id));
  co_await std::move(call);
}

QCoro::Task<> MemoryApi::clearMemories() {
  // The verb is the same as in `deleteMemory`; only the missing id segment makes this address the
  // whole collection.
  QCoro::Task<Json> call = api_.callJson("DELETE", QStringLiteral("/api/memories"));
  co_await std::move(call);
}

}  // namespace tavro
