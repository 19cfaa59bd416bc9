// Browser sign-in with a provider: the PKCE pair, the sign-in page address,
// the return test, reading the returned address, the landing page, and whole
// round trips through the loopback listener with a test browser against the
// fake service's provider page.

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

#include "api/auth_api.h"
#include "platform/browser_landing_page.h"
#include "platform/pkce.h"
#include "platform/provider_sign_in.h"
#include "demo/demo_accounts.h"
#include "support/api_test_support.h"
#include "support/test_browser.h"

using namespace tavro;
using test::finish;

namespace {

// Builds an equal page on each call, so a test can pass one to obtain and compare the body the
// browser received with another.
BrowserLandingPage landing() {
  return BrowserLandingPage({.title = "You are logged in", .message = "You can close this page.", .language = "en"});
}

// "code", "none", "throw:<error>" of a ProviderSignInException, or "other:<what>".
QString describe(QCoro::Task<std::optional<ProviderCredential>> task) {
  // The result is shared because the coroutine may outlive this function if the wait ends first;
  // it then writes into its own reference and not into a dead local.
  auto out = std::make_shared<QString>();
  // The lambda captures nothing on purpose: parameters are moved into the coroutine's frame, while
  // captures would die with the temporary lambda at the end of this statement.
  [](QCoro::Task<std::optional<ProviderCredential>> t, std::shared_ptr<QString> o) -> QCoro::Task<> {
    try {
      const auto credential = co_await std::move(t);
      *o = credential ? QStringLiteral("code") : QStringLiteral("none");
    } catch (const ProviderSignInException& e) {
      *o = "throw:" + e.error();
    } catch (const std::exception& e) {
      *o = "other:" + QString::fromUtf8(e.what());
    }
  }(std::move(task), out);
  // Empty means "still running", so each branch above must write some text. A task that never ends
  // gives an empty result, which equals no expected outcome.
  test::runUntil([&] { return !out->isEmpty(); });
  return *out;
}

// Each test makes its own, so codes, accounts and recorded requests never carry over from one test
// to the next. The service is already running when the constructor returns, and tests change
// accounts() before they start the sign-in.
struct Service {
  fake::FakeService svc;
  Service() {
    svc.installService();
    svc.start();
  }
  fake::DemoAccounts& accounts() { return fake::demoAccounts(svc); }
};

}  // namespace

class TestProviderSignIn : public QObject {
  Q_OBJECT

 private slots:
  void pkcePairs() {
    // 43 characters is the length of 32 bytes in base64url without padding: 256 bits in groups of
    // 6 need 43 characters. It is also the shortest verifier that PKCE allows. The challenge, a
    // SHA-256 hash of 32 bytes, has the same length.
    const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    // The values are random, so a wrong character such as "+", "/" or "=" might not appear in a
    // single pair; repeating makes a miss unlikely.
    for (int i = 0; i < 50; ++i) {
      const Pkce pair = Pkce::generate();
      QVERIFY2(alphabet.match(pair.verifier()).hasMatch(), qPrintable(pair.verifier()));
      QVERIFY2(alphabet.match(pair.challenge()).hasMatch(), qPrintable(pair.challenge()));
      QCOMPARE(pair.challenge(), Pkce::challengeOf(pair.verifier()));
    }
    // A generator that returned one fixed valid pair would pass the loop above, so two fresh
    // verifiers are compared as well.
    QVERIFY(Pkce::generate().verifier() != Pkce::generate().verifier());
  }

  // Challenges worked out apart from this code (Python's hashlib and base64).
  void challengeOf_data() {
    QTest::addColumn<QString>("verifier");
    QTest::addColumn<QString>("challenge");
    // The function hashes whatever text it is given and does not check the length: "short" is far
    // below 43 characters and still gives a challenge of 43.
    QTest::newRow("short") << "short"
                           << "-bAHi131ltLqGQEMABu9AJ5lHeLFfo-341XzHrnT9zk";
    QTest::newRow("43 letters") << QString(43, 'a') << "ZtNPunH49FD35FWYhT5Tv8I7vRKQJ8uxMaL0_9eHjNA";
    // The hash is taken over the characters of the verifier and not over the bytes they encode.
    // This row and the next would fail if the text were decoded first.
    QTest::newRow("bytes 0 to 31") << "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8"
                                   << "6oZqdX5MOLq_qBJ8vppAnT4fk6AP8UiP9zX8-Rev_9A";
    QTest::newRow("bytes 255 down to 224") << "__79_Pv6-fj39vX08_Lx8O_u7ezr6uno5-bl5OPi4eA"
                                           << "esIQFdYADOc9b2HEIP9NXw88yBbaJbEHJrdOiWHNklw";
  }
  void challengeOf() {
    QFETCH(QString, verifier);
    QFETCH(QString, challenge);
    QCOMPARE(Pkce::challengeOf(verifier), challenge);
  }

