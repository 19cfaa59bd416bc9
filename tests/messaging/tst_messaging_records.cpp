// The messaging and support records read leniently, the pairing-link test,
// and the relative wording of a past moment.

#include <QTest>

#include "l10n/l10n.h"
#include "util/last_active.h"
#include "messaging/messaging_records.h"
#include "messaging/support_records.h"
#include "util/format.h"

using namespace tavro;

namespace {

// Gives JSON straight to the record readers and fixed moments to the time formatters, with no
// service or page involved. In these cases a value that is missing or of the wrong type ends as a
// default, an absent field or a dropped entry, not as an error. Both formatters take the current
// moment as an argument, so results do not depend on when the tests run. Moments are built in
// local time in 2026, because today and yesterday are decided by the local calendar day.
QDateTime msgLocal(int month, int day, int h, int mi, int s = 0) {
  return QDateTime(QDate(2026, month, day), QTime(h, mi, s), Qt::LocalTime);
}

// The text is well-formed JSON in every case; what is tested is how wrong shapes and types are
// read.
MessagingOverview overviewOf(const char* json) { return MessagingOverview::fromJson(Json::parse(json)); }

}  // namespace

class TestMessagingRecords : public QObject {
  Q_OBJECT

  L10n* scope_ = nullptr;
  const AppLocalizations& en() { return *scope_->l10n(); }

 private slots:
  void initTestCase() { scope_ = new L10n(QStringLiteral("en"), this); }

