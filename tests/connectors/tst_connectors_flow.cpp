// Connectors against the fake service: the service calls' paths and bodies,
// the return address read back, and the page's authorize step with a browser
// played by the test (it follows the consent page's redirect to our listener).

#include <QPointer>
#include <QTest>
#include <QUrlQuery>

#include "api/connector_api.h"
#include "platform/loopback_listener.h"
#include "connectors/connector_auth.h"
#include "connectors/connectors_section_controller.h"
#include "demo/connectors.h"
#include "settings/settings_screen.h"
#include "support/manual_clock.h"
#include "support/screen_test.h"
#include "support/test_browser.h"

using namespace tavro;
using namespace tavro::test;
using namespace std::chrono_literals;

namespace {

// The test browser, reaching the service's https consent page over http.
struct ConsentBrowser {
  TestBrowser browser;
  // Declared after the browser on purpose: members are built in this order, so this takes the
  // opener as it stands once the browser exists.
  UrlOpener inner;
  QList<QUrl> opened;
  ConsentBrowser() : inner(urlOpener) {
    // The installed function holds this object's address, so the object must stay in place until
    // its destructor puts the former opener back.
    urlOpener = [this](QUrl address) {
      // Recorded before the scheme changes, so the tests see the address exactly as the program
      // asked to open it.
      opened.append(address);
      address.setScheme(QStringLiteral("http"));
      return inner(std::move(address));
    };
  }
  // This runs before the members are destroyed, so the global opener never refers to a browser
  // that is already gone.
  ~ConsentBrowser() { urlOpener = inner; }
};

// A code of the accepted form: 64 characters, all lower case. The tests derive the refused ones
// from it, with one capital or one character fewer.
const QString kCode = QString(64, u'a');

}  // namespace

// Some tests drive the section's controller directly and one goes through the real settings page.
// In both cases the fake service's request log shows what was sent, and the snack shows what the
// person was told.
class TestConnectorsFlow : public ScreenTest {
  Q_OBJECT

 public:
  TestConnectorsFlow() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private:
  // Changes the fake service's scripted answers while holding its state lock for the whole change,
  // so several fields can be set as one step.
  template <class F>
  void script(SettingsScreen& s, F change) {
    std::lock_guard lock(s.svc.state().lock());
    change(s.svc.state().slot<fake::ConnectorsDemo>());
  }
  // Walks the whole request log and keeps the last match, so a repeated call gives its newest
  // body. Without a match the result is a null value.
  static Json lastBody(SettingsScreen& s, const std::string& method, const std::string& path) {
    Json body;
    for (const fake::Request& r : s.svc.requests())
      if (r.method == method && r.path == path) body = r.json();
    return body;
  }

 private slots:
  // Runs before each test and each data row. The snack host is shared by the whole program, so a
  // message left by one row would otherwise be read by the next.
  void init() { SnackHost::instance()->hide(); }

