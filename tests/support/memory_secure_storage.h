/*
 * Keeps secrets in a hash whose state the test holds too, so entries can be seeded or inspected
 * and failures switched on or off between calls. Each operation looks at its own flag first and
 * throws before it touches the hash; the error reaches the caller when the task is awaited.
 */
#pragma once
// Secure storage in memory, which a test can make fail.

#include <QHash>
#include <QString>

#include "services/token_store.h"

namespace tavro::test {

class MemorySecureStorage final : public SecureStorage {
 public:
  /// Shared with the test after the store took ownership.
  struct State {
    QHash<QString, QString> entries;
    bool failReads = false;
    bool failWrites = false;
    bool failRemoves = false;
  };
  explicit MemorySecureStorage(std::shared_ptr<State> state) : state_(std::move(state)) {}

  QCoro::Task<std::optional<QString>> read(QString key) override {
    if (state_->failReads) throw SecureStorageError("Unknown error");
    // Only a missing key gives nullopt; an empty string that was stored comes back as a value.
    co_return state_->entries.contains(key) ? std::optional<QString>(state_->entries.value(key)) : std::nullopt;
  }
  QCoro::Task<> write(QString key, QString value) override {
    if (state_->failWrites) throw SecureStorageError("Unknown error");
    state_->entries.insert(key, value);
    co_return;
  }
  QCoro::Task<> remove(QString key) override {
    if (state_->failRemoves) throw SecureStorageError("Unknown error");
    state_->entries.remove(key);
    co_return;
  }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tavro::test
