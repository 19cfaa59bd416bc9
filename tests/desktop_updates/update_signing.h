/*
 * Creates an Ed25519 key pair with libsodium on construction, then signs byte arrays with it and
 * hands out the public key and the signatures in Base64.
 */
#pragma once
// A throwaway Ed25519 key pair made for one test run, and packages signed with it.

#include <sodium.h>

#include <QByteArray>
#include <QString>

namespace tavro::test {

struct ThrowawayUpdateKey {
  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES] = {};
  unsigned char secretKey[crypto_sign_SECRETKEYBYTES] = {};

  ThrowawayUpdateKey() {
    // sodium_init() returns 1 when the library was already set up, so any value from 0 up is
    // success. On failure both keys stay zeroed.
    if (sodium_init() >= 0) crypto_sign_keypair(publicKey, secretKey);
  }
  QString publicBase64() const {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(publicKey), sizeof publicKey).toBase64());
  }
  QByteArray signature(const QByteArray& bytes) const {
    // A detached signature has a fixed length, so the buffer is sized up front and no length is
    // asked for.
    QByteArray sig(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<unsigned long long>(bytes.size()), secretKey);
    return sig;
  }
  QString signatureBase64(const QByteArray& bytes) const { return QString::fromLatin1(signature(bytes).toBase64()); }
};

}  // namespace tavro::test