  void parseCallback_data() {
    QTest::addColumn<QString>("callback");
    QTest::addColumn<QString>("outcome");  // the code, "none", or the failure's error
    // The second string ends with "&" so that rows can append their parameters to the return
    // address.
    const QString ret = QStringLiteral("http://localhost:4711/connectors/callback?state=s");
    const QString at = QStringLiteral("http://localhost:4711/connectors/callback?state=s&");
    QTest::newRow("code") << at + QStringLiteral("code=") + kCode << kCode;
    QTest::newRow("loopback address") << QStringLiteral("http://127.0.0.1:4711/connectors/callback?code=") + kCode << kCode;
    QTest::newRow("denied wins over a code") << at + QStringLiteral("error=access_denied&code=") + kCode << "none";
    QTest::newRow("canceled") << at + QStringLiteral("error=canceled") << "none";
    // An empty error counts as no error, so the code beside it is used.
    QTest::newRow("empty error") << at + QStringLiteral("error=&code=") + kCode << kCode;
    // An error other than a refusal or a cancel is passed on under its own name; a malformed
    // return becomes "failed".
    QTest::newRow("other error") << at + QStringLiteral("error=server_error") << "server_error";
    QTest::newRow("one capital") << at + QStringLiteral("code=A") + kCode.mid(1) << "failed";
    QTest::newRow("63 characters") << at + QStringLiteral("code=") + kCode.mid(1) << "failed";
    QTest::newRow("no code") << ret << "failed";
    QTest::newRow("other path") << QStringLiteral("http://localhost:4711/other?code=") + kCode << "failed";
    QTest::newRow("other port") << QStringLiteral("http://localhost:4712/connectors/callback?code=") + kCode << "failed";
  }
  void parseCallback() {
    QFETCH(QString, callback);
    QFETCH(QString, outcome);
    const QString ret = QStringLiteral("http://localhost:4711/connectors/callback?state=s");
    // Three endings are folded into one expected string: a code, an empty result for a person who
    // declined, and an exception whose error is compared below.
    try {
      const auto code = PlatformConnectorAuth::parseCallback(callback, ret, QStringLiteral("v"));
      QCOMPARE(code ? code->code : QStringLiteral("none"), outcome);
      // The verifier is handed through unchanged, so the caller has it together with the code it
      // belongs to.
      if (code) QCOMPARE(code->verifier, QStringLiteral("v"));
    } catch (const ConnectorAuthException& e) {
      QCOMPARE(e.error(), outcome);
    }
  }

  void callsEncodeIdsAndBodies() {
    SettingsScreen s(900, 700);
    ConnectorApi api(*s.api);
    // The call is expected to fail; what matters is the request it leaves in the log.
    QVERIFY(finish(api.disconnectConnector(QStringLiteral("a/b c"))).error);  // unknown: 404
    bool sent = false;
    // The raw target is compared, where the id's slash is still %2F and its space %20. A plain
    // slash would split the id into two path segments.
    for (const fake::Request& r : s.svc.requests())
      if (r.method == "DELETE" && r.target == "/api/connectors/a%2Fb%20c") sent = true;
    QVERIFY(sent);

    // The missing optional is the token; the address of the server comes last.
    const auto added = finish(api.addMcpServer(QStringLiteral("ch"), QStringLiteral("Tools"), false,
                                               QStringLiteral("http://localhost:1/connectors/callback"), std::nullopt,
                                               QStringLiteral("https://tools.example/mcp")));
    QVERIFY(added.value);
    QCOMPARE(added.value->server.status(), QStringLiteral("pending"));
    QVERIFY(added.value->authorizationUrl);
    const Json body = lastBody(s, "POST", "/api/connectors/mcp");
    // An absent token is left out of the body altogether, while the false for read_only_auto is
    // sent explicitly.
    QVERIFY(!body.contains("token"));
    QVERIFY(body["read_only_auto"].is_boolean() && body["read_only_auto"] == false);
    QCOMPARE(QString::fromStdString(body["code_challenge_method"].get<std::string>()), QStringLiteral("S256"));

    // A decision answers the whole action, with the edits: the card keeps what it showed.
    const auto decided = finish(api.decideConnectorAction(QStringLiteral("m-1"), QStringLiteral("card-1"), true,
                                                          Json{{"subject", "Moved"}}));
    QVERIFY(decided.value);
    QCOMPARE(decided.value->status(), QStringLiteral("done"));
    QCOMPARE(decided.value->account().value_or(QString()), QStringLiteral("demo@tavro.app"));
    // The edit replaces the subject alone; the recipient, which was not in the edits, is still in
    // the answer.
    QCOMPARE(decided.value->input().value("subject", ""), std::string("Moved"));
    QCOMPARE(decided.value->input().value("to", ""), std::string("lea@example.com"));

    // An answer that arrives properly but holds an empty address is turned into an error, so
    // callers never get an empty address to open.
    script(s, [](fake::ConnectorsDemo& d) { d.authorizationUrl = ""; });
    const auto started = finish(api.startConnector(QStringLiteral("gmail"), QStringLiteral("ch"), QStringLiteral("r")));
    QVERIFY(started.error);
    QCOMPARE(started.error->code().value_or(QString()), QStringLiteral("invalid_response"));
  }