  void signInPageAddress() {
    const QUrl url = PlatformProviderSignIn::browserSignInUrl("https://tavro.example", AuthProvider::github, "abc-_DEF",
                                                              "http://localhost:49152/auth/callback", "st-_1");
    // The return address is encoded completely, ":" as %3A and "/" as %2F, so that it stays a
    // single value of the outer query. The comparison is on the whole text, so the order of the
    // parameters is fixed here too.
    QCOMPARE(url.toString(QUrl::FullyEncoded), QString("https://tavro.example/auth/github/redirect?client=app"
                                                       "&return=http%3A%2F%2Flocalhost%3A49152%2Fauth%2Fcallback"
                                                       "&code_challenge=abc-_DEF&code_challenge_method=S256"
                                                       "&state=st-_1"));
    // The base's own query is replaced; a blank is %20, never "+".
    QCOMPARE(withQuery("https://a.example/x?old=1", {{"k", "a b+c~"}}).toString(QUrl::FullyEncoded),
             QString("https://a.example/x?k=a%20b%2Bc~"));
  }

  // For an http loopback return, scheme, port and path must match, while query, fragment and the
  // choice of loopback host do not count. For https the host must match and the port does not
  // count.
  void sameReturn_data() {
    QTest::addColumn<QString>("returned");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("same");
    const QString back = "http://localhost:5000/auth/callback";
    QTest::newRow("same with query") << "http://localhost:5000/auth/callback?code=x#f" << back << true;
    QTest::newRow("other loopback host") << "http://127.0.0.1:5000/auth/callback" << back << true;
    QTest::newRow("scheme case") << "HTTP://localhost:5000/auth/callback" << back << true;
    QTest::newRow("other port") << "http://localhost:5001/auth/callback" << back << false;
    // Paths are compared exactly: the trailing slash here and the capital letter in the next row
    // each make a different path.
    QTest::newRow("other path") << "http://localhost:5000/auth/callback/" << back << false;
    QTest::newRow("path case") << "http://localhost:5000/Auth/callback" << back << false;
    QTest::newRow("other scheme") << "https://localhost:5000/auth/callback" << back << false;
    // The host matches without regard to case, and ports 1 and 2 are not compared.
    QTest::newRow("https ignores port") << "https://App.example:1/cb"
                                        << "https://app.example:2/cb" << true;
    QTest::newRow("https compares host") << "https://app.example/cb"
                                         << "https://other.example/cb" << false;
  }
  void sameReturn() {
    QFETCH(QString, returned);
    QFETCH(QString, expected);
    QFETCH(bool, same);
    // QUrl already lowers the case of scheme and host while parsing, but keeps the case of the
    // path, which is why "HTTP:" matches and "/Auth" does not.
    QCOMPARE(PlatformProviderSignIn::_sameReturn(QUrl(returned), QUrl(expected)), same);
  }

