// The messaging and support pages' state against the fake service: the
// pairing link polled on a fake clock until linked, refused pairing
// addresses, unlinking; the support list, threads, new conversations, field
// limits and refusals.

#include <QScopeGuard>
#include <QTest>

#include "demo/demo_accounts.h"
#include "l10n/l10n.h"
#include "messaging/messaging_section_controller.h"
#include "messaging/support_section_controller.h"
#include "services/settings_drafts.h"
#include "support/api_test_support.h"
#include "support/manual_clock.h"
#include "support/notice_spy.h"
#include "support/screen_fixture.h"
#include "util/clipboard.h"
#include "util/format.h"
#include "util/links.h"
#include "util/shown_names.h"

using namespace tavro;
using namespace tavro::fake;
using namespace std::chrono_literals;

namespace {

// A page controller is driven here with no window: it gets a signed-in session from the fixture,
// begin() or one of its tasks sets it going, and the test reads back the state a view would show.
// Loads started by begin() are waited for with runUntil, while a returned task is run to its end
// with finish. A request the service refuses does not set the task's error, so refusals are looked
// for in the notices or field errors. The global urlOpener and clipboardWriter are swapped for a
// test and put back when it ends, so nothing leaks into the next one.
struct MessagingFixture : test::SessionFixture {
  MessagingFixture() {
    QVERIFY(run(session->login(QStringLiteral("demo@tavro.app"), QStringLiteral("demo-password"), {})));
  }
  // Compares the method itself because requestsTo is given only the path, and a POST or DELETE
  // must not be mistaken for a poll.
  size_t requests(const std::string& method, const std::string& path) const {
    size_t n = 0;
    for (const Request& r : svc.requestsTo(path))
      if (r.method == method) ++n;
    return n;
  }
};

// Opens nothing, and records what it was asked to open.
struct RecordingOpener {
  QList<QUrl> opened;
  // What the page is told about the opening; false plays a browser that did not start.
  bool answer = true;
  // Initialised before the constructor body runs, so it still holds the opener that was in place
  // before this one.
  UrlOpener saved = urlOpener;
  RecordingOpener() {
    // The lambda keeps a pointer to this object, so the recorder has to stay where it was built
    // until its destructor has put the old opener back. The address comes by value, which gives
    // the coroutine its own copy.
    urlOpener = [this](QUrl address) -> QCoro::Task<bool> {
      // Recorded before the answer is given, so a failed opening is listed too.
      opened << address;
      co_return answer;
    };
  }
  ~RecordingOpener() { urlOpener = saved; }
};

}  // namespace

// Each test builds its own controller and, where it needs one, its own fixture. Only the L10n
// object is shared, so the tests do not depend on their order.
class TestMessagingPages : public QObject {
  Q_OBJECT

  L10n* scope_ = nullptr;
  // Most expected wordings are taken from the app's own English texts, so rewording a message does
  // not break the comparison. Usable once initTestCase has run, which Qt Test calls before the
  // first test.
  const AppLocalizations& en() { return *scope_->l10n(); }

 private slots:
  void initTestCase() { scope_ = new L10n(QStringLiteral("en"), this); }

  void pairingLinkIsPolledUntilLinked() {
    // Declared first, so it exists before the session and the page and outlives both.
    test::ManualClock clock;
    MessagingFixture f;
    RecordingOpener opener;
    test::NoticeSpy notices;
    MessagingSectionController page;
    page.setSession(f.session.get());
    page.begin();
    QVERIFY(test::runUntil([&] { return page.showsChannels(); }));
    QCOMPARE(page.channels()->rowCount(), 2);
    // Loading the channels alone starts no timer; only a link that is waiting does.
    QVERIFY(!page.polling());
    QVERIFY(!test::finish(page.linkTask(QStringLiteral("telegram"))).error);
    QCOMPARE(opener.opened.size(), 1);
    QCOMPARE(opener.opened[0].host(), QStringLiteral("t.me"));
    QCOMPARE(page.pendingChannels(), QStringList{QStringLiteral("telegram")});
    QCOMPARE(page.channels()->data(page.channels()->index(0), MessagingChannelListModel::StatusRole).toString(),
             en().messagingWaiting(QStringLiteral("Telegram"), 10));
    QVERIFY(page.polling());
    // The fake turns the channel linked at the second read after the link.
    const size_t before = f.requests("GET", "/api/messaging");
    // The interval is 4 s, checked from both sides: at 3999 ms no read has gone out, and the one
    // millisecond more brings exactly one.
    clock.advance(3999ms);
    QCOMPARE(f.requests("GET", "/api/messaging"), before);
    clock.advance(1ms);
    // This first read still finds the channel unlinked, so the page must go on polling and say
    // nothing.
    QVERIFY(test::runUntil([&] { return f.requests("GET", "/api/messaging") == before + 1 && page.polling(); }));
    QVERIFY(notices.isEmpty());
    clock.advance(4s);
    QVERIFY(test::runUntil([&] { return page.pendingChannels().isEmpty(); }));
    QCOMPARE(notices.texts, QStringList{en().messagingNowLinked(QStringLiteral("Telegram"))});
    QVERIFY(!page.polling());
    // Room for five more intervals; the count staying at before + 2 shows that the timer stopped
    // with the last pending channel.
    clock.advance(20s);
    QCOMPARE(f.requests("GET", "/api/messaging"), before + 2);
    QCOMPARE(page.channels()->data(page.channels()->index(0), MessagingChannelListModel::StatusRole).toString(),
             en().messagingLinkedAs(QStringLiteral("@demo_telegram")));
    // The link just made is the channel's latest activity.
    QCOMPARE(page.channels()->data(page.channels()->index(0), MessagingChannelListModel::LastActiveRole).toString(),
             en().lastActiveNow());
  }