  void addressSchemeChecked_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    QTest::newRow("http") << QStringLiteral("http://consent.example/x") << false;
    QTest::newRow("not an address") << QStringLiteral("https://exa mple.com:x/") << false;
    // QUrl lowers the scheme when it parses, so capitals make no difference to the https check.
    QTest::newRow("capitals") << QStringLiteral("HTTPS://consent.example/x") << true;
  }
  void addressSchemeChecked() {
    QFETCH(QString, address);
    QFETCH(bool, opens);
    SettingsScreen s(900, 700);
    ConsentBrowser b;
    // An idle browser records the address but does not walk through the consent, so the attempt
    // stays waiting until the test ends it.
    b.browser.idle = true;
    script(s, [&](fake::ConnectorsDemo& d) { d.authorizationUrl = address.toStdString(); });
    ConnectorsSectionController c;
    c.setConversations(s.chat->conversations());
    c.setSession(s.session.get());
    auto outcome = start(c.authorizeTask(QStringLiteral("gmail"), [&](QString ret, QString ch) {
      // The inner coroutine captures nothing and takes what it needs as parameters. Parameters are
      // kept in the coroutine's frame, whereas the captures of this temporary lambda would be gone
      // after the first suspension.
      return [](ApiClient* api, QString r, QString h) -> QCoro::Task<std::optional<QString>> {
        QCoro::Task<QString> call = ConnectorApi(*api).startConnector(QStringLiteral("gmail"), std::move(h), std::move(r));
        QString url = co_await std::move(call);
        co_return url;
      }(s.api.get(), std::move(ret), std::move(ch));
    }));
    if (opens) {
      // The attempt is now waiting for the browser, so it has to be ended here or the task would
      // not finish.
      QTRY_COMPARE(b.opened.size(), 1);
      QCOMPARE(c.busyKey(), QStringLiteral("gmail"));
      PlatformConnectorAuth::cancelWaits();
    }
    QTRY_VERIFY(outcome->done);
    QCOMPARE(*outcome->value, false);
    QCOMPARE(c.busyKey(), QString());
    QCOMPARE(b.opened.size(), opens ? 1 : 0);
    // Both kinds of row give false, and the snack tells them apart: a refused address is reported,
    // a cancelled wait is silent.
    QCOMPARE(s.snack(), opens ? QString() : l10n().connectorsFailed());
  }

  void browserCompletes() {
    SettingsScreen s(900, 700);
    ConsentBrowser b;
    // Requests on another path, and returns without this attempt's state
    // (any program here can send them): 404 each, and the wait goes on.
    b.browser.strayFirst = {{"GET", QStringLiteral("/favicon.ico")},
                            {"GET", QStringLiteral("/connectors/callback?code=") + kCode},
                            {"GET", QStringLiteral("/connectors/callback?state=forged&code=") + kCode}};
    ConnectorsSectionController c;
    c.setConversations(s.chat->conversations());
    c.setSession(s.session.get());
    // Counted before the start, so that the check at the end sees the loads caused by the
    // connection and not those of the screen.
    const size_t featureLoads = s.requests("GET", "/api/ai/features");
    auto outcome = start(c.connectTask(QStringLiteral("gmail")));
    QTRY_VERIFY(outcome->done);
    QTRY_COMPARE(s.snack(), l10n().connectorsConnectedSnack(QStringLiteral("Gmail")));
    QCOMPARE(c.busyKey(), QString());
    const Json body = lastBody(s, "POST", "/api/connectors/complete");
    QCOMPARE(body["code"].get<std::string>().size(), size_t(64));
    // 43 characters is the shortest verifier that PKCE allows.
    QCOMPARE(body["code_verifier"].get<std::string>().size(), size_t(43));
    // The three stray requests come first and the real return fourth, so the listener was still
    // there after three refusals.
    QCOMPARE(b.browser.visits().size(), size_t(4));
    for (size_t i = 0; i < 3; ++i) QCOMPARE(b.browser.visits()[i].status, 404);
    QVERIFY(b.browser.visits().back().body.contains("Almost done"));
    // The start carried a return address with a state and an S256 challenge.
    const Json started = lastBody(s, "POST", "/api/connectors/gmail/connect");
    // The return address travels in the body of the start call, and the state in it is what the
    // forged returns above could not match.
    const QUrl back(QString::fromStdString(started["return"].get<std::string>()));
    QCOMPARE(back.path(), QStringLiteral("/connectors/callback"));
    QVERIFY(!QUrlQuery(back).queryItemValue(QStringLiteral("state")).isEmpty());
    // The page reloads, then the features follow.
    QTRY_VERIFY(s.requests("GET", "/api/ai/features") > featureLoads);
    QVERIFY(c.hasCatalog());
  }

  // The authorization outlives the page that started it: a page opened again
  // shows it waiting, with its Cancel, and shows its end when the person
  // finishes in the browser later.
  void pendingAuthorizationOutlivesThePage() {
    SettingsScreen s(1100, 900);
    ConsentBrowser b;
    b.browser.idle = true;
    QVERIFY(s.push(QStringLiteral("connectors")));
    QTRY_VERIFY(s.visible(QStringLiteral("connecteur-connecter-gmail")));
    // A QPointer becomes null when its object is destroyed, which later proves that the first
    // page's controller is really gone.
    QPointer<ConnectorsSectionController> first = s.window->findChild<ConnectorsSectionController*>();
    QVERIFY(s.press(QStringLiteral("connecteur-connecter-gmail")));
    QTRY_COMPARE(b.opened.size(), 1);
    QTRY_VERIFY(s.visible(QStringLiteral("autorisation-navigateur-gmail")));
    QVERIFY(s.visible(QStringLiteral("autorisation-annuler-gmail")));
    QVERIFY(!s.visible(QStringLiteral("connecteur-connecter-gmail")));

    // Away and back: the new page shows the same wait.
    SettingsLauncher::instance()->close();
    QTRY_VERIFY(!s.open());
    // The old controller has to be gone before the page is opened again. Otherwise the test would
    // not show that the wait lives outside it.
    QTRY_VERIFY(!first);
    QVERIFY(s.push(QStringLiteral("connectors")));
    QTRY_VERIFY(s.visible(QStringLiteral("connecteur-gmail")));
    QTRY_VERIFY(s.visible(QStringLiteral("autorisation-navigateur-gmail")));
    QVERIFY(!s.visible(QStringLiteral("connecteur-connecter-gmail")));
    // One authorization runs at a time: while Gmail waits, the other connector's button is shown
    // but locked.
    QVERIFY(!s.any(QStringLiteral("connecteur-connecter-google_drive"))->isEnabled());

    // The consent finished now: the open page shows the connection.
    QUrl consent = b.opened.front();
    // The recorded address still has its https scheme, so it gets the same change that the opener
    // makes.
    consent.setScheme(QStringLiteral("http"));
    // Fetched directly and not through the opener, so the count of opened addresses stays at 1 and
    // the next connection makes it 2.
    b.browser.fetch("GET", consent);
    QTRY_VERIFY(s.visible(QStringLiteral("connecteur-retirer-gmail")));
    QVERIFY(!s.visible(QStringLiteral("autorisation-navigateur-gmail")));
    QTRY_COMPARE(s.snack(), l10n().connectorsConnectedSnack(QStringLiteral("Gmail")));
    QCOMPARE(s.requests("POST", "/api/connectors/complete"), size_t(1));

    // Cancel ends a wait at once, silently.
    SnackHost::instance()->hide();
    QVERIFY(s.press(QStringLiteral("connecteur-connecter-google_drive")));
    QTRY_COMPARE(b.opened.size(), 2);
    QTRY_VERIFY(s.visible(QStringLiteral("autorisation-annuler-google_drive")));
    QVERIFY(s.press(QStringLiteral("autorisation-annuler-google_drive")));
    QTRY_VERIFY(s.visible(QStringLiteral("connecteur-connecter-google_drive")));
    QVERIFY(!s.visible(QStringLiteral("autorisation-navigateur-google_drive")));
    // The snack was hidden before this attempt, so an empty text means that the cancel itself said
    // nothing.
    QCOMPARE(s.snack(), QString());
    // Still the one call from the Gmail connection; the cancelled attempt never got as far as
    // exchanging a code.
    QCOMPARE(s.requests("POST", "/api/connectors/complete"), size_t(1));

    // Cancelled while the service was still asked for the address: no browser opens.
    s.svc.holdAnswers("POST", "/api/connectors/google_drive/connect");
    // Once the reload after the cancel has unlocked the rows.
    QTRY_VERIFY(s.any(QStringLiteral("connecteur-connecter-google_drive"))->isEnabled());
    QVERIFY(s.press(QStringLiteral("connecteur-connecter-google_drive")));
    // The row shows its wait as soon as the attempt begins, although the service has not yet given
    // an address.
    QTRY_VERIFY(s.visible(QStringLiteral("autorisation-annuler-google_drive")));
    QVERIFY(s.press(QStringLiteral("autorisation-annuler-google_drive")));
    // The answer comes after the cancel. It must not revive the attempt, so the number of opened
    // addresses stays at 2.
    s.svc.releaseAnswers();
    QTRY_VERIFY(s.visible(QStringLiteral("connecteur-connecter-google_drive")));
    QCOMPARE(b.opened.size(), 2);
  }

  void consentOutcomes_data() {
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("failed");
    // A refusal wins over a valid code and is silent, since the person made that choice. The other
    // rows are failures and are reported.
    QTest::newRow("denied with a valid code") << "access_denied" << kCode << false;
    QTest::newRow("one capital") << "" << QStringLiteral("A") + kCode.mid(1) << true;
    QTest::newRow("63 characters") << "" << kCode.mid(1) << true;
    QTest::newRow("other error") << "server_error" << "" << true;
  }
  void consentOutcomes() {
    QFETCH(QString, error);
    QFETCH(QString, code);
    QFETCH(bool, failed);
    SettingsScreen s(900, 700);
    ConsentBrowser b;
    script(s, [&](fake::ConnectorsDemo& d) {
      d.consentError = error.toStdString();
      // An empty code in a row leaves the demo's own one in place.
      if (!code.isEmpty()) d.consentCode = code.toStdString();
    });
    ConnectorsSectionController c;
    c.setConversations(s.chat->conversations());
    c.setSession(s.session.get());
    auto outcome = start(c.connectTask(QStringLiteral("gmail")));
    QTRY_VERIFY(outcome->done);
    QCOMPARE(c.busyKey(), QString());
    QCOMPARE(s.snack(), failed ? l10n().connectorsFailed() : QString());
    // None of these outcomes reaches the exchange: the return is judged on this side before the
    // service is asked.
    QCOMPARE(s.requests("POST", "/api/connectors/complete"), size_t(0));
  }

  // A return with another state is answered 404 and ends nothing: the
  // attempt waits on, and ends silently when the person comes back.
  void forgedReturnKeepsWaiting() {
    SettingsScreen s(900, 700);
    ConsentBrowser b;
    script(s, [](fake::ConnectorsDemo& d) { d.consentState = "forged"; });
    ConnectorsSectionController c;
    c.setConversations(s.chat->conversations());
    c.setSession(s.session.get());
    auto outcome = start(c.connectTask(QStringLiteral("gmail")));
    // A browser that has not started yet may be idle too, so a visit is required as well before
    // the forged return counts as finished.
    QTRY_VERIFY(!b.browser.visits().empty() && b.browser.idleNow());
    QCOMPARE(b.browser.visits().back().status, 404);
    QVERIFY(!outcome->done);
    QCOMPARE(c.busyKey(), QStringLiteral("gmail"));
    PlatformConnectorAuth::cancelWaits();
    QTRY_VERIFY(outcome->done);
    QCOMPARE(c.busyKey(), QString());
    QCOMPARE(s.snack(), QString());
    QCOMPARE(s.requests("POST", "/api/connectors/complete"), size_t(0));
  }

  void listenerThatCannotBind() {
    SettingsScreen s(900, 700);
    ConsentBrowser b;
    // The factory is shared by the whole program, so the original is kept in order to be put back.
    const auto before = PlatformConnectorAuth::makeListener;
    PlatformConnectorAuth::makeListener = []() -> std::unique_ptr<LoopbackListener> {
      throw LoopbackListenError("address in use");
    };
    ConnectorsSectionController c;
    c.setConversations(s.chat->conversations());
    c.setSession(s.session.get());
    auto outcome = start(c.authorizeTask(QStringLiteral("gmail"), [](QString, QString) {
      return []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("https://x.example/"); }();
    }));
    // Put back before the first check, because a failing check leaves the function at once and
    // later tests would inherit the throwing factory. The attempt must therefore have asked for
    // its listener within start().
    PlatformConnectorAuth::makeListener = before;
    QTRY_VERIFY(outcome->done);
    // The listener's exception was turned into an ordinary failed attempt and did not escape from
    // the task.
    QVERIFY(!outcome->otherError);
    QCOMPARE(*outcome->value, false);
    QCOMPARE(c.busyKey(), QString());
    QCOMPARE(s.snack(), l10n().connectorsFailed());
    // The browser stays closed: without a listener there would be nothing to receive the return.
    QCOMPARE(b.opened.size(), 0);
  }

  void waitEndsSilently_data() {
    QTest::addColumn<bool>("foreground");
    QTest::newRow("back to the program") << true;
    QTest::newRow("300 s") << false;
  }
  void waitEndsSilently() {
    QFETCH(bool, foreground);
    SettingsScreen s(900, 700);
    ConsentBrowser b;
    b.browser.idle = true;
    // Stands in for real time, so the 300 seconds pass without the test waiting for them.
    ManualClock clock;
    ConnectorsSectionController c;
    c.setConversations(s.chat->conversations());
    c.setSession(s.session.get());
    auto outcome = start(c.authorizeTask(QStringLiteral("gmail"), [](QString, QString) {
      return []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("https://x.example/"); }();
    }));
    QTRY_COMPARE(b.opened.size(), 1);
    // One second short of the limit: 299 s must leave the attempt waiting, and the last second
    // below ends it.
    clock.advance(299s);
    // Gives pending events a turn, so an end that came too early would show in the next check.
    QTest::qWait(0);
    QVERIFY(!outcome->done);
    QCOMPARE(c.busyKey(), QStringLiteral("gmail"));
    if (foreground)
      PlatformConnectorAuth::cancelWaits();
    else
      clock.advance(1s);
    QTRY_VERIFY(outcome->done);
    // Both endings count as not connected, and neither is reported as a failure.
    QCOMPARE(*outcome->value, false);
    QCOMPARE(c.busyKey(), QString());
    QCOMPARE(s.snack(), QString());
  }
};

TAVRO_APP_TEST_MAIN(TestConnectorsFlow)
#include "tst_connectors_flow.moc"
