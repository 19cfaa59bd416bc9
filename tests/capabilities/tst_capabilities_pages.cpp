// The capabilities, device, signed-in devices and e-mail preferences state
// against the fake service: optimistic saves where only the newest answer
// counts, the style cards' columns, device rows by what is allowed, sign-outs
// and the e-mail switches.

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <thread>

#include "capabilities/capabilities_section_controller.h"
#include "capabilities/device_section_controller.h"
#include "capabilities/devices_card_controller.h"
#include "capabilities/email_preferences_card_controller.h"
#include "demo/demo_accounts.h"
#include "device/device_controller.h"
#include "models/ai_features.h"
#include "l10n/l10n.h"
#include "util/preferences.h"
#include "services/session_controller.h"
#include "support/api_test_support.h"
#include "support/notice_spy.h"
#include "support/screen_fixture.h"

using namespace tavro;
using namespace tavro::fake;

namespace {

// Drives page controllers against a fake HTTP service and checks both what a page shows and the
// PATCH bodies that reach /api/me. The fixture signs in the demo account, and a test then hands
// its session to a controller. Saves are asynchronous: a test reads the shown value right after
// the call, then runs the event loop until the recorded request or the session's account catches
// up. Device tests work on in-memory preferences and a feature set passed in directly.
struct CapsFixture : test::SessionFixture {
  CapsFixture() {
    QVERIFY(run(session->login(QStringLiteral("demo@tavro.app"), QStringLiteral("demo-password"), {})));
  }
  // requestsTo filters by path alone, so calls to /api/me with another method are dropped here.
  std::vector<Json> patches() const {
    std::vector<Json> out;
    for (const Request& r : svc.requestsTo("/api/me"))
      if (r.method == "PATCH") out.push_back(r.json());
    return out;
  }
  // Replaces the account's whole capabilities object instead of merging, so a key left out of the
  // argument is gone from the account afterwards.
  void setUserCapabilities(const Json& capabilities) {
    {
      // The inner block gives the lock back before refreshUser, so the service can take it while
      // it answers that request.
      std::lock_guard lock(svc.state().lock());
      for (auto& [id, account] : demoAccounts(svc).accounts)
        if (account.user.value("email", "") == "demo@tavro.app") account.user["capabilities"] = capabilities;
    }
    QVERIFY(run(session->refreshUser()));
  }
};

}  // namespace

// Tests share nothing but the English texts in scope_; fixtures, preferences and controllers are
// local to a slot, so a slot can be run alone.
class TestCapabilitiesPages : public QObject {
  Q_OBJECT

  L10n* scope_ = nullptr;
  const AppLocalizations& en() { return *scope_->l10n(); }

 private slots:
  // Qt Test runs this before the other slots, which en() relies on, as it dereferences scope_
  // unchecked.
  void initTestCase() { scope_ = new L10n(QStringLiteral("en"), this); }

  void rowsFollowTheReportedKeys() {
    CapsFixture f;
    // Neither web_search nor memory is among these keys, so both rows must be hidden, whatever the
    // other keys say.
    f.setUserCapabilities({{"creations", true}, {"deep_thinking", false}});
    CapabilitiesSectionController page;
    page.setSession(f.session.get());
    QVERIFY(!page.showsWebSearch());
    QVERIFY(!page.showsMemory());
    f.setUserCapabilities({{"web_search", false}, {"memory", true}});
    QVERIFY(page.showsWebSearch());
    QVERIFY(page.showsMemory());
    // The key's presence shows the row and its value sets the switch: web_search is reported as
    // false, so the row is there but off.
    QVERIFY(!page.webSearch());
  }

  void styleColumns_data() {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<qreal>("cardWidth");
    QTest::newRow("519") << qreal(519) << 1 << qreal(519);
    // The second column starts at exactly 520. Two cards of 255 take 510, which leaves 10 for the
    // gap between them.
    QTest::newRow("520") << qreal(520) << 2 << qreal(255);
  }
  void styleColumns() {
    QFETCH(qreal, width);
    QFETCH(int, columns);
    QFETCH(qreal, cardWidth);
    QCOMPARE(CapabilitiesSectionController::styleColumns(width), columns);
    QCOMPARE(CapabilitiesSectionController::styleCardWidth(width), cardWidth);
  }

  void chosenStyleSendsNothing() {
    CapsFixture f;
    CapabilitiesSectionController page;
    page.setSession(f.session.get());
    page.chooseStyle(page.style());
    page.chooseStyle(QStringLiteral("unknown"));
    // The style already chosen and an unknown one must both be turned away before a save begins.
    // The counter shows that at once, with no wait for a request that should not come.
    QCOMPARE(page.saveGeneration(), 0);
    page.chooseStyle(QStringLiteral("concise"));
    QCOMPARE(page.style(), QStringLiteral("concise"));
    QVERIFY(test::runUntil([&] { return f.patches().size() == 1; }));
    // Comparing the whole body proves that the style travels alone, without the other
    // capabilities.
    QCOMPARE(QString::fromStdString(f.patches()[0].dump()), QStringLiteral(R"({"capabilities":{"response_style":"concise"}})"));
  }

