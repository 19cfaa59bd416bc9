// The invitation token rule and the one pending invitation of the process.

#include <QSignalSpy>
#include <QTest>

#include "organizations/invitation_token.h"
#include "organizations/organization_links.h"

using namespace tavro;

// Checks how raw invitation text becomes a token, and how a token becomes the pending invitation
// shared by the whole process. Received text passes the token rule first; only a valid value that
// differs from the pending one replaces it and emits the signal.
class TestOrganizationLinks : public QObject {
  Q_OBJECT

 private slots:
  void cleanTokenRule_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("expected");  // empty: refused
    QTest::newRow("valid") << "abc_DEF-123" << "abc_DEF-123";
    QTest::newRow("trimmed") << "  abcdef \n" << "abcdef";
    QTest::newRow("6 characters") << "abcdef" << "abcdef";
    QTest::newRow("5 characters") << "abcde" << "";
    QTest::newRow("128 characters") << QString(128, u'a') << QString(128, u'a');
    QTest::newRow("129 characters") << QString(129, u'a') << "";
    QTest::newRow("dot") << "abc.def" << "";
    QTest::newRow("slash") << "abc/def" << "";
    QTest::newRow("plus") << "abc+def" << "";
    QTest::newRow("inner space") << "abc def" << "";
    // Six characters long, so the letter é is the reason for the refusal and not the length. The
    // literal is split because the f would otherwise be read as part of the hex escape.
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("abcd\xc3\xa9" "f") << "";
    QTest::newRow("empty") << "" << "";
  }
  void cleanTokenRule() {
    QFETCH(QString, raw);
    QFETCH(QString, expected);
    const std::optional<QString> token = cleanInvitationToken(raw);
    QCOMPARE(token.value_or(QString()), expected);
    // A refusal must be an empty optional; the comparison above would also accept an empty string.
    QCOMPARE(token.has_value(), !expected.isEmpty());
  }

  void nothingGivesNothing() { QVERIFY(!cleanInvitationToken(std::nullopt)); }

  void aValidTokenBecomesPendingAndAnInvalidOneKeepsIt() {
    // The pending invitation is static. Clearing it before the spy exists keeps that change out of
    // the counts.
    OrganizationLinks::clearInvite();
    QSignalSpy changed(OrganizationLinks::instance(), &OrganizationLinks::pendingInviteChanged);
    OrganizationLinks::receiveInvite(" token_1 ");
    QCOMPARE(OrganizationLinks::pendingInvite().value_or(QString()), QStringLiteral("token_1"));
    OrganizationLinks::receiveInvite("bad token");
    QCOMPARE(OrganizationLinks::pendingInvite().value_or(QString()), QStringLiteral("token_1"));
    OrganizationLinks::receiveInvite("token_1");  // the same value: no change to tell
    QCOMPARE(changed.count(), 1);
    OrganizationLinks::clearInvite();
    QVERIFY(!OrganizationLinks::pendingInvite());
    QCOMPARE(OrganizationLinks::instance()->pendingInviteText(), QString());
    // One signal for token_1 and one for clearing it.
    QCOMPARE(changed.count(), 2);
  }
};

QTEST_GUILESS_MAIN(TestOrganizationLinks)
#include "tst_organization_links.moc"
