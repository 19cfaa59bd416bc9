#include "api/memory_api.h"

#include "api/api_client.h"
#include "api/operation_support.h"

namespace tavro {

namespace {

QString memoryPath(const QString& id) { return QStringLiteral("/api/memories/") + ApiClient::segment(id); }

}  // namespace

QCoro::Task<QList<Memory>> MemoryApi::memories() {
  const Json answer = co_await api_.callJson("GET", QStringLiteral("/api/memories"));
  co_return recordsOf<Memory>(answer, "memories");
}

QCoro::Task<Memory> MemoryApi::createMemory(QString content) {
  Json body = {{"content", toStd(content)}};
  const Json answer = co_await api_.callJson("POST", QStringLiteral("/api/memories"), std::move(body));
  co_return Memory::fromJson(ApiClient::itemOf(answer, "memory"));
}

QCoro::Task<Memory> MemoryApi::updateMemory(QString id, QString content) {
  Json body = {{"content", toStd(content)}};
  const Json answer = co_await api_.callJson("PATCH", memoryPath(id), std::move(body));
  co_return Memory::fromJson(ApiClient::itemOf(answer, "memory"));
}

QCoro::Task<> MemoryApi::deleteMemory(QString id) { co_await api_.callJson("DELETE", memoryPath(id)); }

QCoro::Task<> MemoryApi::clearMemories() { co_await api_.callJson("DELETE", QStringLiteral("/api/memories")); }

}  // namespace tavro
