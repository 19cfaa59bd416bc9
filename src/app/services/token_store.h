#pragma once
// Where the session's bearer token lives between runs: the platform's secure
// storage only. A plain copy left by earlier versions is moved in on the first
// read; when secure storage refuses the token, it is kept for this run only.

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace tavro {

class Preferences;

/// A failure of secure storage; `what()` is the platform's text.
class SecureStorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One text entry per key for the current user. Operations throw
/// `SecureStorageError` on failure; reading a missing entry gives nothing.
class SecureStorage {
 public:
  virtual ~SecureStorage() = default;
  virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
  virtual QCoro::Task<> write(QString key, QString value) = 0;
  virtual QCoro::Task<> remove(QString key) = 0;
};

/// The desktop's secret service (never its plaintext fallback).
class KeychainStorage final : public SecureStorage {
 public:
  explicit KeychainStorage(QString service = QStringLiteral("Tavro")) : service_(std::move(service)) {}
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<> write(QString key, QString value) override;
  QCoro::Task<> remove(QString key) override;

 private:
  QString service_;
};

class TokenStore {
 public:
  virtual ~TokenStore() = default;
  /// The token, or nothing; never fails for a secure-storage failure.
  virtual QCoro::Task<std::optional<QString>> read() = 0;
  virtual QCoro::Task<> write(QString token) = 0;
  /// Forgets the token everywhere.
  virtual QCoro::Task<> clear() = 0;
};

class SecureTokenStore final : public TokenStore {
 public:
  static constexpr const char* kEntry = "tavro.token";
  static constexpr const char* kLegacyKey = "tavro.token.fallback";

  SecureTokenStore(Preferences& preferences, std::unique_ptr<SecureStorage> storage);
  ~SecureTokenStore() override;

  QCoro::Task<std::optional<QString>> read() override;
  QCoro::Task<> write(QString token) override;
  QCoro::Task<> clear() override;

 private:
  Preferences& preferences_;
  std::unique_ptr<SecureStorage> storage_;
  std::optional<QString> runToken_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// The store of this platform over the preferences store.
std::unique_ptr<TokenStore> tokenStoreFor(Preferences& preferences);

}  // namespace tavro
