/*
 * Checks the sign-in and account operations against a fake service running in the same process.
 * Most of the work is a table: each row starts one operation, and a single test compares both the
 * line read from the result and the request the service recorded. The remaining tests cover what a
 * table row cannot show, namely which token a step sends, how a demanded human check is solved and
 * retried, and how device names are built. Each test makes its own service and client, so nothing
 * carries over between them.
 */
#include <QTest>
#include <functional>
#include <vector>

#include "api/account_api.h"
#include "api/auth_api.h"
#include "demo/demo_accounts.h"
#include "fake_service.h"
#include "support/api_test_support.h"
#include "util/device_name.h"

using namespace tavro;
using namespace tavro::fake;
using test::finish;
using test::js;

namespace {

QString base(const FakeService& svc) { return QString::fromStdString(svc.baseUrlString()); }
// The same name stands in the token that Fixture issues and, written out, in the expected JSON
// bodies, so all of them have to change together.
const QString kDevice = QStringLiteral("Tavro Linux (box)");

/// The demo service with the client signed in to the demo account.
struct Fixture {
  FakeService svc;
  std::unique_ptr<test::TestClient> api;
  QString token;
  // The routes are installed before the service starts. The token is issued straight into the
  // account tables, so a test begins signed in as u-1 without sending a login request that would
  // show up among the recorded ones.
  Fixture() {
    svc.installService();
    (void)svc.start();
    api = test::clientFor(base(svc));
    // The service is already running, so the token is added under its state lock. The guard ends
    // with the constructor, before a test sends anything.
    std::lock_guard lock(svc.state().lock());
    token = QString::fromStdString(demoIssueToken(demoAccounts(svc), "u-1", "Tavro Linux (box)"));
    api->setToken(token);
  }
  DemoAccounts& accounts() { return demoAccounts(svc); }
};

QString userLine(const User& u) {
  return u.id() + ' ' + (u.isGuest() ? QStringLiteral("guest") : u.email());
}
// A missing token puts "no token " in front, so an expected line without that prefix also proves
// that a token came back.
QString authLine(const AuthResult& r) { return (r.token().isEmpty() ? "no token " : "") + userLine(r.user()); }

// Builds a solver that gives the same answer each time and notes the action it was asked for; a
// null list turns the noting off. The captures live in the lambda object and not in the coroutine,
// so the solver has to outlive the task it returned.
TurnstileSolver solverGiving(std::optional<QString> token, QStringList* actions) {
  return [token, actions](QString action) -> QCoro::Task<std::optional<QString>> {
    if (actions) actions->append(action);
    co_return token;
  };
}

/// One operation: what it sends (method, path, body; "-" for no body) and a
/// line read from the record it gives back.
struct OpCase {
  const char* name;
  // Starts the operation, after any change to the accounts that it needs, and returns the task
  // without waiting for it.
  std::function<QCoro::Task<QString>(Fixture&)> run;
  const char* method;
  const char* path;
  const char* body;
  // Must equal the described line exactly; it is empty for operations that return nothing.
  const char* result;
};

// Turns a task of some record type into a task of text, so that operations with different results
// fit one table. Both arguments are taken by value and so live in the coroutine's frame until the
// answer comes.
template <class T, class F>
QCoro::Task<QString> line(QCoro::Task<T> task, F describe) {
  co_return describe(co_await std::move(task));
}
/// For operations that give nothing back.
QCoro::Task<QString> done(QCoro::Task<> task) {
  co_await std::move(task);
  co_return QString();
}

// Built once and kept, because the rows of operations_data refer to it by index.
const std::vector<OpCase>& cases() {
  static const std::vector<OpCase> table{
      {"authProviders", [](Fixture& f) {
         return line(AuthApi(*f.api).authProviders(), [](const AuthProviders& p) {
           // The bool is formatted as a number, so false reads "check 0".
           return QStringLiteral("%1 providers, check %2").arg(p.ordered().size()).arg(p.turnstileRequired());
         });
       }, "GET", "/api/auth/providers", "-", "2 providers, check 0"},
      {"login", [](Fixture& f) {
         return line(AuthApi(*f.api).login(kDevice, "demo@tavro.app", "demo-password", {}), authLine);
       }, "POST", "/api/auth/login",
       R"j({"email":"demo@tavro.app","password":"demo-password","device_name":"Tavro Linux (box)"})j",
       "u-1 demo@tavro.app"},
      {"startEmailSignIn", [](Fixture& f) {
         return line(AuthApi(*f.api).startEmailSignIn("new@example.org", {}), [](const EmailCodeStart& s) {
           return QStringLiteral("new %1, code %2").arg(s.isNewUser()).arg(s.devCode().value_or("-"));
         });
       }, "POST", "/api/auth/email/start", R"j({"email":"new@example.org"})j", "new 1, code 123456"},
      {"verifyEmailCode", [](Fixture& f) {
         // The code is planted directly, so the row can verify it without a start request before
         // it.
         f.accounts().emailCodes["demo@tavro.app"] = "654321";
         return line(AuthApi(*f.api).verifyEmailCode("654321", kDevice, "demo@tavro.app", std::nullopt), authLine);
       }, "POST", "/api/auth/email/verify",
       R"j({"email":"demo@tavro.app","code":"654321","device_name":"Tavro Linux (box)"})j", "u-1 demo@tavro.app"},
      {"exchangeSignInCode", [](Fixture& f) {
         // The stored sign-in code carries the challenge made from "verifier", while the operation
         // sends the verifier itself. The two texts must match for the exchange to succeed.
         f.accounts().signInCodes["c-1"] = {"u-1", fake::demoCodeChallenge("verifier")};
         return line(AuthApi(*f.api).exchangeSignInCode("c-1", "verifier", kDevice, std::nullopt), authLine);
       }, "POST", "/api/auth/exchange",
       R"j({"code":"c-1","device_name":"Tavro Linux (box)","code_verifier":"verifier"})j", "u-1 demo@tavro.app"},
      {"socialSignIn", [](Fixture& f) {
         // The name goes in with blanks around it and is expected in the body as "Ana".
         return line(AuthApi(*f.api).socialSignIn({.deviceName = kDevice, .idToken = "ana", .name = "  Ana  ",
                                                   .provider = "github"}),
                     authLine);
       }, "POST", "/api/auth/social",
       R"j({"provider":"github","id_token":"ana","device_name":"Tavro Linux (box)","name":"Ana"})j",
       "u-3 ana@github.example"},
      {"socialSignIn blank name", [](Fixture& f) {
         // A name of blanks only is left out of the body altogether, not sent as an empty text or
         // null.
         return line(AuthApi(*f.api).socialSignIn({.deviceName = kDevice, .idToken = "bo", .name = "   ",
                                                   .provider = "google"}),
                     authLine);
       }, "POST", "/api/auth/social", R"j({"provider":"google","id_token":"bo","device_name":"Tavro Linux (box)"})j",
       "u-3 bo@google.example"},
      {"guest", [](Fixture& f) { return line(AuthApi(*f.api).guest(kDevice), authLine); },
       "POST", "/api/auth/guest", R"j({"device_name":"Tavro Linux (box)"})j", "g-3 guest"},
      {"logout", [](Fixture& f) { return done(AuthApi(*f.api).logout()); },
       "POST", "/api/auth/logout", "-", ""},
      {"me", [](Fixture& f) { return line(AccountApi(*f.api).me(), userLine); }, "GET", "/api/me", "-",
       "u-1 demo@tavro.app"},
      {"updateMe", [](Fixture& f) {
         // Only the two given fields may appear in the body. The line is read from the returned
         // user, so the answer is checked as well as the request.
         return line(AccountApi(*f.api).updateMe({{"timezone", "Europe/Paris"}, {"theme", "dark"}}), [](const User& u) {
           return u.timezone().value_or("-") + ' ' + keyOf(u.appearance()->theme());
         });
       }, "PATCH", "/api/me", R"j({"timezone":"Europe/Paris","theme":"dark"})j", "Europe/Paris dark"},
      {"updateLocale", [](Fixture& f) {
         return line(AccountApi(*f.api).updateLocale("fr"), [](const User& u) { return u.locale().value_or("-"); });
       }, "PATCH", "/api/me", R"j({"locale":"fr"})j", "fr"},
      {"updateLocale none", [](Fixture& f) {
         // No locale is sent as an explicit null; an empty body would not ask for the value to be
         // cleared.
         return line(AccountApi(*f.api).updateLocale(std::nullopt), [](const User& u) { return u.locale().value_or("-"); });
       }, "PATCH", "/api/me", R"j({"locale":null})j", "-"},
      {"changePassword", [](Fixture& f) {
         return done(AccountApi(*f.api).changePassword("demo-password", "new-password", "new-password"));
       }, "PUT", "/api/me/password",
       R"j({"current_password":"demo-password","password":"new-password","password_confirmation":"new-password"})j", ""},
      {"completeOnboarding", [](Fixture& f) {
         // Shows the three treatments of text and flags: " Ana Lima " is trimmed, the blank
         // display name becomes null instead of being dropped, and the marketing choice is sent
         // even though it is false.
         return line(AccountApi(*f.api).completeOnboarding({.acceptTerms = true, .confirmAge = true, .displayName = "  ",
                                                            .marketingOptIn = false, .name = " Ana Lima ",
                                                            .occupation = " Designer "}),
                     [](const User& u) { return u.name() + ' ' + u.occupation().value_or("-"); });
       }, "POST", "/api/me/onboarding",
       R"j({"name":"Ana Lima","display_name":null,"occupation":"Designer","accept_terms":true,"confirm_age":true,"marketing_opt_in":false})j",
       "Ana Lima Designer"},
      {"revokeOtherSessions", [](Fixture& f) {
         return done(AccountApi(*f.api).revokeOtherSessions());
       }, "POST", "/api/me/sessions/revoke", "-", ""},
      {"exportData", [](Fixture& f) {
         // Only the size of the export is compared, 22 bytes.
         return line(AccountApi(*f.api).exportData(), [](const QByteArray& b) { return QString::number(b.size()); });
       }, "GET", "/api/me/export", "-", "22"},
      {"deleteAccount", [](Fixture& f) {
         return done(AccountApi(*f.api).deleteAccount("demo-password"));
       }, "DELETE", "/api/me", R"j({"password":"demo-password"})j", ""},
      {"devices", [](Fixture& f) {
         // The guard covers the added token and the start of the operation. It ends when the
         // lambda returns, before the test waits for the answer.
         std::lock_guard lock(f.svc.state().lock());
         demoIssueToken(f.accounts(), "u-1", "Tavro Windows (desk)");
         return line(AccountApi(*f.api).devices(), [](const QList<ConnectedDevice>& list) {
           QStringList names;
           // The star marks the device the request was made from, here the one Fixture signed in.
           for (const ConnectedDevice& d : list) names << d.name() + (d.current() ? "*" : "");
           return names.join(", ");
         });
       }, "GET", "/api/me/devices", "-", "Tavro Linux (box)*, Tavro Windows (desk)"},
      {"signOutDevice", [](Fixture& f) {
         std::lock_guard lock(f.svc.state().lock());
         demoIssueToken(f.accounts(), "u-1", "Other");
         return done(AccountApi(*f.api).signOutDevice("d-3"));
       }, "DELETE", "/api/me/devices/d-3", "-", ""},
      {"usage", [](Fixture& f) {
         return line(AccountApi(*f.api).usage(), [](const Usage& u) {
           return QStringLiteral("week %1, resets %2").arg(u.week().percent()).arg(u.resets().size());
         });
       }, "GET", "/api/usage", "-", "week 30, resets 1"},
      {"useOfferedReset", [](Fixture& f) {
         // Compared with the row before, the week falls from 30 to 0 and the one offered reset is
         // gone once it has been used.
         return line(AccountApi(*f.api).useOfferedReset("r-1"), [](const Usage& u) {
           return QStringLiteral("window %1, week %2, forecast %3, resets %4")
               .arg(u.window().percent())
               .arg(u.week().percent())
               .arg(u.forecast() ? "yes" : "no")
               .arg(u.resets().size());
         });
       }, "POST", "/api/usage/resets/r-1/use", "-", "window 0, week 0, forecast no, resets 0"},
      {"aiFeatures", [](Fixture& f) {
         return line(AccountApi(*f.api).aiFeatures(), [](const AiFeatures& a) {
           QStringList allowed = a.device().allowed().values();
           // Sorted so that the expected line does not depend on the order in which values() lists
           // them.
           allowed.sort();
           return QStringLiteral("workspace %1, device %2").arg(a.workspace()).arg(allowed.join(','));
         });
       }, "GET", "/api/ai/features", "-", "workspace 1, device device_actions,files_plus,run_command"},
  };
  return table;
}

}  // namespace

