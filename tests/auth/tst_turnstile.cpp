// The human check in the browser: the check page's address, the loopback
// return with its state, stray requests, cancel, reopen and time-out, and the
// solver that the sign-in operations call, against the fake service.

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "api/auth_api.h"
#include "auth/turnstile_prompt.h"
#include "auth/loopback_turnstile.h"
#include "demo/demo_accounts.h"
#include "l10n/l10n.h"
#include "support/api_test_support.h"
#include "support/test_browser.h"

using namespace tavro;
using test::finish;

namespace {

BrowserLandingPage landing(bool rtl = false) {
  return BrowserLandingPage({.title = "Check complete", .message = "Close this tab.", .rtl = rtl, .language = "en"});
}

// A check whose page is the fake service's check page.
LoopbackTurnstile* checkOn(const fake::FakeService& svc, QObject* parent, BrowserLandingPage page = landing()) {
  const QString base = test::baseOf(svc);
  return new LoopbackTurnstile(
      std::move(page),
      [base](const QString& back, const QString& state) {
        return turnstilePageUrl(base, "login_email", false, "en", back, state);
      },
      parent);
}

}  // namespace

class TestTurnstile : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { l10n_ = std::make_unique<L10n>("en"); }

  void pageAddress() {
    QCOMPARE(turnstilePageUrl("https://t.example", "login_password", true, "pt_BR",
                              "http://127.0.0.1:9/turnstile/callback", "s-1")
                 .toString(QUrl::FullyEncoded),
             QString("https://t.example/turnstile/app?action=login_password&theme=dark&lang=pt_BR"
                     "&redirect_uri=http%3A%2F%2F127.0.0.1%3A9%2Fturnstile%2Fcallback&state=s-1"));
    QCOMPARE(turnstilePageUrl("https://t.example", "login_email", false, "en").toString(QUrl::FullyEncoded),
             QString("https://t.example/turnstile/app?action=login_email&theme=light&lang=en"));
  }

  // Strays (a favicon, a POST to the return, a wrong state) get 404 and the
  // check goes on; the page's redirect with the echoed state ends it.
  void tokenComesBackFromTheBrowser() {
    fake::FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    test::TestBrowser browser;
    browser.returnParameter = "redirect_uri";
    browser.strayFirst = {{"GET", "/favicon.ico"}, {"POST", "/turnstile/callback"}, {"GET", "/turnstile/callback"}};
    QObject owner;
    LoopbackTurnstile* check = checkOn(svc, &owner, landing(true));
    auto outcome = finish(check->start());
    QVERIFY(outcome.value);
    QVERIFY(outcome.value->has_value());
    QVERIFY((*outcome.value)->startsWith("check-"));
    QVERIFY(check->ended());
    QCOMPARE(check->port(), quint16(0));
    QVERIFY(test::runUntil([&] { return browser.idleNow(); }));
    const auto& visits = browser.visits();
    QCOMPARE(visits.size(), size_t(4));
    for (int i = 0; i < 3; ++i) QCOMPARE(visits[size_t(i)].status, 404);
    QCOMPARE(visits[3].status, 200);
    QVERIFY(visits[3].body.contains("<html lang=\"en\" dir=\"rtl\">"));

    // The page was asked with our return address and a 43-character state.
    const auto pages = svc.requestsTo("/turnstile/app");
    QCOMPARE(pages.size(), size_t(1));
    QVERIFY(QString::fromStdString(pages[0].param("redirect_uri")).startsWith("http://127.0.0.1:"));
    QCOMPARE(pages[0].param("state").size(), size_t(43));
    // A second start waits for the same result and opens nothing more.
    auto again = finish(check->start());
    QCOMPARE(*again.value, *outcome.value);
    QCOMPARE(browser.opened(), 1);
  }

  void endsWithNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel before start") << "cancel";
    QTest::newRow("browser cannot be opened") << "refuse";
    QTest::newRow("time-out") << "timeout";
  }
  void endsWithNothing() {
    QFETCH(QString, how);
    fake::FakeService svc;
    test::TestBrowser browser;
    browser.refuse = how == "refuse";
    browser.idle = how == "timeout";
    QObject owner;
    LoopbackTurnstile* check = checkOn(svc, &owner);
    check->timeout = std::chrono::milliseconds(50);
    if (how == "cancel") check->cancel();
    auto outcome = finish(check->start());
    QVERIFY(outcome.value);
    QVERIFY(!outcome.value->has_value());
    QCOMPARE(check->port(), quint16(0));
    QCOMPARE(browser.opened(), how == "cancel" ? 0 : 1);
    auto reopened = finish(check->reopen());
    QCOMPARE(*reopened.value, false);
    QCOMPARE(browser.opened(), how == "cancel" ? 0 : 1);
  }

  void reopenWhileRunning() {
    fake::FakeService svc;
    test::TestBrowser browser;
    browser.idle = true;
    QObject owner;
    LoopbackTurnstile* check = checkOn(svc, &owner);
    auto running = test::start(check->start());
    QVERIFY(check->port() > 0);
    auto reopened = finish(check->reopen());
    QCOMPARE(*reopened.value, true);
    QCOMPARE(browser.opened(), 2);
    check->cancel();
    check->cancel();
    QVERIFY(test::runUntil([&] { return running->done; }));
    QVERIFY(!running->value->has_value());
  }

  // The solver of a screen: the prompt shows while the check runs, the token
  // goes with the e-mail request once the service asks for the check.
  void solverFeedsTheSignInCall() {
    fake::FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    fake::demoAccounts(svc).humanCheck = true;
    test::TestBrowser browser;
    browser.returnParameter = "redirect_uri";
    auto api = test::clientFor(test::baseOf(svc));
    TurnstilePrompt prompt;
    QSignalSpy shown(&prompt, &TurnstilePrompt::activeChanged);
    const QString base = test::baseOf(svc);
    auto started =
        finish(AuthApi(*api).startEmailSignIn("a@b.co", turnstileSolverFor(&prompt, [base] { return base; })));
    QVERIFY2(started.value, started.error ? qPrintable(started.error->toString()) : "");
    QCOMPARE(shown.count(), 2);
    QVERIFY(!prompt.active());
    const auto sent = svc.requestsTo("/api/auth/email/start");
    QCOMPARE(sent.size(), size_t(2));
    QVERIFY(QString::fromStdString(sent[1].json().value("turnstile_token", "")).startsWith("check-"));
    const auto pages = svc.requestsTo("/turnstile/app");
    QCOMPARE(QString::fromStdString(pages.at(0).param("action")), QString("login_email"));
    QCOMPARE(QString::fromStdString(pages.at(0).param("lang")), QString("en"));
  }

  // The screen went away: no check, the call fails as cancelled.
  void solverOfAGoneScreen() {
    fake::FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    fake::demoAccounts(svc).humanCheck = true;
    test::TestBrowser browser;
    auto api = test::clientFor(test::baseOf(svc));
    auto* prompt = new TurnstilePrompt;
    TurnstileSolver solver = turnstileSolverFor(prompt, [] { return QStringLiteral("http://unused"); });
    delete prompt;
    auto started = finish(AuthApi(*api).startEmailSignIn("a@b.co", solver));
    QVERIFY(started.error);
    QCOMPARE(started.error->code(), std::optional<QString>("turnstile_cancelled"));
    QCOMPARE(browser.opened(), 0);
  }

  // The dialog's Cancel ends the running check: the call fails as cancelled.
  void cancelFromThePrompt() {
    fake::FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    fake::demoAccounts(svc).humanCheck = true;
    test::TestBrowser browser;
    browser.idle = true;
    auto api = test::clientFor(test::baseOf(svc));
    TurnstilePrompt prompt;
    const QString base = test::baseOf(svc);
    auto started =
        test::start(AuthApi(*api).startEmailSignIn("a@b.co", turnstileSolverFor(&prompt, [base] { return base; })));
    QVERIFY(test::runUntil([&] { return prompt.active(); }));
    prompt.reopen();
    QCOMPARE(browser.opened(), 2);
    prompt.cancel();
    QVERIFY(test::runUntil([&] { return started->done; }));
    QCOMPARE(started->error->code(), std::optional<QString>("turnstile_cancelled"));
    QVERIFY(!prompt.active());
  }

 private:
  std::unique_ptr<L10n> l10n_;
};

QTEST_MAIN(TestTurnstile)
#include "tst_turnstile.moc"
