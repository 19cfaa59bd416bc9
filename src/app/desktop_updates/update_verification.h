#pragma once
// Verifying a downloaded update package: its size, its SHA-256 digest and
// its Ed25519 signature under the program's update key.

#include <QByteArrayView>
#include <QString>
#include <exception>
#include <optional>

namespace tavro {

enum class UpdateVerificationFailure { missingSignature, missingChecksum, malformed, size, checksum, signature };

/// The failure's name as the text forms show it ("missingSignature", ...).
QString updateVerificationFailureName(UpdateVerificationFailure failure);

class UpdateVerificationException : public std::exception {
 public:
  UpdateVerificationException(UpdateVerificationFailure failure, QString detail = {});
  UpdateVerificationFailure failure() const { return failure_; }
  const QString& detail() const { return detail_; }
  /// "UpdateVerificationException(failure)" or "UpdateVerificationException(failure: detail)".
  QString text() const;
  const char* what() const noexcept override { return what_.constData(); }

 private:
  UpdateVerificationFailure failure_;
  QString detail_;
  QByteArray what_;
};

/// 64 lowercase hexadecimal digits.
QString sha256Hex(QByteArrayView bytes);

/// Strict standard Base64 (padding required, no blanks inside); nothing when malformed.
std::optional<QByteArray> decodeStrictBase64(const QString& text);

/// Passes when `bytes` have the announced size (when given), the digest
/// (hexadecimal, any case) and a valid Ed25519 signature (Base64, 64 bytes)
/// under `publicKey` (Base64, 32 bytes); throws UpdateVerificationException.
void verifyUpdateBytes(QByteArrayView bytes, const QString& expectedSha256, std::optional<qint64> expectedSize,
                       const QString& signature, const QString& publicKey);

}  // namespace tavro
