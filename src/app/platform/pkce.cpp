/*
 * Draws random bytes, encodes them as text and hashes that text, not the raw bytes, into the
 * challenge.
 */
#include "platform/pkce.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QRandomGenerator>

namespace tavro {

namespace {
QString base64Url(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
}  // namespace

// Rounds up to whole 32-bit words and encodes just the first count bytes: 33 bytes draw 9 words,
// and 3 of the 36 bytes are dropped.
QString randomUrlToken(int count) {
  // The system generator draws from the kernel's cryptographic source.
  QList<quint32> words((count + 3) / 4);
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  return base64Url(QByteArray(reinterpret_cast<const char*>(words.constData()), count));
}

Pkce Pkce::generate() {
  QString verifier = randomUrlToken(32);
  QString challenge = challengeOf(verifier);
  return Pkce(std::move(verifier), std::move(challenge));
}

QString Pkce::challengeOf(const QString& verifier) {
  return base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256));
}

}  // namespace tavro
