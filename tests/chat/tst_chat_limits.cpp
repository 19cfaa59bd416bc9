// Refusals into notices, the 429 scopes, the guest's limits and blocks, the
// answer tier and its preference, and the account switch.

#include <QSignalSpy>
#include <QTest>

#include "chat_testing.h"
#include "l10n/app_localizations.h"
#include "util/clock.h"
#include "util/format.h"

using tavro::ApiException;
using tavro::ChatController;
using tavro::ChatNotice;
using tavro::GuestBlockKind;
using tavro::Json;
using tavro::NoticeAction;
using tavro::NoticeKind;
using tavro::TavroTier;
using tavro::test::ChatFixture;
namespace fake = tavro::fake;

// Lets the enum travel through a QVariant, which is how the data tables below hand their columns
// to QFETCH. The macro specialises a Qt template, so it has to stand at global scope, outside any
// namespace.
Q_DECLARE_METATYPE(tavro::NoticeAction)
Q_DECLARE_METATYPE(tavro::NoticeKind)

namespace {

// The string has no offset, so this is a local time. Rows express moments as offsets from it: 7200
// seconds later is 12:00, 60 seconds earlier is 09:59.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2025-03-04T10:00:00"), Qt::ISODate);

// Writes whole seconds and, for a local time such as kNow, no offset. Since kNow has no
// milliseconds, nothing is lost on the way into a JSON body.
QString iso(const QDateTime& moment) { return moment.toString(Qt::ISODate); }

}  // namespace