  // The address has to be the expected return before its code counts. Then a non-empty error
  // decides over any code, and only without an error is the code read. A missing or empty code is
  // a failure, not a cancellation.
  void parseCallback_data() {
    QTest::addColumn<QString>("returned");
    QTest::addColumn<QString>("outcome");  // "code:<code>", "none" or "throw:<error>"
    const QString back = "http://localhost:5000/auth/callback";
    QTest::newRow("code") << back + "?code=abc"
                          << "code:abc";
    QTest::newRow("code via 127.0.0.1") << "http://127.0.0.1:5000/auth/callback?code=abc"
                                        << "code:abc";
    // An error parameter that is present but empty counts as no error, so the code is used.
    QTest::newRow("empty error and a code") << back + "?error=&code=abc"
                                            << "code:abc";
    // The three words for a cancellation, this one and the two in the next rows, give an empty
    // result and no exception, because the user chose to stop.
    QTest::newRow("access denied wins over a code") << back + "?error=access_denied&code=abc"
                                                    << "none";
    QTest::newRow("cancelled") << back + "?error=cancelled"
                               << "none";
    QTest::newRow("canceled") << back + "?error=canceled"
                              << "none";
    // Any other error word is passed on unchanged in the exception, so that a specific text can be
    // chosen for it later.
    QTest::newRow("service error") << back + "?error=email_not_verified"
                                   << "throw:email_not_verified";
    QTest::newRow("no code") << back + "?state=1"
                             << "throw:failed";
    QTest::newRow("empty code") << back + "?code="
                                << "throw:failed";
    QTest::newRow("other port") << "http://localhost:5001/auth/callback?code=abc"
                                << "throw:failed";
    QTest::newRow("other path") << "http://localhost:5000/favicon.ico?code=abc"
                                << "throw:failed";
    QTest::newRow("not an address") << "::not a url::"
                                    << "throw:failed";
  }
  void parseCallback() {
    QFETCH(QString, returned);
    QFETCH(QString, outcome);
    QString got;
    try {
      // The three ways this call can end map to the outcome column: a credential, an empty
      // optional for a cancellation, or an exception.
      const auto credential = PlatformProviderSignIn::parseCallback(
          AuthProvider::google, returned, "http://localhost:5000/auth/callback", "verifier-1");
      got = credential ? "code:" + credential->code : "none";
      // The returned address carries neither provider nor verifier; both must come through from
      // the arguments, since the later exchange needs the verifier that belongs to the code.
      if (credential) {
        QCOMPARE(credential->codeVerifier, QString("verifier-1"));
        QCOMPARE(credential->provider, AuthProvider::google);
      }
    } catch (const ProviderSignInException& error) {
      got = "throw:" + error.error();
      // Failures found while reading the address carry only the error word, without a detail.
      QVERIFY(!error.detail());
    }
    QCOMPARE(got, outcome);
  }

  void exceptionText() {
    // A missing detail is written as "null", so it can be told apart from a real one.
    QCOMPARE(ProviderSignInException("failed").toString(), QString("ProviderSignInException(failed, null)"));
    QCOMPARE(ProviderSignInException("failed", "X: y").toString(), QString("ProviderSignInException(failed, X: y)"));
  }

  void landingPage() {
    // The page is compared character by character, so any change to its markup, colours or script
    // has to be made here as well. Style, script and image are all inline: the browser needs no
    // second request to the listener, which may be gone by then.
    const QString page =
        BrowserLandingPage({.title = "Done", .message = "Close it.", .rtl = false, .language = "en"}).toHtml();
    QCOMPARE(page,
             QString("<!DOCTYPE html><html lang=\"en\" dir=\"ltr\"><head><meta charset=\"utf-8\">"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>Done</title>"
                     "<style>html,body{margin:0;height:100%;background:#F5F6FA;color:#0B0D1A;"
                     "font-family:-apple-system,BlinkMacSystemFont,\"Segoe UI\",Roboto,Helvetica,Arial,sans-serif}"
                     "main{min-height:100%;display:flex;flex-direction:column;align-items:center;"
                     "justify-content:center;padding:24px;box-sizing:border-box;text-align:center}"
                     "h1{font-weight:600;font-size:22px;margin:20px 0 8px}"
                     "p{color:#5A6078;font-size:15px;margin:0;max-width:360px;line-height:1.5}"
                     "@media (prefers-color-scheme:dark){html,body{background:#07080F;color:#EEF0FA}"
                     "p{color:#9AA0BA}}</style>"
                     "<script>setTimeout(function(){window.close()},400)</script></head><body><main>"
                     "<svg width=\"48\" height=\"48\" viewBox=\"0 0 32 32\" aria-hidden=\"true\">"
                     "<rect width=\"32\" height=\"32\" rx=\"9\" fill=\"#3D4BFF\"/>"
                     "<path d=\"M10 23v-7a6 6 0 0 1 12 0v7\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"3.4\" "
                     "stroke-linecap=\"round\"/><circle cx=\"24.5\" cy=\"8.5\" r=\"2.6\" fill=\"#FF6A3D\"/></svg>"
                     "<h1>Done</h1><p>Close it.</p></main></body></html>"));
    QVERIFY(!page.contains('\n'));

    // The title is used twice, in the head and in the heading, and must be escaped in both. An
    // unescaped double quote in the language would end the lang attribute early; the single quote
    // stays as it is because the attributes use double quotes.
    const QString escaped =
        BrowserLandingPage({.title = "A & <b>", .message = "\"q\" 'a'", .rtl = true, .language = "ar\"x"}).toHtml();
    QVERIFY(escaped.contains("<html lang=\"ar&quot;x\" dir=\"rtl\">"));
    QVERIFY(escaped.contains("<title>A &amp; &lt;b&gt;</title>"));
    QVERIFY(escaped.contains("<h1>A &amp; &lt;b&gt;</h1>"));
    QVERIFY(escaped.contains("<p>&quot;q&quot; 'a'</p>"));
  }

