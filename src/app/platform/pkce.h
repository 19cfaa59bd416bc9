#pragma once
// A PKCE pair for one browser round trip (S256): the verifier stays with us,
// the challenge goes to the service's sign-in page.

#include <QString>

namespace tavro {

class Pkce {
 public:
  Pkce(QString verifier, QString challenge) : verifier_(std::move(verifier)), challenge_(std::move(challenge)) {}

  /// A fresh pair: 32 secure random bytes as the verifier, base64url without
  /// padding (43 characters), and its challenge.
  static Pkce generate();
  /// The S256 challenge of any verifier: base64url of SHA-256 of its ASCII
  /// bytes, without padding.
  static QString challengeOf(const QString& verifier);

  const QString& verifier() const { return verifier_; }
  const QString& challenge() const { return challenge_; }

 private:
  QString verifier_;
  QString challenge_;
};

/// `count` secure random bytes as base64url without padding.
QString randomUrlToken(int count = 32);

}  // namespace tavro
