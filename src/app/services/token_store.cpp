/*
 * Stores the session token in the platform's keychain through one-shot jobs, each awaited until it
 * finishes. SecureTokenStore sits on top and turns keychain failures into a fallback: the token
 * then stays in runToken_ for this run. A read looks in the keychain first, then at runToken_,
 * then at the old plain copy in the preferences, which it moves over. Since the store can be
 * destroyed while a job is pending, its methods check a shared flag before touching members again.
 */
#include "services/token_store.h"

#include <QPointer>
#include <qt6keychain/keychain.h>

#include <qcoro/qcorosignal.h>

#include "util/preferences.h"
#include "util/logging.h"

namespace tavro {

namespace {

using JobPtr = std::unique_ptr<QKeychain::Job, void (*)(QKeychain::Job*)>;

// Runs a prepared job to its end; the caller reads its outcome.
QCoro::Task<JobPtr> run(QKeychain::Job* raw) {
  // The coroutine resumes from the job's own finished signal, so the job is released with
  // deleteLater rather than deleted while it is still emitting.
  JobPtr job(raw, [](QKeychain::Job* j) { j->deleteLater(); });
  // With auto-deletion on, the job could be gone before the caller reads its error and text.
  job->setAutoDelete(false);
  job->setInsecureFallback(false);  // a secret never goes to a plain file
  // The wait is set up before start(), so the signal cannot fire unheard.
  auto finished = qCoro(job.get(), &QKeychain::Job::finished);
  job->start();
  co_await std::move(finished);
  co_return job;
}

void throwOnError(const QKeychain::Job& job) {
  if (job.error() != QKeychain::NoError) throw SecureStorageError(job.errorString().toStdString());
}

}  // namespace

QCoro::Task<std::optional<QString>> KeychainStorage::read(QString key) {
  auto* raw = new QKeychain::ReadPasswordJob(service_);
  raw->setKey(key);
  QCoro::Task<JobPtr> running = run(raw);
  const JobPtr job = co_await std::move(running);
  // A missing entry is a normal answer and must be sorted out before throwOnError, which would
  // throw for it.
  if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
  throwOnError(*job);
  co_return static_cast<QKeychain::ReadPasswordJob*>(job.get())->textData();
}

QCoro::Task<> KeychainStorage::write(QString key, QString value) {
  auto* raw = new QKeychain::WritePasswordJob(service_);
  raw->setKey(key);
  raw->setTextData(value);
  QCoro::Task<JobPtr> running = run(raw);
  const JobPtr job = co_await std::move(running);
  throwOnError(*job);
}

QCoro::Task<> KeychainStorage::remove(QString key) {
  auto* raw = new QKeychain::DeletePasswordJob(service_);
  raw->setKey(key);
  QCoro::Task<JobPtr> running = run(raw);
  const JobPtr job = co_await std::move(running);
  // Removing what is not there counts as done, so clearing twice raises no error.
  if (job->error() == QKeychain::EntryNotFound) co_return;
  throwOnError(*job);
}

SecureTokenStore::SecureTokenStore(Preferences& preferences, std::unique_ptr<SecureStorage> storage)
    : preferences_(preferences), storage_(std::move(storage)) {}

SecureTokenStore::~SecureTokenStore() { *alive_ = false; }

QCoro::Task<std::optional<QString>> SecureTokenStore::read() {
  // This copy lives in the coroutine and outlasts the store; the destructor sets the shared value
  // to false, which is how the code after a wait learns that the members are gone.
  const std::shared_ptr<bool> alive = alive_;
  std::optional<QString> entry;
  try {
    QCoro::Task<std::optional<QString>> reading = storage_->read(QString::fromLatin1(kEntry));
    entry = co_await std::move(reading);
  } catch (const SecureStorageError& error) {
    qCDebug(lcSession).noquote() << "Trousseau illisible : " + QString::fromUtf8(error.what());
  }
  if (!*alive) co_return std::nullopt;
  const QString legacyKey = QString::fromLatin1(kLegacyKey);
  // An empty entry is treated like a missing one, and the search goes on.
  if (entry && !entry->isEmpty()) {
    if (preferences_.contains(legacyKey)) preferences_.remove(legacyKey);
    co_return entry;
  }
  if (runToken_) co_return runToken_;
  const std::optional<QString> legacy = preferences_.getString(legacyKey);
  if (!legacy) co_return std::nullopt;
  preferences_.remove(legacyKey);
  if (legacy->isEmpty()) co_return std::nullopt;
  try {
    // The store's own write() is used, so a keychain refusal leaves the token in runToken_ and
    // this read still returns it.
    QCoro::Task<> writing = write(*legacy);
    co_await std::move(writing);
  } catch (const std::exception& error) {
    qCDebug(lcSession).noquote() << "Ancien jeton non rangé dans le trousseau : " + QString::fromUtf8(error.what());
    co_return std::nullopt;
  }
  co_return legacy;
}

QCoro::Task<> SecureTokenStore::write(QString token) {
  const std::shared_ptr<bool> alive = alive_;
  try {
    QCoro::Task<> writing = storage_->write(QString::fromLatin1(kEntry), token);
    co_await std::move(writing);
    // Once the keychain holds the token, a copy kept from an earlier refusal would be out of date.
    if (*alive) runToken_.reset();
  } catch (const SecureStorageError& error) {
    qCDebug(lcSession).noquote() << "Trousseau indisponible : jeton gardé en mémoire pour cette exécution seulement (" +
                                       QString::fromUtf8(error.what()) + ")";
    if (*alive) runToken_ = token;
  }
  if (!*alive) co_return;
  const QString legacyKey = QString::fromLatin1(kLegacyKey);
  // Reached after a refusal as well: the plain copy goes even when the new token is held in memory
  // only.
  if (preferences_.contains(legacyKey)) preferences_.remove(legacyKey);
}

QCoro::Task<> SecureTokenStore::clear() {
  const std::shared_ptr<bool> alive = alive_;
  // Dropped before the first wait, so a read that runs meanwhile cannot find the token here.
  runToken_.reset();
  try {
    QCoro::Task<> removing = storage_->remove(QString::fromLatin1(kEntry));
    co_await std::move(removing);
  } catch (const SecureStorageError& error) {
    qCDebug(lcSession).noquote() << "Suppression du jeton dans le trousseau impossible : " + QString::fromUtf8(error.what());
  }
  if (*alive) preferences_.remove(QString::fromLatin1(kLegacyKey));
}

std::unique_ptr<TokenStore> tokenStoreFor(Preferences& preferences) {
  return std::make_unique<SecureTokenStore>(preferences, std::make_unique<KeychainStorage>());
}

}  // namespace tavro
