// Verifying a 256 MB update package (size, SHA-256 and Ed25519 over the
// mapped file) against `sha256sum` of the same file, the reference.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "desktop_updates/update_verification.h"

namespace {

// Both benchmarks read one signed package of 256 × 1,048,576 = 268,435,456 random bytes, built
// once on first use. One maps it and verifies it in process, the other starts `sha256sum` on the
// same path, and both report bytes per second over that size.
constexpr qint64 kPackageBytes = 256LL << 20;

struct SignedPackage {
  QTemporaryDir dir;
  QString path;
  QString digest;
  QString signature;
  QString publicKey;

  SignedPackage() {
    path = dir.filePath(QStringLiteral("package.AppImage"));
    // Left uninitialized because the next call overwrites every byte.
    QByteArray bytes(kPackageBytes, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(bytes.size()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<unsigned long long>(bytes.size()), sk);
    digest = tavro::sha256Hex(bytes);
    signature = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(sig), sizeof sig).toBase64());
    publicKey = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(pk), sizeof pk).toBase64());
  }
};

SignedPackage& package() {
  // Built on the first call, before either timing loop starts. sodium_init must come before the
  // random bytes and the key pair; it returns 1 when already initialized, so only a negative
  // result aborts.
  static SignedPackage* made = [] {
    if (sodium_init() < 0) std::abort();
    return new SignedPackage;
  }();
  return *made;
}

void BM_VerifyUpdatePackage(benchmark::State& state) {
  SignedPackage& p = package();
  for (auto _ : state) {
    QFile file(p.path);
    if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("open");
    // The mapping lasts until `file` is destroyed at the end of the iteration, so each pass also
    // pays for opening and mapping.
    const uchar* mapped = file.map(0, file.size());
    tavro::verifyUpdateBytes(QByteArrayView(reinterpret_cast<const char*>(mapped), file.size()), p.digest,
                             kPackageBytes, p.signature, p.publicKey);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kPackageBytes);
}
BENCHMARK(BM_VerifyUpdatePackage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sha256sumReference(benchmark::State& state) {
  SignedPackage& p = package();
  for (auto _ : state) {
    QProcess sum;
    sum.start(QStringLiteral("sha256sum"), {p.path});
    // -1 turns off QProcess's default 30-second limit.
    sum.waitForFinished(-1);
    // The tool prints the digest before the file name, so a prefix match is enough.
    if (!sum.readAllStandardOutput().startsWith(p.digest.toLatin1())) state.SkipWithError("digest differs");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kPackageBytes);
}
// Wall time is needed here, as the hashing runs in a child process whose CPU time this process's
// own would not show.
BENCHMARK(BM_Sha256sumReference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