  // The whole round trip: the browser asks the return port for a favicon
  // first (404, the listener keeps waiting), then follows the provider page's
  // redirect back with a code, which the service exchanges for a session.
  void roundTripYieldsCredential() {
    Service s;
    test::TestBrowser browser;
    // Both requests reach the port before the real return. The second has the right path but the
    // wrong method, which shows that the path alone is not enough.
    browser.strayFirst = {{"GET", "/favicon.ico"}, {"POST", "/auth/callback"}};
    const PlatformProviderSignIn signIn;
    auto outcome = finish(signIn.obtain(AuthProvider::google, landing(), test::baseOf(s.svc)));
    QVERIFY(outcome.done);
    QVERIFY(!outcome.otherError);
    // Two optionals are nested: the outer one says that the task ended with a value, the inner one
    // that this value is a credential and not a cancellation.
    QVERIFY(outcome.value && *outcome.value);
    const ProviderCredential credential = **outcome.value;
    QCOMPARE(credential.provider, AuthProvider::google);
    QVERIFY(credential.code.startsWith("sign-in-"));
    // The sign-in can finish before the browser has read the whole landing page, so the visits are
    // looked at only once the browser is idle.
    QVERIFY(test::runUntil([&] { return browser.idleNow(); }));

    const auto& visits = browser.visits();
    QCOMPARE(visits.size(), size_t(3));
    QCOMPARE(visits[0].status, 404);  // favicon
    QCOMPARE(visits[1].status, 404);  // POST to the return path
    QCOMPARE(visits[2].status, 200);
    QCOMPARE(visits[2].finalUrl.path(), QString("/auth/callback"));
    QCOMPARE(visits[2].contentType, QByteArray("text/html; charset=utf-8"));
    QCOMPARE(QString::fromUtf8(visits[2].body), landing().toHtml());
    // The page was asked with the challenge of the verifier we kept.
    const auto pages = s.svc.requestsTo("/auth/google/redirect");
    QCOMPARE(pages.size(), size_t(1));
    // The service saw only the challenge at this step. Hashing the kept verifier must give the
    // same text, or the exchange below could not succeed.
    QCOMPARE(QString::fromStdString(pages[0].param("code_challenge")), Pkce::challengeOf(credential.codeVerifier));
    QVERIFY(QString::fromStdString(pages[0].param("return")).startsWith("http://localhost:"));
    const QString state = QString::fromStdString(pages[0].param("state"));
    QVERIFY2(QRegularExpression("^[A-Za-z0-9_-]{43}$").match(state).hasMatch(), qPrintable(state));
    // The state comes back unchanged. It is what separates this return from the forged ones in
    // aForgedReturnIsRefused.
    QCOMPARE(QUrlQuery(visits[2].finalUrl).queryItemValue("state"), state);

    auto api = test::clientFor(test::baseOf(s.svc));
    // Code and verifier are redeemed at the service that issued the code, which shows that the two
    // belong together and lead to a real session.
    auto exchanged = finish(AuthApi(*api).exchangeSignInCode(credential.code, credential.codeVerifier, "box", {}));
    QVERIFY(exchanged.value);
    QCOMPARE(exchanged.value->user().email(), QString("ana@google.example"));
  }

