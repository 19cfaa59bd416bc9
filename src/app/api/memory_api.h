#pragma once
// What the assistant remembers about the person.

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include "models/memories.h"

namespace tavro {

class ApiClient;

class MemoryApi {
 public:
  explicit MemoryApi(ApiClient& api) : api_(api) {}

  /// At most kMaxListEntries + 1: one more than a screen shows tells it that
  /// the list was cut (`dropCutRecord`).
  QCoro::Task<QList<Memory>> memories();
  QCoro::Task<Memory> createMemory(QString content);
  QCoro::Task<Memory> updateMemory(QString id, QString content);
  QCoro::Task<> deleteMemory(QString id);
  QCoro::Task<> clearMemories();

 private:
  ApiClient& api_;
};

}  // namespace tavro