// Each test builds its own ChatFixture, scripts the replies of its fake service, lets the
// controller send or refresh, and then reads the notice, the guest limits or the composer.
// Expected texts come from the same localizations the notices use, so a row checks which text is
// chosen, not its wording. Qt Test calls a _data function once, before init() runs for its first
// row, so the clock is not yet pinned there and tables must pass kNow explicitly.
class TestChatLimits : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::L10n> l10n_;
  // Dereferences l10n_ unchecked, so it may be called only once initTestCase() has run. That holds
  // for test and _data functions alike.
  const tavro::AppLocalizations& l() const { return *l10n_->l10n(); }

 private slots:
  void initTestCase() { l10n_ = std::make_unique<tavro::L10n>(QStringLiteral("en")); }
  // Runs before every row, not just every function, and pins the clock so that block ends and
  // resets can be compared exactly.
  void init() {
    tavro::setTavroNow([] { return kNow; });
  }
  // Takes the fixed clock out again after each row by handing over an empty function.
  void cleanup() { tavro::setTavroNow({}); }

  // Each row describes one 429 body and the notice expected from it. For most scopes a reset
  // moment beats the service's message, and a generic text comes last; the complex week and the
  // guest IP scope depart from that order.
  void limitNotices_data() {
    QTest::addColumn<bool>("guest");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<bool>("withReset");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<NoticeAction>("action");
    // kNow is passed as the reference moment as well, because the clock override is not in place
    // while this table is built.
    const QString resets = l().noticeLimitResetsDetail(tavro::formatResetMoment(l(), kNow.addSecs(7200), kNow));
    const QString said = QStringLiteral("Limit reached, says the service");
    QTest::newRow("week: the moment wins over the message")
        << false << "week" << true << said << l().noticeLimitWeekTitle() << resets << NoticeAction::none;
    QTest::newRow("window without moment: the message")
        << false << "window" << false << said << l().noticeLimitWindowTitle() << said << NoticeAction::none;
    // An empty scope falls back to the window title, and with neither moment nor message the
    // detail is the general advice to try later.
    QTest::newRow("unknown scope, nothing said")
        << false << "" << false << "" << l().noticeLimitWindowTitle() << l().noticeTryLater() << NoticeAction::none;
    // Here the order is reversed: both are given and the message is the detail. The next row drops
    // the message, and the reset moment takes its place.
    QTest::newRow("complex week: the message wins")
        << false << "complex_week" << true << said << l().noticeLimitComplexTitle() << said
        << NoticeAction::useStandardTier;
    QTest::newRow("complex week without message")
        << false << "complex_week" << true << "" << l().noticeLimitComplexTitle() << resets
        << NoticeAction::useStandardTier;
    // Moment and message are both sent and neither shows: this scope has a fixed detail.
    QTest::newRow("guest ip") << true << "guest_ip" << true << said << l().noticeGuestIpTitle()
                              << l().noticeGuestIpDetail() << NoticeAction::signUp;
    // Being a guest does not by itself bring the sign-up action; this scope offers none.
    QTest::newRow("guest research day") << true << "research_day" << true << "" << l().noticeResearchDayTitle()
                                        << resets << NoticeAction::none;
    QTest::newRow("guest window") << true << "window" << true << said << l().noticeGuestLimitTitle()
                                  << l().noticeGuestLimitDetailResets(
                                         tavro::formatResetMoment(l(), kNow.addSecs(7200), kNow))
                                  << NoticeAction::signUp;
    QTest::newRow("guest week without moment") << true << "week" << false << "" << l().noticeGuestLimitTitle()
                                               << l().noticeGuestLimitDetail() << NoticeAction::signUp;
    // The scope alone selects this notice. The guest flag is false and the result still has the
    // guest IP texts and the sign-up action.
    QTest::newRow("guest ip scope for a full account") << false << "guest_ip" << false << "" << l().noticeGuestIpTitle()
                                                       << l().noticeGuestIpDetail() << NoticeAction::signUp;
  }
  // Builds the notice straight from an exception, without a controller, so only the mapping from
  // body to notice is under test.
  void limitNotices() {
    QFETCH(bool, guest);
    QFETCH(QString, scope);
    QFETCH(bool, withReset);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, detail);
    QFETCH(NoticeAction, action);
    Json body = {{"code", "rate_limited"}, {"scope", scope.toStdString()}};
    // The moment and the message are left out of the body when a row has none, so those rows test
    // absent keys, not empty values. The scope is always sent, even when empty.
    if (withReset) body["resets_at"] = iso(kNow.addSecs(7200)).toStdString();
    if (!message.isEmpty()) body["message"] = message.toStdString();
    const ChatNotice notice = ChatNotice::limit(ApiException::fromResponse(429, body), guest);
    QCOMPARE(notice.kind(), NoticeKind::limit);
    QCOMPARE(notice.title(l()), title);
    // A missing detail and an empty one compare equal here.
    QCOMPARE(notice.detail(l()).value_or(QString()), detail);
    QCOMPARE(notice.action(), action);
  }

  // Each row is a refused send: status, code and message go in, and the notice follows. Where the
  // code is empty, the status decides.
  void refusalNotices_data() {
    QTest::addColumn<bool>("guest");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<NoticeKind>("kind");
    QTest::addColumn<NoticeAction>("action");
    QTest::newRow("service unavailable, code over status")
        << false << 503 << "service_unavailable"
        << "Maintenance" << l().serviceUnavailableTitle() << "Maintenance" << NoticeKind::error << NoticeAction::retry;
    QTest::newRow("server error") << false << 502 << ""
                                  << "" << l().errorServer() << "" << NoticeKind::error << NoticeAction::retry;
    QTest::newRow("busy") << false << 409 << ""
                          << "" << l().noticeBusyTitle() << l().noticeBusyDetail() << NoticeKind::info
                          << NoticeAction::none;
    QTest::newRow("tier not allowed") << false << 403 << ""
                                      << "" << l().noticeTierNotAllowedTitle() << l().noticeTierNotAllowedDetail()
                                      << NoticeKind::error << NoticeAction::none;
    // With a bare 403 the service's message replaces the title while the detail stays the same. In
    // the 503 row above, the message becomes the detail instead.
    QTest::newRow("tier not allowed, said")
        << false << 403 << ""
        << "Not this model"
        << "Not this model" << l().noticeTierNotAllowedDetail() << NoticeKind::error << NoticeAction::none;
    // A guest gets the fixed detail with the limit, grouped the English way, in place of the
    // service's message. The account row below keeps the message as detail and offers no sign-up.
    QTest::newRow("guest question too long")
        << true << 422 << "message_too_long"
        << "Too long" << l().messageTooLongTitle() << l().messageTooLongDetail(QStringLiteral("4,000"))
        << NoticeKind::error << NoticeAction::signUp;
    QTest::newRow("question too long") << false << 422 << "message_too_long"
                                       << "Too long" << l().messageTooLongTitle() << "Too long" << NoticeKind::error
                                       << NoticeAction::none;
    // This pair differs only in the guest flag, and only the action changes with it.
    QTest::newRow("guest feature") << true << 403 << "feature_unavailable"
                                   << "" << l().featureUnavailableTitle() << l().featureUnavailableDetail()
                                   << NoticeKind::limit << NoticeAction::signUp;
    QTest::newRow("feature") << false << 403 << "feature_unavailable"
                             << "" << l().featureUnavailableTitle() << l().featureUnavailableDetail()
                             << NoticeKind::limit << NoticeAction::none;
    QTest::newRow("account required") << true << 403 << "account_required"
                                      << "" << l().accountRequiredTitle() << l().accountRequiredDetail()
                                      << NoticeKind::limit << NoticeAction::signUp;
    // The way out is a new conversation rather than an account, so this is the one guest row here
    // whose action is not sign-up.
    QTest::newRow("guest conversation full")
        << true << 403 << "guest_conversation_full"
        << "" << l().guestConversationFullTitle() << l().guestConversationFullDetail(60) << NoticeKind::limit
        << NoticeAction::newConversation;
  }
  void refusalNotices() {
    QFETCH(bool, guest);
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, detail);
    QFETCH(NoticeKind, kind);
    QFETCH(NoticeAction, action);
    ChatFixture f(guest);
    // The pattern accepts any conversation id, so the refusal applies whichever conversation the
    // send ends up in.
    f.svc.on("POST", "/api/conversations/([^/]+)/messages",
             fake::Response::error(status, code.toStdString(), message.toStdString()));
    QVERIFY(f.sendAndWait(QStringLiteral("Bonjour")));
    const ChatNotice& notice = f.chat->notice();
    QCOMPARE(notice.titleText(), title);
    QCOMPARE(notice.detailText(), detail);
    QCOMPARE(notice.kind(), kind);
    QCOMPARE(notice.action(), action);
    // Checks both directions: the full-conversation refusal must mark the current conversation,
    // and every other row must leave it unmarked.
    QCOMPARE(f.chat->guestLimits()->fullConversations().contains(f.chat->currentIdText()),
             code == QLatin1String("guest_conversation_full"));
    // Applies to the two rows with a 403 and no code. It polls because the refresh may still be
    // running when the send has finished.
    if (status == 403 && code.isEmpty()) QTRY_VERIFY(f.chat->conversations()->usage());  // usage is refreshed
  }

  void aGuestIpBlockLastsTheWindowOr180Minutes_data() {
    QTest::addColumn<bool>("withUsage");
    QTest::addColumn<int>("minutes");
    QTest::newRow("no usage") << false << 180;
    QTest::newRow("usage window") << true << 300;
  }
  // The refusal names no reset moment, so the length of the block has to come from elsewhere: the
  // window's 300 minutes if usage is known, which ends it at 15:00, otherwise 180 minutes, which
  // ends it at 13:00.
  void aGuestIpBlockLastsTheWindowOr180Minutes() {
    QFETCH(bool, withUsage);
    QFETCH(int, minutes);
    ChatFixture f(true);
    // This only sets what the service would answer. The controller learns of it through
    // refreshUsage(), so the row without usage still ends up at 180 minutes.
    f.setUsage({{"window", {{"percent", 50}, {"minutes", 300}}}, {"week", {{"percent", 10}}}});
    if (withUsage) QVERIFY(tavro::test::finish(f.chat->conversations()->refreshUsage()).value);
    f.svc.on("POST", "/api/conversations/([^/]+)/messages",
             fake::Response::json({{"code", "rate_limited"}, {"scope", "guest_ip"}}, 429));
    QVERIFY(f.sendAndWait(QStringLiteral("Bonjour")));
    QCOMPARE(f.chat->notice().action(), NoticeAction::signUp);
    QVERIFY(f.chat->guestLimits()->ipBlocked());
    QCOMPARE(f.chat->guestLimits()->ipResetsAt(), kNow.addSecs(60 * minutes));
    const auto block = f.chat->guestLimits()->guestBlock();
    QVERIFY(block);
    QCOMPARE(block->kind(), GuestBlockKind::ip);
    // The end is exclusive: at exactly the reset moment the block is already gone.
    QVERIFY(!f.chat->guestLimits()->guestBlock(kNow.addSecs(60 * minutes)));
  }

  // Usage inside the refusal body reaches the guest limits without a separate refresh: 20 of 20
  // messages used leaves 0 questions and a window block.
  void aLimitRefusalCarriesUsage() {
    ChatFixture f(true);
    const Json usage = {{"window", {{"percent", 100}, {"messages_used", 20}, {"messages_limit", 20}}}};
    f.svc.on("POST", "/api/conversations/([^/]+)/messages",
             fake::Response::json({{"code", "rate_limited"}, {"scope", "window"}, {"usage", usage}}, 429));
    QVERIFY(f.sendAndWait(QStringLiteral("Bonjour")));
    QCOMPARE(f.chat->notice().titleText(), l().noticeGuestLimitTitle());
    QCOMPARE(f.chat->guestLimits()->questionsLeft(), 0);
    QCOMPARE(f.chat->guestLimits()->guestBlock()->kind(), GuestBlockKind::window);
    // The refusal counted as the block's notice: a refresh raises no other.
    f.chat->dismissNotice();
    f.setUsage(usage);
    QVERIFY(tavro::test::finish(f.chat->conversations()->refreshUsage()).value);
    QVERIFY(!f.chat->notice().shown());
  }

  // The usage is kept as JSON text, with %1 standing for the reset moment, and parsed in the test.
  // Blocks are compared as ints so that -1 can mean no block.
  void guestBlocks_data() {
    QTest::addColumn<QString>("usage");
    QTest::addColumn<int>("kind");  // -1: none
    QTest::addColumn<bool>("withReset");
    const QString later = iso(kNow.addSecs(3600));
    const QString earlier = iso(kNow.addSecs(-60));
    QTest::newRow("week used up")
        << QStringLiteral(R"({"week":{"percent":100,"resets_at":"%1"},"window":{}})").arg(later)
        << int(GuestBlockKind::week) << true;
    // The week is at 100 percent but its reset passed a minute ago, so it no longer blocks. The
    // window does, although its percent is only 40, because 20 of 20 messages are used. It names
    // no reset, so the block has none.
    QTest::newRow("week over, window counted out")
        << QStringLiteral(
               R"({"week":{"percent":100,"resets_at":"%1"},"window":{"percent":40,"messages_used":20,"messages_limit":20}})")
               .arg(earlier)
        << int(GuestBlockKind::window) << false;
    QTest::newRow("window full") << QStringLiteral(R"({"window":{"percent":100,"resets_at":"%1"}})").arg(later)
                                 << int(GuestBlockKind::window) << true;
    // A full window whose reset lies in the past blocks nothing.
    QTest::newRow("window over") << QStringLiteral(R"({"window":{"percent":100,"resets_at":"%1"}})").arg(earlier) << -1
                                 << false;
    QTest::newRow("room left") << QStringLiteral(R"({"window":{"percent":40,"messages_used":8,"messages_limit":20}})")
                               << -1 << false;
  }
  void guestBlocks() {
    QFETCH(QString, usage);
    QFETCH(int, kind);
    QFETCH(bool, withReset);
    ChatFixture f(true);
    f.setUsage(Json::parse(usage.toStdString()));
    QVERIFY(tavro::test::finish(f.chat->conversations()->refreshUsage()).value);
    const auto block = f.chat->guestLimits()->guestBlock();
    QCOMPARE(block ? int(block->kind()) : -1, kind);
    // Only the presence of a reset moment is compared, not its value.
    if (block) QCOMPARE(block->resetsAt().has_value(), withReset);
    // A blocking usage raises the guest notice once.
    QCOMPARE(f.chat->notice().shown(), kind != -1);
  }

  // The same full usage is reported three times. The first raises the notice, the second finds the
  // block already announced and stays quiet, and the third raises it again because the 10 percent
  // in between ended the first block. Without that middle refresh the last check would not be
  // looking at a new block.
  void theGuestNoticeComesBackOnlyForANewBlock() {
    ChatFixture f(true);
    const Json full = {{"window", {{"percent", 100}}}};
    f.setUsage(full);
    QVERIFY(tavro::test::finish(f.chat->conversations()->refreshUsage()).value);
    QCOMPARE(f.chat->notice().action(), NoticeAction::signUp);
    f.chat->dismissNotice();
    QVERIFY(tavro::test::finish(f.chat->conversations()->refreshUsage()).value);
    QVERIFY(!f.chat->notice().shown());
    f.setUsage({{"window", {{"percent", 10}}}});
    QVERIFY(tavro::test::finish(f.chat->conversations()->refreshUsage()).value);
    f.setUsage(full);
    QVERIFY(tavro::test::finish(f.chat->conversations()->refreshUsage()).value);
    QVERIFY(f.chat->notice().shown());
  }

  void guestQuestionsAndLength() {
    ChatFixture f(true);
    // More messages used than allowed: 20 - 25 would be -5, and the questions left must stop at 0.
    f.setUsage({{"window", {{"percent", 40}, {"messages_used", 25}, {"messages_limit", 20}}},
                {"limits", {{"message_max_chars", 10}}}});
    QVERIFY(tavro::test::finish(f.chat->conversations()->refreshUsage()).value);
    QCOMPARE(f.chat->guestLimits()->questionsLeft(), 0);
    tavro::ComposerState* composer = f.chat->composer();
    QSignalSpy tooLong(composer, &tavro::ComposerState::inputTooLongChanged);
    // Fourteen characters, ten without the outer spaces. It fits a limit of 10, so surrounding
    // spaces do not count and the limit itself is still allowed.
    composer->setText(QStringLiteral("  0123456789  "));
    QVERIFY(!composer->inputTooLong());
    composer->setText(QStringLiteral("0123456789a"));
    QVERIFY(composer->inputTooLong());
    // One signal for two edits: the first text left the flag at false, and only the second, with
    // 11 characters, changed it.
    QCOMPARE(tooLong.size(), 1);

    // For an account neither limit applies: 5000 characters pass, and the questions left are
    // nullopt, which is different from 0.
    ChatFixture account(false);
    account.chat->composer()->setText(QString(5000, QLatin1Char('a')));
    QVERIFY(!account.chat->composer()->inputTooLong());
    QCOMPARE(account.chat->guestLimits()->questionsLeft(), std::nullopt);
  }

  void aGuestStartsQuickAndLeavesTheStoredTierAlone() {
    // The preference is written in the fixture's callback so that it is already there when the
    // controller picks its first tier.
    ChatFixture f(true, [](ChatFixture& g) { g.prefs.setString(ChatController::tierPreference, "complex"); });
    QCOMPARE(f.chat->composer()->tier(), TavroTier::quick);
    QVERIFY(!f.chat->setTier(TavroTier::complex));
    // Quick is accepted for a guest, yet the stored "complex" must survive it, so the choice made
    // with an account is not overwritten.
    QVERIFY(f.chat->setTier(TavroTier::quick));
    QCOMPARE(f.prefs.getString(ChatController::tierPreference), QStringLiteral("complex"));
  }

  // Only a recognised name is taken over; an unknown one and a missing one both give standard.
  void storedTier_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<TavroTier>("tier");
    QTest::newRow("complex") << "complex" << TavroTier::complex;
    QTest::newRow("unknown") << "ultra" << TavroTier::standard;
    QTest::newRow("none") << "" << TavroTier::standard;
  }
  void storedTier() {
    QFETCH(QString, stored);
    QFETCH(TavroTier, tier);
    ChatFixture f(false, [&](ChatFixture& g) {
      // An empty column means the preference is never written, rather than written as an empty
      // string.
      if (!stored.isEmpty()) g.prefs.setString(ChatController::tierPreference, stored);
    });
    QCOMPARE(f.chat->composer()->tier(), tier);
  }

  void usageKeepsTheTierWithinThePlan() {
    ChatFixture f;
    QVERIFY(f.chat->setTier(TavroTier::quick));
    QCOMPARE(f.prefs.getString(ChatController::tierPreference), QStringLiteral("quick"));
    // Quick, the current tier, is not in the allowed list, so the composer moves to complex, and
    // standard is then refused.
    f.setUsage({{"window", {{"percent", 1}}}, {"tiers_allowed", {"complex"}}});
    QVERIFY(tavro::test::finish(f.chat->conversations()->refreshUsage()).value);
    QCOMPARE(f.chat->composer()->tier(), TavroTier::complex);
    QVERIFY(!f.chat->setTier(TavroTier::standard));
    // The plan's correction is not a choice of the person.
    QCOMPARE(f.prefs.getString(ChatController::tierPreference), QStringLiteral("quick"));
    // An empty list restricts nothing: standard, refused a moment ago, is accepted again.
    f.setUsage({{"window", {{"percent", 1}}}, {"tiers_allowed", Json::array()}});
    QVERIFY(tavro::test::finish(f.chat->conversations()->refreshUsage()).value);
    QVERIFY(f.chat->setTier(TavroTier::standard));
  }

  // Goes from guest to account and back in one fixture. A switch changes guest() at once, while
  // clearing the notice and asking for the features follow later from the event loop, which is why
  // those checks poll.
  void accountSwitchResetsTheGuestState() {
    ChatFixture f(true);
    // Unchanged: nothing happens, nothing is asked.
    const size_t before = f.svc.requests().size();
    f.chat->syncAccount(true);
    // Runs the event loop briefly so that a request made late would still be counted below.
    QTest::qWait(20);
    QCOMPARE(f.svc.requests().size(), before);

    // A guest notice with an action goes when the guest gets an account.
    f.setUsage({{"window", {{"percent", 100}}}});
    QVERIFY(tavro::test::finish(f.chat->conversations()->refreshUsage()).value);
    QVERIFY(f.chat->notice().hasAction());
    f.chat->syncAccount(false);
    QVERIFY(!f.chat->guest());
    QVERIFY(f.chat->notice().shown());  // the rest runs after the caller returned
    QTRY_VERIFY(!f.chat->notice().shown());
    QTRY_VERIFY(f.requests("GET", "/api/ai/features") >= 1);

    // One without an action stays.
    f.svc.on("POST", "/api/conversations/([^/]+)/messages", fake::Response::error(409, "busy"));
    QVERIFY(f.sendAndWait(QStringLiteral("Bonjour")));
    QCOMPARE(f.chat->notice().kind(), NoticeKind::info);
    f.chat->syncAccount(true);
    QTRY_VERIFY(f.chat->guest());
    // Gives the deferred part of the switch time to run. Without it the checks below could pass
    // before anything had a chance to clear the notice.
    QTest::qWait(20);
    QCOMPARE(f.chat->notice().kind(), NoticeKind::info);
    QVERIFY(f.chat->notice().shown());
  }

  // New usage reaches the guest's limits (and the list's usage value) only:
  // no list row, no message row, no composer signal, no catch-all.
  void usageNotifiesTheGuestLimitsOnly() {
    // Percent and count agree with a limit of 20: 2 used is 10 percent with 18 left, 5 used is 25
    // percent with 15 left. The week stays at 5 percent, so only the window changes between the
    // two.
    const auto usage = [](int used) {
      return Json{{"window", {{"percent", used * 5}, {"messages_used", used}, {"messages_limit", 20}}},
                  {"week", {{"percent", 5}}}};
    };
    ChatFixture f(true);
    f.setUsage(usage(2));
    QVERIFY(tavro::test::finish(f.chat->init()).done);
    QVERIFY(tavro::test::finish(f.chat->opener()->openConversation(QStringLiteral("c_3"))).done);
    QCOMPARE(f.chat->messages()->rowCount(), 2);
    QCOMPARE(f.chat->guestLimits()->questionsLeftValue(), 18);
    // The counters are attached after init() and the opening, both of which would otherwise add
    // signals of their own. From here on only the refresh is heard.
    tavro::test::SignalCounts counts;
    tavro::test::countChatSignals(counts, f.chat.get());
    tavro::test::countGuestLimitSignals(counts, f.chat->guestLimits());
    tavro::test::countListSignals(counts, f.chat->conversations());
    QSignalSpy openRecord(f.chat.get(), &ChatController::openConversationChanged);

    f.setUsage(usage(5));
    QVERIFY(tavro::test::finish(f.chat->conversations()->refreshUsage()).value);
    QCOMPARE(f.chat->guestLimits()->questionsLeftValue(), 15);
    QStringList heard = counts.emitted();
    // Sorted because the test fixes which signals fire, not their order.
    heard.sort();
    QCOMPARE(heard, (QStringList{"limits.changed", "limits.questionsLeft", "list.usage"}));
    QVERIFY(openRecord.isEmpty());
  }
};

// Runs on a QCoreApplication: no display is needed, but there is an event loop for the polling
// checks and waits. The include below is required because a class with Q_OBJECT is defined in this
// source file.
QTEST_GUILESS_MAIN(TestChatLimits)
#include "tst_chat_limits.moc"