  // Another local program reaches the return port before the browser: its
  // return lacks this round trip's state, so it is refused (404) and the
  // listener keeps waiting for the real one, which completes.
  void aForgedReturnIsRefused_data() {
    // Errors need the state just as codes do: without that rule, the last two rows would end a
    // sign-in that is still under way.
    QTest::addColumn<QString>("forged");
    QTest::newRow("code without state") << "/auth/callback?code=forged";
    QTest::newRow("code with another state") << "/auth/callback?code=forged&state=guessed";
    QTest::newRow("code with an empty state") << "/auth/callback?code=forged&state=";
    QTest::newRow("cancellation without state") << "/auth/callback?error=access_denied";
    QTest::newRow("error without state") << "/auth/callback?error=session_expired";
  }
  void aForgedReturnIsRefused() {
    QFETCH(QString, forged);
    Service s;
    test::TestBrowser browser;
    browser.strayFirst = {{"GET", forged}};
    // The temporary sign-in object lives until the end of this statement, and finish waits for the
    // task inside it, so the object is still there while the task runs.
    auto outcome = finish(PlatformProviderSignIn().obtain(AuthProvider::google, landing(), test::baseOf(s.svc)));
    QVERIFY(outcome.done);
    QVERIFY(!outcome.otherError);
    QVERIFY(outcome.value && *outcome.value);
    // Codes of the fake service start with "sign-in-", so this shows that the result is not the
    // "forged" code sent first.
    QVERIFY2((*outcome.value)->code.startsWith("sign-in-"), qPrintable((*outcome.value)->code));
    QVERIFY(test::runUntil([&] { return browser.idleNow(); }));
    const auto& visits = browser.visits();
    // One visit is the forged request and the other the real return, so the refusal did not close
    // the listener.
    QCOMPARE(visits.size(), size_t(2));
    QCOMPARE(visits[0].status, 404);
    QCOMPARE(visits[1].status, 200);
  }

  void roundTripRefusals_data() {
    QTest::addColumn<QString>("providerError");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("access denied") << "access_denied"
                                   << "google"
                                   << "none";
    QTest::newRow("email not verified") << "email_not_verified"
                                        << "github"
                                        << "throw:email_not_verified";
    // No provider error is set in this row; the failure comes from the service, which has no setup
    // for this provider.
    QTest::newRow("provider not configured") << ""
                                             << "apple"
                                             << "throw:provider_not_configured";
  }
  void roundTripRefusals() {
    QFETCH(QString, providerError);
    QFETCH(QString, provider);
    QFETCH(QString, outcome);
    Service s;
    // The error is set before the sign-in starts, because the provider page reads it during the
    // round trip.
    s.accounts().providerError = providerError.toStdString();
    test::TestBrowser browser;
    // The provider id is dereferenced without a check, so each row must name an id that
    // authProviderFromId knows.
    QCOMPARE(describe(PlatformProviderSignIn().obtain(*authProviderFromId(provider), landing(), test::baseOf(s.svc))),
             outcome);
  }

  // Nobody comes back within the time allowed: nothing, and the port is free.
  void timeoutYieldsNothing() {
    Service s;
    test::TestBrowser browser;
    browser.idle = true;
    // The short limit of 50 milliseconds keeps the test quick; the other tests use the default.
    const PlatformProviderSignIn signIn(std::chrono::milliseconds(50));
    QCOMPARE(describe(signIn.obtain(AuthProvider::google, landing(), test::baseOf(s.svc))), QString("none"));
    // Without this check, a sign-in that never opened the page would look the same as one that
    // nobody came back from.
    QCOMPARE(browser.opened(), 1);
  }

  void browserThatCannotOpen() {
    Service s;
    test::TestBrowser browser;
    browser.refuse = true;
    // A browser that cannot open is a failure with an exception, unlike the timeout above, which
    // ends quietly with "none".
    QCOMPARE(describe(PlatformProviderSignIn().obtain(AuthProvider::google, landing(), test::baseOf(s.svc))),
             QString("throw:failed"));
  }
};

QTEST_MAIN(TestProviderSignIn)
#include "tst_provider_sign_in.moc"
