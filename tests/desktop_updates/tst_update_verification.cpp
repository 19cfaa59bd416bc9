// Verifying an update package: the order of the checks, the strict forms of
// the digest, the signature and the key, the size, the digest and the
// signature themselves, and the failures' text forms.

#include <QCryptographicHash>
#include <QTest>

#include "desktop_updates/update_signing.h"
#include "desktop_updates/update_verification.h"

using namespace tavro;
using tavro::test::ThrowawayUpdateKey;

namespace {

// 19 bytes repeated 100 times, so 1900 bytes.
const QByteArray kPackage = QByteArray("#!/bin/sh\necho new\n").repeated(100);

// Turns the outcome into one string, so a table row can name either success or the exact refusal.
// An exception of another type is not caught and fails the test.
QString verifyingText(const QByteArray& bytes, const QString& digest, std::optional<qint64> size, const QString& sig,
                      const QString& key) {
  try {
    verifyUpdateBytes(bytes, digest, size, sig, key);
  } catch (const UpdateVerificationException& refused) {
    return refused.text();
  }
  return QStringLiteral("ok");
}

}  // namespace

class TestUpdateVerification : public QObject {
  Q_OBJECT

 private slots:
  // Compares with Qt's own hash, and for empty input with a written-out digest, so that case does
  // not depend on Qt.
  void sha256MatchesAReference() {
    QCOMPARE(sha256Hex(kPackage), QString::fromLatin1(QCryptographicHash::hash(kPackage, QCryptographicHash::Sha256).toHex()));
    QCOMPARE(sha256Hex(QByteArray()), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
  }

  // Starts from one valid set of inputs and changes it row by row. Where a row breaks more than
  // one check, the expected text also fixes which check comes first.
  void checks_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("digest");
    QTest::addColumn<qint64>("size");  // -1: none given
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Key pairs are made anew on each run, so signatures differ between runs and no row may count
    // on particular characters in them.
    const ThrowawayUpdateKey key;
    const ThrowawayUpdateKey otherKey;
    const QString pub = key.publicBase64();
    const QString digest = sha256Hex(kPackage);
    const QString sig = key.signatureBase64(kPackage);
    const qint64 size = kPackage.size();

    QTest::newRow("signed package") << kPackage << digest << size << sig << pub << "ok";
    QTest::newRow("no size given") << kPackage << digest << qint64(-1) << sig << pub << "ok";
    // Blanks around the digest and the signature are dropped, and the digest's letter case does
    // not matter.
    QTest::newRow("digest in capitals, blanks around")
        << kPackage << QStringLiteral(" %1 ").arg(digest.toUpper()) << size << QStringLiteral("\n%1 ").arg(sig) << pub
        << "ok";
    QTest::newRow("blank signature") << kPackage << digest << size << " " << pub
                                     << "UpdateVerificationException(missingSignature)";
    QTest::newRow("blank digest, checked after the signature")
        << kPackage << "  " << size << sig << pub << "UpdateVerificationException(missingChecksum)";
    // With the next row this fixes the length at exactly 64 digits: one fewer and one more are
    // both malformed, not a checksum mismatch.
    QTest::newRow("63 digits") << kPackage << digest.left(63) << size << sig << pub
                               << "UpdateVerificationException(malformed: SHA-256)";
    QTest::newRow("65 digits") << kPackage << digest + u'0' << size << sig << pub
                               << "UpdateVerificationException(malformed: SHA-256)";
    // Has the right length of 64, so it is the alphabet that gets it refused.
    QTest::newRow("not hexadecimal") << kPackage << QString(64, u'g') << size << sig << pub
                                     << "UpdateVerificationException(malformed: SHA-256)";
    // 63 bytes make 84 Base64 characters with no padding. The text decodes well, and the refusal
    // comes from the decoded length.
    QTest::newRow("signature of 63 bytes")
        << kPackage << digest << size << QString::fromLatin1(key.signature(kPackage).left(63).toBase64()) << pub
        << "UpdateVerificationException(malformed: signature)";
    // 64 bytes encode to 88 characters ending in "==", so chopping two removes just the padding.
    QTest::newRow("signature without padding")
        << kPackage << digest << size << sig.chopped(2) << pub << "UpdateVerificationException(malformed: signature)";
    // Blanks are accepted around the signature, as in an earlier row, but not inside it.
    QTest::newRow("signature with a line break inside")
        << kPackage << digest << size << sig.left(20) + u'\n' + sig.mid(20) << pub
        << "UpdateVerificationException(malformed: signature)";
    // A random signature may happen to hold neither "+" nor "/". The replacement then changes
    // nothing and the row must expect "ok". QString(sig) makes a copy, as replace() works in
    // place.
    QTest::newRow("signature in the URL alphabet")
        << kPackage << digest << size << QString(sig).replace(u'+', u'-').replace(u'/', u'_') << pub
        << (sig.contains(u'+') || sig.contains(u'/') ? "UpdateVerificationException(malformed: signature)" : "ok");
    QTest::newRow("key of 31 bytes") << kPackage << digest << size << sig
                                     << QString::fromLatin1(QByteArray(31, 'k').toBase64())
                                     << QStringLiteral("UpdateVerificationException(malformed: clé publique)");
    QTest::newRow("empty key") << kPackage << digest << size << sig << ""
                               << QStringLiteral("UpdateVerificationException(malformed: clé publique)");
    // 1899 bytes against 1900. Digest and signature no longer match either, so this row also shows
    // that the size is checked before them.
    QTest::newRow("one byte short") << kPackage.chopped(1) << digest << size << sig << pub
                                    << QStringLiteral("UpdateVerificationException(size: %1 octets au lieu de %2)")
                                           .arg(size - 1)
                                           .arg(size);
    // A well-formed digest of other bytes. Size and signature are right, so the checksum is what
    // fails.
    QTest::newRow("another package's digest") << kPackage << sha256Hex("other") << size << sig << pub
                                              << "UpdateVerificationException(checksum)";
    QTest::newRow("signed by another key") << kPackage << digest << size << otherKey.signatureBase64(kPackage) << pub
                                           << "UpdateVerificationException(signature)";
    // Writing to the copy detaches it, so kPackage stays as it was. Byte 5 is the "n" of "/bin",
    // and the length is unchanged.
    QByteArray tampered = kPackage;
    tampered[5] = 'X';
    // Size and digest both fit the changed bytes, which leaves the signature as the one check that
    // can refuse them.
    QTest::newRow("tampered package, its own digest")
        << tampered << sha256Hex(tampered) << size << sig << pub << "UpdateVerificationException(signature)";
  }
  void checks() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, digest);
    QFETCH(qint64, size);
    QFETCH(QString, signature);
    QFETCH(QString, key);
    // The table uses -1 for a missing size, turned here into an empty optional. QTEST compares the
    // result with the row's "expected" column.
    QTEST(verifyingText(bytes, digest, size < 0 ? std::nullopt : std::optional<qint64>(size), signature, key),
          "expected");
  }
};

QTEST_GUILESS_MAIN(TestUpdateVerification)
#include "tst_update_verification.moc"