  void hiddenPageDoesNotPoll() {
    test::ManualClock clock;
    MessagingFixture f;
    RecordingOpener opener;
    MessagingSectionController page;
    page.setSession(f.session.get());
    page.begin();
    QVERIFY(test::runUntil([&] { return page.showsChannels(); }));
    QVERIFY(!test::finish(page.linkTask(QStringLiteral("messenger"))).error);
    // Hiding suspends the polling but does not give up the pending link, which is why showing the
    // page again is enough to resume it without another linkTask.
    page.setShown(false);
    const size_t before = f.requests("GET", "/api/messaging");
    // Three full intervals, none of which may reach the service.
    clock.advance(12s);
    QCOMPARE(f.requests("GET", "/api/messaging"), before);
    page.setShown(true);
    QVERIFY(page.polling());
  }

  // Each row breaks one condition only: the first has a known host without https, the second has
  // https with a host that is not a messaging service.
  void refusedPairingAddressLeavesNothingPending_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("http") << "http://t.me/TavroBot?start=x";
    QTest::newRow("foreign host") << "https://pair.example.com/x";
  }
  void refusedPairingAddressLeavesNothingPending() {
    QFETCH(QString, address);
    MessagingFixture f;
    RecordingOpener opener;
    test::NoticeSpy notices;
    // Replaces the fake's own answer, so it has to be set before linkTask asks for the link.
    f.svc.on("POST", "/api/messaging/telegram/link", Response::json({{"url", toStd(address)}}));
    MessagingSectionController page;
    page.setSession(f.session.get());
    page.begin();
    QVERIFY(test::runUntil([&] { return page.showsChannels(); }));
    QVERIFY(!test::finish(page.linkTask(QStringLiteral("telegram"))).error);
    QVERIFY(page.pendingChannels().isEmpty());
    // The address is checked before it is handed over, so the opener is not even called.
    QVERIFY(opener.opened.isEmpty());
    QVERIFY(!page.busy());
    // The user reads this as an invalid answer from the service, not as a browser that failed to
    // open.
    QCOMPARE(notices.texts, QStringList{en().actionFailed(en().errorInvalidResponse())});
  }

  void browserFailureKeepsTheLinkToCopy() {
    MessagingFixture f;
    RecordingOpener opener;
    // The address itself is good here; only the opening fails, so the page has to keep it for
    // copy().
    opener.answer = false;
    QString copied;
    const ClipboardWriter savedClipboard = clipboardWriter;
    clipboardWriter = [&copied](const QString& text) {
      copied = text;
      return true;
    };
    // A guard rather than a last line, because a failing QVERIFY returns early. It is declared
    // after copied, so the writer that refers to copied is gone before copied is destroyed.
    const auto restore = qScopeGuard([&] { clipboardWriter = savedClipboard; });
    test::NoticeSpy notices;
    MessagingSectionController page;
    page.setSession(f.session.get());
    page.begin();
    QVERIFY(test::runUntil([&] { return page.showsChannels(); }));
    QVERIFY(!test::finish(page.linkTask(QStringLiteral("telegram"))).error);
    QCOMPARE(notices.texts, QStringList{en().messagingOpenFailed(QStringLiteral("Telegram"))});
    page.copy(QStringLiteral("telegram"));
    QVERIFY(copied.startsWith(QStringLiteral("https://t.me/")));
    QCOMPARE(notices.texts.last(), en().messagingLinkCopied());
  }

  void unlinkReloadsQuietly() {
    MessagingFixture f;
    // Only the GET is replaced. The unlink request still meets the fake's own state, where
    // telegram was never linked, and that mismatch produces the failure below.
    f.svc.on("GET", "/api/messaging",
             Response::json({{"channels", Json::array({{{"channel", "telegram"}, {"linked", true}},
                                                        {{"channel", "signal"}, {"linked", false}}})}}));
    test::NoticeSpy notices;
    MessagingSectionController page;
    page.setSession(f.session.get());
    page.begin();
    QVERIFY(test::runUntil([&] { return page.showsChannels(); }));
    QCOMPARE(page.channels()->rowCount(), 1);  // the unknown channel is hidden
    // The fake's own state says not linked: 404, told as a failure.
    QVERIFY(!test::finish(page.unlinkTask(QStringLiteral("telegram"))).error);
    QCOMPARE(notices.size(), 1);
    // With an empty reason actionFailed leaves just its fixed opening words; trimming the end lets
    // them match whatever reason follows.
    QVERIFY(notices.texts[0].startsWith(en().actionFailed(QString()).trimmed()));
    QVERIFY(!page.busy());
  }

  void failedFirstLoadShowsRetry() {
    MessagingFixture f;
    f.svc.on("GET", "/api/messaging", Response::error(400, "refused", "Down for a moment."));
    MessagingSectionController page;
    page.setSession(f.session.get());
    page.begin();
    QVERIFY(test::runUntil([&] { return page.showsFailure(); }));
    // The service's own message must reach the user; contains leaves the wording around it free.
    QVERIFY(page.failureText().contains(QStringLiteral("Down for a moment.")));
  }

  // Support

  void supportEmptyAndUnknownStatus() {
    MessagingFixture f;
    // An object with no list in it counts as an empty list, not as a failed load.
    f.svc.on("GET", "/api/support/tickets", Response::json(Json::object()));
    SupportSectionController page;
    page.setSession(f.session.get());
    page.begin();
    QVERIFY(test::runUntil([&] { return !page.loading(); }));
    QVERIFY(page.listEmpty());
    QVERIFY(!page.listFailed());
    QCOMPARE(SupportSectionController::statusLabel(SupportTicket::fromJson(Json::parse(R"({"status": "new"})")).status()),
             QStringLiteral("In progress"));
  }

  // Needs no session, since limits and canSend are worked out from the fields alone. Text that is
  // too long is cut, not refused: 5001 characters become 5000 and a subject of 200 becomes 150.
  void fieldLimitsAndBlankSubject() {
    SupportSectionController page;
    page.setBody(QString(5001, u'a'));
    QCOMPARE(page.body().size(), 5000);
    page.setReply(QString(5001, u'b'));
    QCOMPARE(page.reply().size(), 5000);
    page.setSubject(QString(200, u's'));
    QCOMPARE(page.subject().size(), 150);
    // The body is already filled, so the subject alone decides: four spaces count as no subject.
    page.setSubject(QStringLiteral("    "));
    QVERIFY(!page.canSend());
    page.setSubject(QStringLiteral("Card"));
    QVERIFY(page.canSend());
  }

  void newTicketThenReply() {
    MessagingFixture f;
    test::NoticeSpy notices;
    SupportSectionController page;
    page.setSession(f.session.get());
    // No list loaded: the new ticket becomes the list.
    page.compose();
    // The spaces around both texts are deliberate; the thread's subject below must come out
    // without them.
    page.setSubject(QStringLiteral("  Invoice  "));
    page.setBody(QStringLiteral(" Where is it? "));
    QVERIFY(!test::finish(page.sendTask()).error);
    QCOMPARE(page.view(), SupportSectionController::View::thread);
    QCOMPARE(page.threadSubject(), isolatedName(QStringLiteral("Invoice")));
    QCOMPARE(page.ticketList()->size(), 1);
    QCOMPARE(notices.texts, QStringList{en().supportSent()});
    QCOMPARE(page.subject(), QString());
    page.setReply(QStringLiteral("Any news?"));
    QVERIFY(!test::finish(page.sendReplyTask()).error);
    QCOMPARE(page.reply(), QString());
    QCOMPARE(page.messages()->rowCount(), 3);
    // 1041 is the number the fake gives this conversation, and openThreadTask uses it again below.
    QCOMPARE(page.threadMeta(), en().supportTicketNumber(1041) + QStringLiteral(" · ") + en().supportStatusWaiting());
    // The messages carry the time they were written, not the devices'
    // "active just now"; the list's row tells the conversation's last activity.
    const QStringList times{formatTime(QDateTime::currentDateTime(), QStringLiteral("en")),
                            formatTime(QDateTime::currentDateTime().addSecs(-60), QStringLiteral("en"))};
    for (int row = 0; row < page.messages()->rowCount(); ++row) {
      const QString header =
          page.messages()->data(page.messages()->index(row), SupportMessageListModel::HeaderRole).toString();
      QVERIFY2(!header.contains(QStringLiteral("active")), qPrintable(header));
      // Two minutes are accepted because the clock may turn between writing and checking: a
      // message written at 10:04:59 and checked at 10:05:00 matches times[1].
      QVERIFY2(header.endsWith(times[0]) || header.endsWith(times[1]), qPrintable(header));
    }
    QVERIFY(page.tickets()->data(page.tickets()->index(0), SupportTicketListModel::MetaRole)
                .toString()
                .endsWith(en().lastActiveNow()));
    page.backToList();
    QCOMPARE(page.view(), SupportSectionController::View::list);
    // No SettingsDrafts is set in this test, so nothing keeps this text and opening a thread has
    // to clear it. The next test shows the opposite.
    page.setReply(QStringLiteral("draft"));
    QVERIFY(!test::finish(page.openThreadTask(1041)).error);
    QCOMPARE(page.reply(), QString());  // another thread starts empty
  }

  // With the window's drafts, a reply begun comes back with its thread, a
  // new message begun opens the page on it, and what is sent is dropped.
  void draftsKeepWhatWasNotSent() {
    MessagingFixture f;
    // Declared before both pages, which hold a pointer to it, so it outlives them.
    SettingsDrafts drafts;
    {
      // The inner scope destroys this page with its message unsent; whatever the second page shows
      // can only come from the drafts.
      SupportSectionController page;
      page.setSession(f.session.get());
      page.setDrafts(&drafts);
      page.compose();
      page.setSubject(QStringLiteral("Invoice"));
      page.setBody(QStringLiteral("Where is it?"));
    }
    SupportSectionController page;
    page.setSession(f.session.get());
    // Handing over the drafts is what fills the form and switches the view; neither compose() nor
    // begin() is called on this page.
    page.setDrafts(&drafts);
    QCOMPARE(page.view(), SupportSectionController::View::compose);
    QCOMPARE(page.subject(), QStringLiteral("Invoice"));
    QCOMPARE(page.body(), QStringLiteral("Where is it?"));
    QVERIFY(!test::finish(page.sendTask()).error);
    QVERIFY(!drafts.has(QStringLiteral("support/subject")) && !drafts.has(QStringLiteral("support/body")));
    // Read from the list, where the ticket just sent is the only one, because the reply's draft
    // belongs to this number.
    const qint64 number = page.ticketList()->first().number();
    page.setReply(QStringLiteral("Any news?"));
    page.backToList();
    QVERIFY(!test::finish(page.openThreadTask(number)).error);
    QCOMPARE(page.reply(), QStringLiteral("Any news?"));
    QVERIFY(!test::finish(page.sendReplyTask()).error);
    // Sending the reply drops the last draft, so no key may be left behind.
    QVERIFY(drafts.isEmpty());
  }

  void newTicketFieldErrorsShowUnderFields() {
    MessagingFixture f;
    test::NoticeSpy notices;
    // A 422 carries its errors by field name, each with a list of texts; the one for subject goes
    // to subjectError().
    f.svc.on("POST", "/api/support/tickets",
             Response::json({{"message", "Invalid."}, {"errors", {{"subject", {"Too vague."}}}}}, 422));
    SupportSectionController page;
    page.setSession(f.session.get());
    page.compose();
    page.setSubject(QStringLiteral("Hi"));
    page.setBody(QStringLiteral("Hello"));
    QVERIFY(!test::finish(page.sendTask()).error);
    QCOMPARE(page.subjectError(), QStringLiteral("Too vague."));
    // The error already has its place in the form, so it is not told a second time as a notice.
    QVERIFY(notices.isEmpty());
    QCOMPARE(page.subject(), QStringLiteral("Hi"));  // the form keeps its text
    QCOMPARE(page.view(), SupportSectionController::View::compose);
  }
};

QTEST_MAIN(TestMessagingPages)
#include "tst_messaging_pages.moc"
