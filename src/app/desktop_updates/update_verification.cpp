/*
 * Checks the bytes of a downloaded package against an announced size, a SHA-256 digest and an
 * Ed25519 signature, using libsodium for hashing, Base64 and the signature. verifyUpdateBytes
 * validates its text inputs first, then compares size, digest and signature in that order, and
 * throws at the first failure. A normal return is the only sign of success.
 */
#include "update_verification.h"

#include <sodium.h>

#include <QRegularExpression>

namespace tavro {

namespace {

// The static initialiser calls sodium_init once, even when several threads arrive first together.
// The library returns 1 when it was already initialised, so only a negative value is a failure.
bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

QString updateVerificationFailureName(UpdateVerificationFailure failure) {
  switch (failure) {
    case UpdateVerificationFailure::missingSignature: return QStringLiteral("missingSignature");
    case UpdateVerificationFailure::missingChecksum: return QStringLiteral("missingChecksum");
    case UpdateVerificationFailure::malformed: return QStringLiteral("malformed");
    case UpdateVerificationFailure::size: return QStringLiteral("size");
    case UpdateVerificationFailure::checksum: return QStringLiteral("checksum");
    case UpdateVerificationFailure::signature: return QStringLiteral("signature");
  }
  return {};
}

// text() reads failure_ and detail_, so what_ must stay declared after both. Keeping the UTF-8
// bytes as a member lets what() return a pointer that lives as long as the exception.
UpdateVerificationException::UpdateVerificationException(UpdateVerificationFailure failure, QString detail)
    : failure_(failure), detail_(std::move(detail)), what_(text().toUtf8()) {}

QString UpdateVerificationException::text() const {
  QString out = QStringLiteral("UpdateVerificationException(") + updateVerificationFailureName(failure_);
  if (!detail_.isEmpty()) out += QStringLiteral(": ") + detail_;
  return out + u')';
}

QString sha256Hex(QByteArrayView bytes) {
  sodiumReady();
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  // Fed in slices: a package of several gigabytes is hashed like a small one.
  constexpr qsizetype kSlice = 1 << 20;
  // An input of 2.5 MiB is fed as 1 MiB, 1 MiB and 0.5 MiB. An empty input skips the loop and
  // gives the digest of the empty message.
  for (qsizetype offset = 0; offset < bytes.size(); offset += kSlice) {
    const qsizetype length = std::min(kSlice, bytes.size() - offset);
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()) + offset,
                              static_cast<unsigned long long>(length));
  }
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&state, digest);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), sizeof digest).toHex());
}

std::optional<QByteArray> decodeStrictBase64(const QString& text) {
  sodiumReady();
  const QByteArray in = text.toLatin1();
  if (in.isEmpty() || text.size() != in.size() || in.size() % 4 != 0) return std::nullopt;
  // Three bytes for every four characters is an upper bound. A 64-byte signature is 88 characters
  // long, so 66 bytes are reserved and the result is cut to 64 below.
  QByteArray out(in.size() / 4 * 3, Qt::Uninitialized);
  size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), static_cast<size_t>(out.size()), in.constData(),
                        static_cast<size_t>(in.size()), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  // Because an end pointer is passed, libsodium can stop at a foreign character and still report
  // success; only this comparison refuses trailing text.
  if (end != in.constData() + in.size()) return std::nullopt;
  out.truncate(static_cast<qsizetype>(length));
  return out;
}

void verifyUpdateBytes(QByteArrayView bytes, const QString& expectedSha256, std::optional<qint64> expectedSize,
                       const QString& signature, const QString& publicKey) {
  using F = UpdateVerificationFailure;
  const QString sig = signature.trimmed();
  if (sig.isEmpty()) throw UpdateVerificationException(F::missingSignature);
  const QString digest = expectedSha256.trimmed().toLower();
  if (digest.isEmpty()) throw UpdateVerificationException(F::missingChecksum);
  static const QRegularExpression hex64(QStringLiteral("^[0-9a-f]{64}$"));
  if (!hex64.match(digest).hasMatch()) throw UpdateVerificationException(F::malformed, QStringLiteral("SHA-256"));
  const std::optional<QByteArray> sigBytes = decodeStrictBase64(sig);
  if (!sigBytes || sigBytes->size() != crypto_sign_BYTES)
    throw UpdateVerificationException(F::malformed, QStringLiteral("signature"));
  const std::optional<QByteArray> keyBytes = decodeStrictBase64(publicKey.trimmed());
  if (!keyBytes || keyBytes->size() != crypto_sign_PUBLICKEYBYTES)
    throw UpdateVerificationException(F::malformed, QStringLiteral("clé publique"));
  // Without an announced size this check is skipped. It comes before the digest so that a wrong
  // length is refused without hashing the whole package.
  if (expectedSize && bytes.size() != *expectedSize)
    throw UpdateVerificationException(
        F::size, QStringLiteral("%1 octets au lieu de %2").arg(bytes.size()).arg(*expectedSize));
  if (sha256Hex(bytes) != digest) throw UpdateVerificationException(F::checksum);
  // The signature covers the package bytes themselves, not their digest. A libsodium that failed
  // to initialise is reported as a signature failure too, so nothing passes unchecked.
  if (!sodiumReady() ||
      crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sigBytes->constData()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<unsigned long long>(bytes.size()),
                                  reinterpret_cast<const unsigned char*>(keyBytes->constData())) != 0)
    throw UpdateVerificationException(F::signature);
}

}  // namespace tavro