  // Two quick flips: two patches of one key each; the first answer, arriving
  // after the second request, changes nothing shown and is not adopted.
  void olderAnswerIsDropped() {
    CapsFixture f;
    CapabilitiesSectionController page;
    page.setSession(f.session.get());
    // Created after the login and setSession, so the count covers the two saves alone.
    QSignalSpy adopted(f.session.get(), &SessionController::userChanged);
    QVERIFY(page.creations());
    // Both requests leave before either answer is read: the first answer
    // always arrives after the second request.
    page.setFlag(QStringLiteral("creations"), false);
    page.setFlag(QStringLiteral("deep_thinking"), true);
    QVERIFY(!page.creations());
    QVERIFY(page.deepThinking());
    // Waits on the session's account, because the page has shown the new value since the flip and
    // would prove nothing.
    QVERIFY(test::runUntil([&] { return f.session->user()->capabilities().deepThinking(); }));
    QVERIFY(test::runUntil([&] { return f.patches().size() == 2; }));
    // Gives events already queued a turn, so that a wrongly adopted first answer would show in the
    // count below.
    QTest::qWait(0);
    QCOMPARE(adopted.count(), 1);  // only the newest answer became the account
    QVERIFY(page.deepThinking());
    QStringList bodies;
    for (const Json& patch : f.patches()) bodies << QString::fromStdString(patch.dump());
    // The two requests may be recorded in either order, so the bodies are sorted before they are
    // compared.
    bodies.sort();
    QCOMPARE(bodies, (QStringList{QStringLiteral(R"({"capabilities":{"creations":false}})"),
                                  QStringLiteral(R"({"capabilities":{"deep_thinking":true}})")}));
  }

  void refusedSaveFallsBack() {
    CapsFixture f;
    test::NoticeSpy notices;
    // Registered after the fixture's login and for PATCH alone, so it refuses the save and nothing
    // before it.
    f.svc.on("PATCH", "/api/me", Response::error(400, "refused", "Not now."));
    CapabilitiesSectionController page;
    page.setSession(f.session.get());
    page.setFlag(QStringLiteral("creations"), false);
    // Read before the event loop runs again, so this is the optimistic value; the refusal can only
    // take it back in the wait below.
    QVERIFY(!page.creations());
    QVERIFY(test::runUntil([&] { return page.creations(); }));
    // Comparing the full list also proves that one refusal gives one notice, built around the
    // service's own message.
    QCOMPARE(notices.texts, QStringList{en().saveFailed(QStringLiteral("Not now."))});
  }

  // Device page