  // Ten minutes is the fallback for anything that gives no number. Numbers are rounded, also when
  // they come as text: 2.6 and "2.6" both give 3, while "soon" gives 10.
  void linkMinutes_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("minutes");
    QTest::newRow("missing") << R"({})" << 10;
    QTest::newRow("whole") << R"({"link_minutes": 15})" << 15;
    QTest::newRow("rounded") << R"({"link_minutes": 2.6})" << 3;
    QTest::newRow("numeric text") << R"({"link_minutes": "2.6"})" << 3;
    QTest::newRow("not a number") << R"({"link_minutes": "soon"})" << 10;
    QTest::newRow("not an object") << R"([1, 2])" << 10;
  }
  void linkMinutes() {
    QFETCH(QString, json);
    QFETCH(int, minutes);
    // The bytes from toUtf8() live until the whole expression ends, so the pointer stays valid
    // while the record is read.
    QCOMPARE(overviewOf(json.toUtf8().constData()).linkMinutes(), minutes);
  }

  void channelsAreFilteredAndReadStrictly() {
    const MessagingOverview overview = overviewOf(R"({"channels": [
        {"channel": "whatsapp", "linked": true},
        {"channel": "telegram", "linked": "true", "account": {"label": "@me"}},
        {"channel": "messenger", "linked": true, "name": ""},
        "junk"]})");
    // Two of four entries remain: whatsapp is not a channel the app knows, and "junk" is not an
    // object. The others keep their order.
    QCOMPARE(overview.channels().size(), 2);
    const MessagingChannelState telegram = overview.channels().at(0);
    QCOMPARE(telegram.channel(), QStringLiteral("telegram"));
    QCOMPARE(telegram.name(), QStringLiteral("Telegram"));
    QVERIFY(!telegram.linked());  // "true" as text is not linked
    const MessagingChannelState messenger = overview.channels().at(1);
    // An empty name is treated like a missing one, and the channel's own name is used.
    QCOMPARE(messenger.name(), QStringLiteral("Messenger"));
    QVERIFY(messenger.linked());  // linked without an account: all fields absent
    // account() can be dereferenced although the JSON has none: a linked channel still gets an
    // account, with its fields absent.
    QVERIFY(!messenger.account()->label());
    QVERIFY(!messenger.account()->conversationId());
    // An object where the list should be gives no channels.
    QVERIFY(overviewOf(R"({"channels": {"telegram": 1}})").channels().isEmpty());
  }

  void accountFields() {
    const MessagingOverview overview = overviewOf(R"({"channels": [{"channel": "telegram", "linked": true,
        "account": {"label": "", "last_message_at": "2026-03-01T10:00:00Z", "conversation_id": "c9"}}]})");
    const MessagingAccount account = *overview.channels().at(0).account();
    // An empty label reads as absent, so a page need not check for blank text.
    QVERIFY(!account.label());
    QCOMPARE(*account.conversationId(), QStringLiteral("c9"));
    QVERIFY(account.lastMessageAt().has_value());
  }

  // An address needs both https and one of the known hosts. The host is compared whole and without
  // regard to case, so T.ME passes while t.me.example.com, which merely begins with t.me, does
  // not.
  void messagingUrl_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("telegram") << "https://t.me/TavroBot?start=abc" << true;
    QTest::newRow("messenger") << "https://m.me/Tavro?ref=abc" << true;
    QTest::newRow("upper-case host") << "https://T.ME/TavroBot" << true;
    QTest::newRow("http") << "http://t.me/TavroBot" << false;
    QTest::newRow("foreign host") << "https://t.me.example.com/x" << false;
    QTest::newRow("other scheme") << "tg://resolve?domain=TavroBot" << false;
    QTest::newRow("empty") << "" << false;
  }
  void messagingUrl() {
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    QCOMPARE(MessagingLink::isMessagingUrl(address), accepted);
  }

  void lastActive_data() {
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");
    const QDateTime now = msgLocal(3, 10, 14, 0);
    QTest::newRow("59 s") << now.addSecs(-59) << now << en().lastActiveNow();
    // A moment ahead of now, as when two clocks disagree, reads as just now.
    QTest::newRow("future") << now.addSecs(300) << now << en().lastActiveNow();
    // 330 seconds are five and a half minutes, and part minutes are dropped.
    QTest::newRow("5 min") << now.addSecs(-5 * 60 - 30) << now << en().lastActiveMinutes(5);
    // Past the hour the wording changes from minutes to a clock time, here 12:59.
    QTest::newRow("61 min same day") << now.addSecs(-61 * 60) << now
                                     << en().lastActiveToday(formatTime(now.addSecs(-61 * 60), QStringLiteral("en")));
    // The minutes are tried before the calendar day: 20 minutes ago stays so even though midnight
    // lies between.
    QTest::newRow("23:50 yesterday at 00:10") << msgLocal(3, 9, 23, 50) << msgLocal(3, 10, 0, 10)
                                              << en().lastActiveMinutes(20);
    QTest::newRow("yesterday") << msgLocal(3, 9, 9, 0) << now
                               << en().lastActiveYesterday(formatTime(msgLocal(3, 9, 9, 0), QStringLiteral("en")));
    QTest::newRow("earlier") << msgLocal(3, 1, 9, 0) << now << en().lastActiveOn(QStringLiteral("March 1, 2026"));
  }
  void lastActive() {
    QFETCH(QDateTime, moment);
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    QCOMPARE(formatLastActive(en(), moment, now), expected);
  }

  // A message's stamp: its time today, else its date, with the year when it is not this year's.
  void sentAt_data() {
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");
    const QDateTime now = msgLocal(3, 10, 14, 0);
    // Unlike formatLastActive, a stamp has no wording for just now; 20 seconds ago already shows
    // its clock time.
    QTest::newRow("seconds ago") << now.addSecs(-20) << now << formatTime(now.addSecs(-20), QStringLiteral("en"));
    QTest::newRow("this morning") << msgLocal(3, 10, 9, 5) << now << formatTime(msgLocal(3, 10, 9, 5), QStringLiteral("en"));
    // Only 14 hours and 10 minutes earlier, but on another calendar day, so the date is shown.
    QTest::newRow("yesterday") << msgLocal(3, 9, 23, 50) << now << QStringLiteral("Mar 9");
    QTest::newRow("last year") << msgLocal(3, 1, 9, 0).addYears(-1) << now << QStringLiteral("Mar 1, 2025");
  }
  void sentAt() {
    QFETCH(QDateTime, moment);
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    QCOMPARE(formatSentAt(en(), moment, now), expected);
  }

  // Numbers are read leniently and flags strictly: "12" gives 12 and 13.4 gives 13, but unread as
  // the text "true" stays false.
  void supportTickets() {
    QVERIFY(SupportTicket::listFromJson(Json::parse(R"({})")).isEmpty());
    const QList<SupportTicket> list = SupportTicket::listFromJson(Json::parse(R"({"data": [
        {"number": "12", "subject": "Card", "status": "escalated", "unread": "true"},
        {"number": 13.4, "status": "waiting", "unread": true,
         "messages": [{"id": 1, "body": "Hi"}, {"id": 2, "author": "support", "attachments": [{"name": "a.png"}]}]},
        {"status": "closed"}]})"));
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[0].number(), 12);
    QCOMPARE(list[0].status(), SupportStatus::open);  // unknown status reads "open"
    QVERIFY(!list[0].unread());
    QCOMPARE(list[1].number(), 13);
    QCOMPARE(list[1].status(), SupportStatus::waiting);
    QVERIFY(list[1].unread());
    QVERIFY(!list[1].messages()[0].fromSupport());  // no author: the person's own
    QVERIFY(list[1].messages()[1].fromSupport());
    QCOMPARE(list[1].messages()[1].attachments()[0].name(), QStringLiteral("a.png"));
    // A ticket without a number is kept and numbered 0, whereas an unknown channel is dropped from
    // its list.
    QCOMPARE(list[2].number(), 0);
    QCOMPARE(list[2].status(), SupportStatus::closed);
  }
};

// Records and formatting need no window system, so a plain QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestMessagingRecords)
#include "tst_messaging_records.moc"