class TestAccountOperations : public QObject {
  Q_OBJECT

 private slots:
  // A row carries only the index, since Qt Test columns need registered types and an OpCase holds
  // a std::function. The case name labels the row.
  void operations_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < cases().size(); ++i) QTest::newRow(cases()[i].name) << int(i);
  }

  void operations() {
    QFETCH(int, index);
    const OpCase& c = cases()[size_t(index)];
    // A new service for each row, so a changed password or a deleted account cannot reach the next
    // one.
    Fixture f;
    const auto outcome = finish(c.run(f));
    // On failure the message is the API error if there is one, otherwise the text of the other
    // exception.
    QVERIFY2(outcome.value, outcome.error ? outcome.error->what() : outcome.otherError.value_or("").c_str());
    QCOMPARE(*outcome.value, QString::fromUtf8(c.result));
    const std::vector<Request> sent = f.svc.requestsTo(c.path);
    QVERIFY(!sent.empty());
    const Request& r = sent.back();
    QCOMPARE(r.method, std::string(c.method));
    // The dash stands for no body, and then no Content-Type may be sent either. Other bodies are
    // compared as text, so the table has to follow the key order and spacing that js() writes.
    if (std::string(c.body) == "-") {
      QCOMPARE(r.body, std::string());
      QVERIFY(!r.hasHeader("Content-Type"));
    } else {
      QCOMPARE(js(r.json()), QString::fromUtf8(c.body));
      QCOMPARE(r.header("Content-Type"), std::string("application/json; charset=utf-8"));
    }
  }

  void tokens_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("authorization");
    QTest::newRow("sign-in sends none") << 0 << "";
    QTest::newRow("guest token as bearer") << 1 << "Bearer guest-token";
    QTest::newRow("logout revokes the given token") << 2 << "Bearer old-token";
    QTest::newRow("logout of the session") << 3 << "Bearer session-token";
  }

  // Which token each sign-in step sends, and that none of their 401s signs out.
  void tokens() {
    QFETCH(int, kind);
    QFETCH(QString, authorization);
    FakeService svc;
    QVERIFY(svc.start());
    // Each sign-in route refuses with 401, which is enough here: only the header that was sent and
    // the sign-out hook are looked at.
    svc.on("*", "/api/auth/.*", Response::error(401, "unauthenticated"));
    auto api = test::clientFor(base(svc));
    api->setToken("session-token");
    int signOuts = 0;
    api->setOnUnauthorized([&] { ++signOuts; });
    AuthApi auth(*api);
    // Without a guest token nothing is sent, although the client holds "session-token".
    if (kind == 0) (void)finish(auth.verifyEmailCode("1", kDevice, "a@b.c", std::nullopt));
    if (kind == 1) (void)finish(auth.verifyEmailCode("1", kDevice, "a@b.c", QStringLiteral("guest-token")));
    // The token handed in replaces the session's for this one request.
    if (kind == 2) (void)finish(auth.logout(QStringLiteral("old-token")));
    if (kind == 3) (void)finish(auth.logout());
    // A request without the header is expected to read as an empty text, as in the first row.
    QCOMPARE(QString::fromStdString(svc.requests().back().header("Authorization")), authorization);
    QCOMPARE(signOuts, 0);
  }

  // The service demands the check, so the first request goes out without a token and is refused.
  // The solver is then asked once, for "login_email", and the second request carries its answer.
  void humanCheckRetriedOnce() {
    Fixture f;
    f.accounts().humanCheck = true;
    QStringList actions;
    AuthApi auth(*f.api);
    const auto started = finish(auth.startEmailSignIn("demo@tavro.app", solverGiving("check-1", &actions)));
    QVERIFY(started.value);
    QCOMPARE(actions, QStringList{"login_email"});
    const auto sent = f.svc.requestsTo("/api/auth/email/start");
    QCOMPARE(sent.size(), size_t(2));
    QVERIFY(!sent[0].json().contains("turnstile_token"));
    QCOMPARE(js(sent[1].json()), QString(R"j({"email":"demo@tavro.app","turnstile_token":"check-1"})j"));
    // The refusal is remembered on the client, not in this AuthApi call, which is why the login
    // below can act on it.
    QVERIFY(f.api->humanCheckRequired());
    // The flag stays: the next sign-in solves the check before its first try.
    const auto login = finish(auth.login(kDevice, "demo@tavro.app", "demo-password", solverGiving("check-2", &actions)));
    QVERIFY(login.value);
    QCOMPARE(actions, (QStringList{"login_email", "login_password"}));
    // One request only: the token was solved beforehand, so there was no refusal to retry.
    QCOMPARE(f.svc.requestsTo("/api/auth/login").size(), size_t(1));
  }

  void humanCheckFailures_data() {
    QTest::addColumn<QString>("solved");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("solverCalls");
    QTest::addColumn<int>("requests");
    // An empty answer from the solver counts as giving up. No second request follows, and the
    // error has status 499.
    QTest::newRow("cancelled with empty token") << "" << 499 << "turnstile_cancelled" << 1 << 1;
    // The service is told to refuse "bad", so the retry fails too. The solver is not asked again:
    // one call, two requests.
    QTest::newRow("refused again after the retry") << "bad" << 422 << "turnstile_failed" << 1 << 2;
  }

  void humanCheckFailures() {
    QFETCH(QString, solved);
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(int, solverCalls);
    QFETCH(int, requests);
    Fixture f;
    f.accounts().humanCheck = true;
    f.accounts().refusedCheckTokens.insert("bad");
    QStringList actions;
    const auto outcome = finish(AuthApi(*f.api).startEmailSignIn("demo@tavro.app", solverGiving(solved, &actions)));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->statusCode(), status);
    QCOMPARE(outcome.error->code().value_or(""), code);
    QCOMPARE(actions.size(), solverCalls);
    QCOMPARE(int(f.svc.requestsTo("/api/auth/email/start").size()), requests);
  }

  // The flag is set by hand. The demo service reports that no check is required, and reading the
  // providers has to bring the client in line with that.
  void providersClearTheFlag() {
    Fixture f;
    f.api->setHumanCheckRequired(true);
    QVERIFY(finish(AuthApi(*f.api).authProviders()).value);
    QVERIFY(!f.api->humanCheckRequired());
  }

  // The answer has status 200 and a user but no token. The operation must fail instead of
  // returning a half-filled result, and the error keeps the 200.
  void answerWithoutToken() {
    FakeService svc;
    QVERIFY(svc.start());
    svc.on("POST", "/api/auth/guest", Response::json({{"user", {{"id", "g-1"}}}}));
    auto api = test::clientFor(base(svc));
    const auto outcome = finish(AuthApi(*api).guest(kDevice));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->statusCode(), 200);
    QCOMPARE(outcome.error->code().value_or(""), QString("invalid_response"));
  }

  // The host is left out when it says nothing about the machine: empty, "localhost" or
  // "localhost.localdomain". A name that merely begins with those letters is kept.
  void deviceNames_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("name");
    QTest::newRow("host") << "box" << "Tavro Linux (box)";
    QTest::newRow("empty") << "" << "Tavro Linux";
    QTest::newRow("localhost") << "localhost" << "Tavro Linux";
    QTest::newRow("localhost domain") << "localhost.localdomain" << "Tavro Linux";
    QTest::newRow("localhost prefix only") << "localhostname" << "Tavro Linux (localhostname)";
  }

  void deviceNames() {
    QFETCH(QString, host);
    QFETCH(QString, name);
    QCOMPARE(deviceNameFor("Linux", host), name);
  }

  void longHostNameIsCut() {
    const QString name = deviceNameFor("Linux", QString(200, 'h'));
    // The uncut name would have 214 characters: 13 for "Tavro Linux (", 200 for the host and 1 for
    // the bracket. Cut at 120, it keeps 107 letters of the host and loses the closing bracket.
    QCOMPARE(name.size(), 120);
    QVERIFY(name.startsWith("Tavro Linux (hhh"));
    QVERIFY(!name.endsWith(')'));
    // This one uses the real host name of the machine running the test, so only the start can be
    // compared.
    QVERIFY(deviceName().startsWith("Tavro Linux"));
  }
};

// Runs with a core application, which provides the event loop without needing a display.
QTEST_GUILESS_MAIN(TestAccountOperations)
#include "tst_account_operations.moc"