  void nothingAllowedLocksEveryRow() {
    CapsFixture f;
    MemoryPreferences prefs;
    DeviceController device(prefs, PlatformKind::desktop);
    device.setFeatures(std::nullopt, false);
    DeviceSectionController page;
    page.setDevice(&device);
    DeviceCapabilityListModel* rows = page.capabilities();
    QCOMPARE(rows->rowCount(), 4);
    // Expected notes in row order: 0 and 2 are not allowed, 1 and 3 come later. Reordering the
    // rows means changing this list and the fixed index 2 in the next test.
    const QStringList notes{en().deviceCapNotAllowed(), en().deviceCapSoon(), en().deviceCapNotAllowed(),
                            en().deviceCapSoon()};
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(rows->data(rows->index(i), DeviceCapabilityListModel::NoteRole).toString(), notes[i]);
      QVERIFY(!rows->data(rows->index(i), DeviceCapabilityListModel::UsableRole).toBool());
    }
    // Goes past the locked row and calls the page directly: the device controller's state must not
    // change either.
    page.setEnabled(QStringLiteral("device_actions"), true);
    QVERIFY(!device.isEnabled(DeviceCapability::deviceActions));
  }

  void switchedOnSurvivesARestart() {
    CapsFixture f;
    // Lives outside the inner block, because the stored preferences are what the second controller
    // has to find the switch in.
    MemoryPreferences prefs;
    const AiFeatures features = AiFeatures::fromJson(Json::parse(R"({"device": ["device_actions"]})"));
    {
      // Declared before the page that holds its address, so the page is destroyed first.
      DeviceController device(prefs, PlatformKind::desktop);
      device.setFeatures(features, false);
      DeviceSectionController page;
      page.setDevice(&device);
      const QModelIndex actions = page.capabilities()->index(2);
      QVERIFY(page.capabilities()->data(actions, DeviceCapabilityListModel::UsableRole).toBool());
      page.setEnabled(QStringLiteral("device_actions"), true);
      QVERIFY(page.capabilities()->data(actions, DeviceCapabilityListModel::OnRole).toBool());
    }
    DeviceController again(prefs, PlatformKind::desktop);
    // The new controller has to be told the features again; only the switch itself comes from the
    // preferences.
    again.setFeatures(features, false);
    QVERIFY(again.isEnabled(DeviceCapability::deviceActions));
  }

  // Signed-in devices

  void onlyTheCurrentDevice() {
    CapsFixture f;
    DevicesCardController card;
    card.setSession(f.session.get());
    QVERIFY(!test::finish(card.loadTask()).error);
    QVERIFY(card.loaded());
    QCOMPARE(card.devices()->rowCount(), 1);
    QCOMPARE(card.othersText(), QStringLiteral("No other signed-in devices"));
    QVERIFY(!card.othersEnabled());
  }

  void signOutOfAGoneDeviceReloadsSilently() {
    CapsFixture f;
    test::NoticeSpy notices;
    f.svc.on("GET", "/api/me/devices",
             Response::json({{"data", Json::array({{{"id", "d1"}, {"name", "Here"}, {"current", true}},
                                                   {{"id", "d2"}, {"name", "My iPhone"}}})}}));
    DevicesCardController card;
    card.setSession(f.session.get());
    QVERIFY(!test::finish(card.loadTask()).error);
    QCOMPARE(card.othersText(), QStringLiteral("1 other signed-in device"));
    const size_t loads = f.svc.requestsTo("/api/me/devices").size();
    QVERIFY(!test::finish(card.signOutTask(QStringLiteral("d2"))).error);
    // The request is recorded before its answer is taken, so the wait also covers loading().
    QVERIFY(test::runUntil([&] { return f.svc.requestsTo("/api/me/devices").size() == loads + 1 && !card.loading(); }));
    QVERIFY(notices.isEmpty());
    QVERIFY(card.busyDevice().isEmpty());
  }

  void deviceWording_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("web");
    QTest::addColumn<QString>("glyph");
    QTest::newRow("iphone any case") << "Sam's IPhone" << false << "phone";
    // The web flag decides over the name: a browser on a phone gets the globe.
    QTest::newRow("web android") << "Chrome on Android" << true << "globe";
    QTest::newRow("laptop") << "Tavro Linux" << false << "monitor";
  }
  void deviceWording() {
    QFETCH(QString, name);
    QFETCH(bool, web);
    QFETCH(QString, glyph);
    QCOMPARE(DevicesCardController::glyphFor(name, web), glyph);
  }

  void detailLineFallsBackToCreation() {
    // Thirty seconds old, recent enough to read as active now. The last-active date passed below
    // is null, so the creation date has to supply the text.
    const QDateTime created = QDateTime::currentDateTime().addSecs(-30);
    QCOMPARE(DevicesCardController::detailLine(false, QDateTime(), created),
             en().deviceKindApp() + QStringLiteral(" · ") + en().lastActiveNow());
    // With both dates missing the kind stands alone, without a separator.
    QCOMPARE(DevicesCardController::detailLine(true, QDateTime(), QDateTime()), en().deviceKindWeb());
    QCOMPARE(DevicesCardController::displayName(QStringLiteral("  ")), en().devicesUnknown());
  }

  // E-mail preferences

  void emailDefaultsAndOneKeySent() {
    CapsFixture f;
    {
      std::lock_guard lock(f.svc.state().lock());
      // Erases both keys, so the checks below see the defaults and not the demo values: marketing
      // off, reminders on.
      for (auto& [id, account] : demoAccounts(f.svc).accounts) {
        account.user.erase("marketing_opt_in");
        account.user.erase("reminder_emails");
      }
    }
    QVERIFY(f.run(f.session->refreshUser()));
    EmailPreferencesCardController card;
    card.setSession(f.session.get());
    QVERIFY(!card.marketing());
    QVERIFY(card.reminders());
    card.setReminders(false);
    QVERIFY(!card.reminders());
    QVERIFY(test::runUntil([&] { return f.patches().size() == 1 && !f.session->user()->reminderEmails(); }));
    QCOMPARE(QString::fromStdString(f.patches()[0].dump()), QStringLiteral(R"({"reminder_emails":false})"));
    // Looks at the switch again once the account has the new value: adopting the answer must not
    // turn it back on.
    QVERIFY(test::runUntil([&] { return !card.reminders(); }));
  }
};

QTEST_MAIN(TestCapabilitiesPages)
#include "tst_capabilities_pages.moc"
