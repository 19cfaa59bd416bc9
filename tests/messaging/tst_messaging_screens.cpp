// The messaging and support pages in the settings window: a pairing link
// pending on a card, a support thread opened from the list, the reply
// field's limit, the new conversation's Send button, mirroring in Arabic.
// With TAVRO_SCREENSHOT_DIR set (under Xvfb), their pictures.

#include <QTest>

#include "messaging/support_api.h"
#include "settings/settings_screen.h"
#include "support/manual_clock.h"
#include "support/screen_test.h"
#include "util/links.h"

using tavro::test::SettingsScreen;

class TestMessagingScreens : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  TestMessagingScreens() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private slots:
  void init() {
    app_->locale.select(QStringLiteral("en"));
    tavro::SnackHost::instance()->hide();
  }

  void pendingLinkCard() {
    const tavro::UrlOpener saved = tavro::urlOpener;
    tavro::urlOpener = [](QUrl) -> QCoro::Task<bool> { co_return true; };
    const auto restore = qScopeGuard([&] { tavro::urlOpener = saved; });
    SettingsScreen s(1200, 900);
    QVERIFY(s.push(QStringLiteral("messaging")));
    QTRY_VERIFY(s.visible(QStringLiteral("relier-telegram")));
    QVERIFY(s.press(QStringLiteral("relier-telegram")));
    QTRY_VERIFY(s.visible(QStringLiteral("rouvrir-telegram")));
    QVERIFY(s.visible(QStringLiteral("copier-telegram")));
    QVERIFY(!s.visible(QStringLiteral("relier-telegram")));
    QCOMPARE(s.any(QStringLiteral("etat-telegram"))->property("text").toString(),
             l10n().messagingWaiting(QStringLiteral("Telegram"), 10));
    s.shoot(app_->locale, QStringLiteral("settings-messaging"));
    // Arabic mirrors the card: the state line keeps its distance from the
    // icon, now on the right, and its text runs from the right.
    QQuickItem* card = s.any(QStringLiteral("messagerie-telegram"));
    QQuickItem* state = s.any(QStringLiteral("etat-telegram"));
    const qreal fromStart = state->mapToItem(card, QPointF(0, 0)).x();
    QVERIFY(fromStart > 0 && fromStart < card->width() / 2);
    app_->locale.select(QStringLiteral("ar"));
    QTRY_COMPARE(card->width() - state->mapToItem(card, QPointF(state->width(), 0)).x(), fromStart);
    QCOMPARE(state->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
  }

  // The card turns linked on a poll while the pointer may rest on a pending
  // link's button: "Unlink" never takes the place of one of them.
  void linkedCardKeepsUnlinkAwayFromPendingButtons_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("wide") << 1200;
    QTest::newRow("narrow") << 420;
  }

  void linkedCardKeepsUnlinkAwayFromPendingButtons() {
    QFETCH(int, width);
    using namespace std::chrono_literals;
    const tavro::UrlOpener saved = tavro::urlOpener;
    tavro::urlOpener = [](QUrl) -> QCoro::Task<bool> { co_return true; };
    const auto restore = qScopeGuard([&] { tavro::urlOpener = saved; });
    tavro::test::ManualClock clock;
    SettingsScreen s(width, 900);
    QVERIFY(s.push(QStringLiteral("messaging")));
    QTRY_VERIFY(s.visible(QStringLiteral("relier-telegram")));
    QVERIFY(s.press(QStringLiteral("relier-telegram")));
    QTRY_VERIFY(s.visible(QStringLiteral("copier-telegram")));
    const auto sceneRect = [&](const QString& name) {
      QQuickItem* item = s.any(name);
      return QRectF(item->mapToScene(QPointF(0, 0)), item->size());
    };
    QList<QRectF> pendingButtons;
    for (const char* name : {"rouvrir-telegram", "copier-telegram", "nouveau-lien-telegram"})
      pendingButtons << sceneRect(QString::fromLatin1(name));
    // The fake turns the channel linked at the second read after the link;
    // each try moves the polls' clock on by one period.
    QTRY_VERIFY((clock.advance(4s), s.visible(QStringLiteral("delier-telegram"))));
    QTRY_VERIFY(!s.visible(QStringLiteral("copier-telegram")));
    const QRectF unlink = sceneRect(QStringLiteral("delier-telegram"));
    for (const QRectF& button : pendingButtons) QVERIFY(!unlink.intersects(button));
  }

  void supportThreadAndCompose() {
    SettingsScreen s(1200, 900);
    {
      QCoro::Task<tavro::SupportTicket> opening =
          tavro::SupportApi(*s.api).openSupportTicket(QStringLiteral("Invoice for March"), QStringLiteral("Hello, where can I find it?"));
      QVERIFY(!tavro::test::finish(std::move(opening)).error);
      QCoro::Task<tavro::SupportTicket> reply = tavro::SupportApi(*s.api).replySupportTicket(1041, QStringLiteral("Thanks!"));
      QVERIFY(!tavro::test::finish(std::move(reply)).error);
    }
    QVERIFY(s.push(QStringLiteral("support")));
    QTRY_VERIFY(s.visible(QStringLiteral("support-ticket-1041")));
    QVERIFY(s.press(QStringLiteral("support-ticket-1041")));
    QTRY_VERIFY(s.visible(QStringLiteral("support-reponse")));
    // The row that opened it is gone: the keys start from the thread's top.
    QTRY_VERIFY(s.any(QStringLiteral("support-retour"))->hasActiveFocus());
    QTRY_VERIFY(s.visible(QStringLiteral("support-message-1")));  // the thread arrives after its frame
    QQuickItem* reply = s.any(QStringLiteral("support-reponse"));
    reply->setProperty("text", QString(5001, u'x'));
    QCOMPARE(reply->property("text").toString().size(), 5000);
    reply->setProperty("text", QString());
    s.shoot(app_->locale, QStringLiteral("settings-support-thread"));
    QVERIFY(s.press(QStringLiteral("support-retour")));
    QTRY_VERIFY(s.visible(QStringLiteral("support-nouvelle")));
    QVERIFY(s.press(QStringLiteral("support-nouvelle")));
    QTRY_VERIFY(s.visible(QStringLiteral("support-objet")));
    QTRY_VERIFY(s.any(QStringLiteral("support-objet"))->hasActiveFocus());
    s.any(QStringLiteral("support-objet"))->setProperty("text", QStringLiteral("   "));
    s.any(QStringLiteral("support-message"))->setProperty("text", QStringLiteral("Body"));
    QVERIFY(!s.any(QStringLiteral("support-envoyer"))->isEnabled());
    s.any(QStringLiteral("support-objet"))->setProperty("text", QStringLiteral("Card"));
    QTRY_VERIFY(s.any(QStringLiteral("support-envoyer"))->isEnabled());
  }
};

QTEST_MAIN(TestMessagingScreens)
#include "tst_messaging_screens.moc"
