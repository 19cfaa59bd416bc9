/*
 * Runs the session controller against a demo HTTP service and checks both what it keeps and what
 * it sends. A fixture wires the service, a client, in-memory preferences and an in-memory secure
 * store to one session; tests seed the stores or the service, run a session task to its end, then
 * compare session state, stored values and recorded requests. Work that the session leaves running
 * behind a finished task, such as retiring an old token, is awaited with the QTRY macros. The
 * generation number is followed throughout, as it tells whether a sign-in continued the same
 * account or began a new session.
 */
#include <QSignalSpy>
#include <QTest>

#include "demo/demo_accounts.h"
#include "fake_service.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "device/device_controller.h"
#include "util/preferences.h"
#include "services/session_controller.h"
#include "support/api_test_support.h"
#include "support/memory_secure_storage.h"
#include "support/test_support.h"

using namespace tavro;
using namespace tavro::fake;
using test::finish;

namespace {

// The secure-store entry that holds the token. Tests seed it before `restore` and read it back
// afterwards, so it must match the name the session uses.
const QString kEntry = QStringLiteral("tavro.token");

/// The demo service, a client, the stores and a session over them.
struct Fixture {
  FakeService svc;
  MemoryPreferences prefs;
  // Shared between the fixture and the storage object that `tokens` owns, so a test can seed
  // entries, make reads fail or look at what was stored.
  std::shared_ptr<test::MemorySecureStorage::State> secure = std::make_shared<test::MemorySecureStorage::State>();
  SecureTokenStore tokens{prefs, std::make_unique<test::MemorySecureStorage>(secure)};
  std::unique_ptr<test::TestClient> api;
  DeviceController device{prefs};
  std::optional<QString> zone;  // the computer's time zone
  // Records each call of the user callback in order. An empty optional means the session reported
  // having no user.
  QList<std::optional<User>> userChanges;
  // Declared last so that it is destroyed first: the session is built over the client, the
  // preferences and the token store, and its callbacks reach into this fixture.
  std::unique_ptr<SessionController> session;

  Fixture() {
    svc.installService();
    (void)svc.start();
    // The service is started first, since the client is built for the address it then reports.
    api = test::clientFor(QString::fromStdString(svc.baseUrlString()));
    api->setDeviceHeader(device.headerSource());
    // The time zone callback reads `zone` when it runs, not now, so a test can change the zone
    // between two syncs.
    session = std::make_unique<SessionController>(
        *api, [this](const std::optional<User>& u) { userChanges.append(u); }, prefs, tokens,
        [] { return QStringLiteral("Tavro Linux (test)"); },
        [this]() -> QCoro::Task<std::optional<QString>> { co_return zone; });
  }
  DemoAccounts& accounts() { return demoAccounts(svc); }
  // Issues a token the service will accept, without a sign-in request that would show up in the
  // recorded requests. It takes the service's lock itself.
  QString tokenFor(const std::string& accountId) {
    std::lock_guard lock(svc.state().lock());
    return QString::fromStdString(demoIssueToken(accounts(), accountId, "test"));
  }
  std::string guestAccount() {
    std::lock_guard lock(svc.state().lock());
    return demoAddAccount(accounts(), "", "", "Guest", true);
  }
  std::vector<Request> patches() { return svc.requestsTo("/api/me"); }
  // Reads and other saves use the same path, so this counts PATCH requests whose body has a
  // "timezone" key, whether the service accepted them or not.
  int timezoneSends() {
    int n = 0;
    for (const Request& r : svc.requestsTo("/api/me"))
      if (r.method == "PATCH" && r.json().contains("timezone")) ++n;
    return n;
  }
};

}  // namespace

// Each test builds its own fixture, so generations start at 0 and the request log starts empty.
class TestSessionController : public QObject {
  Q_OBJECT

 private slots:
  void restoreSignsIn() {
    Fixture f;
    f.secure->entries.insert(kEntry, f.tokenFor("u-1"));
    // The cached name differs from the service's "Demo" on purpose, so the checks can tell the
    // stored record from the refreshed one.
    f.prefs.setString("tavro.user", R"({"id":"u-1","name":"Cached","email":"demo@tavro.app"})");
    QVERIFY(finish(f.session->restore()).value);
    QCOMPARE(f.session->status(), SessionStatus::signedIn);
    QCOMPARE(f.session->generation(), 1);
    QCOMPARE(f.session->user()->name(), QString("Demo"));  // refreshed from the service
    const Request first = f.svc.requestsTo("/api/me").front();
    QCOMPARE(first.method, std::string("GET"));
    QCOMPARE(QString::fromStdString(first.header("Authorization")), "Bearer " + *f.session->token());
    QCOMPARE(first.header("Accept-Language"), std::string("fr"));
    QVERIFY(!first.hasHeader("X-Tavro-Device"));
    // The cached user was announced first, before the service's answer replaced it in the session
    // and in the preferences.
    QCOMPARE(f.userChanges.first()->name(), QString("Cached"));
    QVERIFY(f.prefs.getString("tavro.user")->contains("\"Demo\""));
  }

  // A cached record and an answer nested 100,000 deep read as none, and the
  // next answer that reads is taken.
  void deeplyNestedUserReadsAsNone() {
    Fixture f;
    f.secure->entries.insert(kEntry, f.tokenFor("u-1"));
    f.prefs.setString("tavro.user", QString::fromStdString(test::deeplyNested(100'000)));
    f.svc.on("GET", "/api/me", Response::text(test::deeplyNested(100'000), "application/json"));
    QVERIFY(finish(f.session->restore()).value);
    QCOMPARE(f.session->status(), SessionStatus::signedIn);
    // The token alone is enough to be signed in. The unreadable cached record is announced as no
    // user, and the unreadable answer leaves it so.
    QVERIFY(!f.userChanges.first());
    QVERIFY(!f.session->user());
    // Removes the overriding route, so the demo service answers /api/me itself again.
    f.svc.clearRoutes();
    QVERIFY(finish(f.session->refreshUser()).value);
    QCOMPARE(f.session->user()->id(), QString("u-1"));
    QVERIFY(f.prefs.getString("tavro.user")->contains("\"u-1\""));
  }

  void restoreWithoutTokenSignsOut() {
    Fixture f;
    // A store that cannot be read counts as holding no token: `restore` still completes, ends
    // signed out without a notice, and asks the service nothing.
    f.secure->failReads = true;
    QVERIFY(finish(f.session->restore()).value);
    QCOMPARE(f.session->status(), SessionStatus::signedOut);
    QCOMPARE(f.session->notice(), SessionNotice::none);
    QCOMPARE(f.session->generation(), 0);
    QVERIFY(f.svc.requests().empty());
  }

  void refusedTokenSignsOut_data() {
    QTest::addColumn<bool>("guest");
    QTest::addColumn<SessionNotice>("notice");
    // With a refused token the service never says whose it was, so the notice rests on the cached
    // record: `is_guest` gives `guestEnded`, a plain account gives `expired`.
    QTest::newRow("account") << false << SessionNotice::expired;
    QTest::newRow("guest") << true << SessionNotice::guestEnded;
  }

  void refusedTokenSignsOut() {
    QFETCH(bool, guest);
    QFETCH(SessionNotice, notice);
    Fixture f;
    f.secure->entries.insert(kEntry, "revoked-token");
    f.prefs.setString("tavro.user", guest ? R"({"id":"g-9","is_guest":true})" : R"({"id":"u-1"})");
    QSignalSpy changed(f.session.get(), &SessionController::changed);
    QVERIFY(finish(f.session->restore()).value);
    QTRY_VERIFY(!f.secure->entries.contains(kEntry));  // the clean-up runs behind
    QCOMPARE(f.session->status(), SessionStatus::signedOut);
    QCOMPARE(f.session->notice(), notice);
    // Restoring the stored token began generation 1, and losing it does not raise the number:
    // signing out is not a new session.
    QCOMPARE(f.session->generation(), 1);
    QVERIFY(!f.prefs.contains("tavro.user"));
    QVERIFY(!f.session->token());
    QVERIFY(!f.session->user());
    QVERIFY(!f.userChanges.last());
    // The whole way in and out again is announced just twice, however many values were cleared.
    QCOMPARE(changed.count(), 2);
  }

  // A guest who verifies an e-mail address keeps the same account id, so the generation stays at 1
  // even though the token is replaced.
  void guestKeepsGenerationForSameAccount() {
    Fixture f;
    QVERIFY(finish(f.session->continueAsGuestTask()).value);
    QCOMPARE(f.session->generation(), 1);
    QVERIFY(f.session->isGuest());
    const QString guestId = f.session->user()->id();
    const QString guestToken = *f.session->token();
    f.accounts().emailCodes["new@example.org"] = "111111";
    // The spaces around the address are deliberate: the request body checked below must hold it
    // trimmed.
    QVERIFY(finish(f.session->verifyEmailCode("111111", " new@example.org ")).value);
    QCOMPARE(f.session->user()->id(), guestId);
    QVERIFY(!f.session->isGuest());
    QCOMPARE(f.session->generation(), 1);
    const Request verify = f.svc.requestsTo("/api/auth/email/verify").front();
    // The guest token goes along with the verification, which lets the service turn that guest
    // into the full account instead of signing in to another.
    QCOMPARE(QString::fromStdString(verify.header("Authorization")), "Bearer " + guestToken);
    QCOMPARE(test::js(verify.json()["email"]), QString(R"("new@example.org")"));
    QTRY_COMPARE(f.svc.requestsTo("/api/auth/logout").size(), size_t(1));  // the old guest token is retired behind
    QCOMPARE(QString::fromStdString(f.svc.requestsTo("/api/auth/logout").front().header("Authorization")),
             "Bearer " + guestToken);
    // Retiring the guest token must not touch the stored entry, which by now holds the new token.
    QCOMPARE(f.secure->entries.value(kEntry), *f.session->token());
  }

  // Unlike e-mail verification, a password sign-in sends no Authorization header, so it cannot
  // carry the guest over: the generation goes from 1 to 2 and the guest token is retired
  // afterwards.
  void passwordSignInAlwaysNewGeneration() {
    Fixture f;
    QVERIFY(finish(f.session->continueAsGuestTask()).value);
    const QString guestToken = *f.session->token();
    const auto outcome = finish(f.session->login(" demo@tavro.app ", "demo-password", {}));
    QVERIFY2(outcome.value, outcome.error ? outcome.error->what() : "");
    QCOMPARE(f.session->generation(), 2);
    QCOMPARE(f.session->user()->id(), QString("u-1"));
    QCOMPARE(test::js(f.svc.requestsTo("/api/auth/login").front().json()["device_name"]), QString(R"j("Tavro Linux (test)")j"));
    QVERIFY(!f.svc.requestsTo("/api/auth/login").front().hasHeader("Authorization"));
    QTRY_COMPARE(f.svc.requestsTo("/api/auth/logout").size(), size_t(1));
    QCOMPARE(QString::fromStdString(f.svc.requestsTo("/api/auth/logout").front().header("Authorization")),
             "Bearer " + guestToken);
  }

  void failedSignInChangesNothing() {
    Fixture f;
    // Restoring with no token first moves the status from `unknown` to `signedOut`, the state that
    // the refused sign-in must then leave as it was.
    QVERIFY(finish(f.session->restore()).value);
    const auto outcome = finish(f.session->login("demo@tavro.app", "wrong", {}));
    QCOMPARE(outcome.error->statusCode(), 422);
    QCOMPARE(f.session->status(), SessionStatus::signedOut);
    QCOMPARE(f.session->generation(), 0);
    QVERIFY(!f.session->token());
  }

  void refusedTimezoneNeverSentAgain() {
    Fixture f;
    // A zone the service refuses. The sign-in sends it once by itself, and the two later syncs
    // must complete without sending it again.
    f.zone = "Mars/Olympus";
    QVERIFY(finish(f.session->login("demo@tavro.app", "demo-password", {})).value);
    QTRY_COMPARE(f.timezoneSends(), 1);
    // The send is counted when the request arrives, before its answer is handled. This pause lets
    // the session take in the refusal before the next sync.
    QTest::qWait(20);
    QVERIFY(finish(f.session->syncTimezone()).value);
    QVERIFY(finish(f.session->syncTimezone()).value);
    QCOMPARE(f.timezoneSends(), 1);
    // This name is held back before any request, so the count stays at 1; the real zone that
    // follows raises it to 2.
    f.zone = "Etc/Unknown";
    QVERIFY(finish(f.session->syncTimezone()).value);
    QCOMPARE(f.timezoneSends(), 1);
    f.zone = "Europe/Lisbon";
    QVERIFY(finish(f.session->syncTimezone()).value);
    QCOMPARE(f.timezoneSends(), 2);
    QCOMPARE(f.session->user()->timezone(), std::optional<QString>("Europe/Lisbon"));
    QVERIFY(finish(f.session->syncTimezone()).value);  // the account's own zone is never sent
    QCOMPARE(f.timezoneSends(), 2);
  }

  // A reply that lands after the session changed never overwrites the new one.
  void lateRepliesDropped_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("refreshUser") << "refreshUser";
    QTest::newRow("saveLocale") << "saveLocale";
    QTest::newRow("saveAppearance") << "saveAppearance";
  }

  void lateRepliesDropped() {
    QFETCH(QString, operation);
    Fixture f;
    QVERIFY(finish(f.session->login("demo@tavro.app", "demo-password", {})).value);
    // The answer is held for 300 ms and differs in name and locale from the account, so any trace
    // of it in the new session would show.
    Response slow = Response::json({{"user", {{"id", "u-1"}, {"name", "Late"}, {"locale", "de"}}}});
    slow.headDelayMs = 300;
    f.svc.on("*", "/api/me", slow);
    // Starts the task without waiting for it. The next check makes sure it is still pending,
    // otherwise the session would not change underneath it.
    auto late = test::start(operation == "refreshUser" ? f.session->refreshUser()
                            : operation == "saveLocale"
                                ? f.session->saveLocale(std::optional<QString>("de"))
                                : f.session->saveAppearance(ThemeChoice::dark, std::nullopt));
    QVERIFY(!late->done);
    f.accounts().emailCodes["other@example.org"] = "222222";
    // Verifying another address signs in to a different account while the old request is still
    // open.
    QVERIFY(finish(f.session->verifyEmailCode("222222", "other@example.org")).value);
    const QString otherId = f.session->user()->id();
    // The dropped reply must still let its task finish. Checking the user earlier would prove
    // nothing, as the late answer would not have landed yet.
    QTRY_VERIFY(late->done);
    QCOMPARE(f.session->user()->id(), otherId);
    QVERIFY(f.prefs.getString("tavro.user")->contains(otherId));
    QVERIFY(!f.prefs.getString("tavro.user")->contains("Late"));
  }

  void appearanceKeepsLatestSave() {
    Fixture f;
    QVERIFY(finish(f.session->login("demo@tavro.app", "demo-password", {})).value);
    Response slow = Response::json({{"user", {{"id", "u-1"}, {"appearance", {{"theme", "light"}}}}}});
    slow.headDelayMs = 250;
    // Answers by the theme asked for: "light" waits 250 ms and "dark" returns at once, so the
    // first save is answered after the second.
    f.svc.on("PATCH", "/api/me", [slow](const Request& r) {
      return r.json().value("theme", "") == "light" ? slow
                                                    : Response::json({{"user", {{"id", "u-1"}, {"appearance", {{"theme", "dark"}}}}}});
    });
    auto first = test::start(f.session->saveAppearance(ThemeChoice::light, std::nullopt));
    auto second = test::start(f.session->saveAppearance(ThemeChoice::dark, std::nullopt));
    // Both must be done before the check. The late "light" answer then lands last and still must
    // not replace "dark".
    QTRY_VERIFY(first->done && second->done);
    QCOMPARE(f.session->user()->appearance()->theme(), ThemeChoice::dark);
  }

  void deletionPassword_data() {
    QTest::addColumn<bool>("guest");
    QTest::addColumn<QString>("body");
    QTest::newRow("account") << false << R"({"password":"demo-password"})";
    // The password is passed to `deleteAccount` in both rows, so the empty body shows that the
    // session leaves it out for a guest.
    QTest::newRow("guest sends none") << true << "";
  }

  void deletionPassword() {
    QFETCH(bool, guest);
    QFETCH(QString, body);
    Fixture f;
    if (guest) QVERIFY(finish(f.session->continueAsGuestTask()).value);
    else QVERIFY(finish(f.session->login("demo@tavro.app", "demo-password", {})).value);
    QVERIFY(finish(f.session->deleteAccount(QStringLiteral("demo-password"))).value);
    // Sign-in and profile traffic may use the same path, so the DELETE requests are picked out
    // before the body is compared.
    std::vector<Request> deletes;
    for (const Request& r : f.svc.requestsTo("/api/me"))
      if (r.method == "DELETE") deletes.push_back(r);
    QCOMPARE(QString::fromStdString(deletes.at(0).body), body);
    QCOMPARE(f.session->status(), SessionStatus::signedOut);
    // The user asked for this ending, so it carries no notice, unlike a refused token.
    QCOMPARE(f.session->notice(), SessionNotice::none);
    QVERIFY(!f.secure->entries.contains(kEntry));
  }

  void logoutWhileSignedOutDoesNothing() {
    Fixture f;
    QVERIFY(finish(f.session->restore()).value);
    QVERIFY(finish(f.session->logout()).value);
    // With no token there is nothing to retire, so neither `restore` nor `logout` may reach the
    // service.
    QVERIFY(f.svc.requests().empty());
  }

  // The session is the one owner of the token and the human-check flag: the
  // client reads them from it, and is anonymous once it is gone.
  void sessionOwnsTheCredentials() {
    Fixture f;
    // The cast gives the address of the session's `SessionCredentials` base, which is the pointer
    // type the client holds.
    QCOMPARE(f.api->credentials(), static_cast<SessionCredentials*>(f.session.get()));
    QVERIFY(!f.api->sessionToken());
    QVERIFY(finish(f.session->continueAsGuestTask()).value);
    QVERIFY(f.session->token());
    QCOMPARE(f.api->sessionToken(), f.session->token());
    {
      std::lock_guard lock(f.svc.state().lock());
      f.accounts().turnstileAnnounced = true;
    }
    // The service now requires the check, but the session learns of it through
    // `loadAuthProviders`, so the flag is still false here.
    QVERIFY(!f.session->humanCheckRequired());
    QVERIFY(finish(f.session->loadAuthProviders()).value);
    QVERIFY(f.session->humanCheckRequired());
    // The client outlives the session here, so the session must withdraw its pointer when
    // destroyed; otherwise the client would read freed memory on its next request.
    f.session.reset();
    QVERIFY(!f.api->credentials());
    QVERIFY(!f.api->sessionToken());
  }

  // Each property notifies only when its own value changed; `changed` follows every change.
  void propertiesNotifyOnTheirOwn() {
    Fixture f;
    QSignalSpy status(f.session.get(), &SessionController::statusChanged);
    QSignalSpy user(f.session.get(), &SessionController::userChanged);
    QSignalSpy generation(f.session.get(), &SessionController::generationChanged);
    QSignalSpy guest(f.session.get(), &SessionController::isGuestChanged);
    QSignalSpy onboarding(f.session.get(), &SessionController::needsOnboardingChanged);
    QSignalSpy changed(f.session.get(), &SessionController::changed);
    // The order of the counts is status, user, generation, guest, onboarding; `changed` is kept
    // apart. The totals run from the start of the test, not from the previous step.
    const auto counts = [&] {
      return QList<qsizetype>{status.size(), user.size(), generation.size(), guest.size(), onboarding.size()};
    };
    QVERIFY(finish(f.session->continueAsGuestTask()).value);
    QCOMPARE(counts(), (QList<qsizetype>{1, 1, 1, 1, 0}));
    QCOMPARE(f.session->userView().isGuest(), true);
    // The guest becomes a full account that needs onboarding: same generation.
    f.accounts().emailCodes["new@example.org"] = "111111";
    QVERIFY(finish(f.session->verifyEmailCode("111111", "new@example.org")).value);
    // Status and generation hold at 1 because the session goes on. User and guest rise to 2, and
    // onboarding fires for the first time.
    QCOMPARE(counts(), (QList<qsizetype>{1, 2, 1, 2, 1}));
    QCOMPARE(f.session->userView().email(), QString("new@example.org"));
    QVERIFY(f.session->userView().needsOnboarding());
    const qsizetype before = changed.size();
    f.session->finishOnboarding();  // no tips pending: nothing changes
    QCOMPARE(changed.size(), before);
    QVERIFY(finish(f.session->logout()).value);
    // Signing out changes status, user and onboarding. Generation stays at 1, and guest stays at 2
    // because it was already false.
    QCOMPARE(counts(), (QList<qsizetype>{2, 3, 1, 2, 2}));
    QVERIFY(!f.session->userView().present());
  }

  // A refused guest start reaches the screen as its catalog text and kind;
  // 401 stays silent (the session has reacted).
  void guestRefusalReported_data() {
    QTest::addColumn<int>("status");  // -1: the service is gone
    QTest::addColumn<ApiError::Kind>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");  // empty: nothing reported
    QTest::newRow("server error") << 503 << ApiError::Kind::server << "unavailable"
                                  << "The server ran into an error. Please try again in a moment.";
    QTest::newRow("service's own text") << 429 << ApiError::Kind::other << "too_many_guests"
                                        << "Too many guest sessions.";
    QTest::newRow("no answer") << -1 << ApiError::Kind::network << "network" << "";
    QTest::newRow("401 is silent") << 401 << ApiError::Kind::other << "" << "";
  }
  void guestRefusalReported() {
    QFETCH(int, status);
    QFETCH(ApiError::Kind, kind);
    QFETCH(QString, code);
    QFETCH(QString, message);
    // Made before the session runs, so reported errors are worded in English and the expected
    // network sentence comes from the same catalog.
    L10n scope(QStringLiteral("en"));
    Fixture f;
    // The 429 row uses up the demo service's own guest allowance, so its real code and text are
    // tested. The other answered rows use a canned refusal.
    if (status == 429) {
      std::lock_guard lock(f.svc.state().lock());
      f.accounts().guestsLeft = 0;
    } else if (status > 0) {
      f.svc.on("POST", "/api/auth/guest", Response::error(status, code.toStdString()));
    }
    // Read before the service stops, because the expected network sentence is built with this
    // address.
    const QString base = test::baseOf(f.svc);
    if (status < 0) f.svc.stop();
    QList<ApiError> reported;
    // The wrapped task completes normally even though the guest start failed: the failure goes to
    // the callback, not to the caller.
    QVERIFY(finish(reportFailure(f.session->continueAsGuestTask(), f.session.get(),
                                 [&](const ApiError& error) { reported.append(error); }))
                .value);
    // `restore` was never run, so the status is still `unknown`; a refused guest start must not
    // turn it into signed out.
    QCOMPARE(f.session->status(), SessionStatus::unknown);
    if (status == 401) {
      QVERIFY(reported.isEmpty());
      return;
    }
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported.first().kind(), kind);
    QCOMPARE(reported.first().code(), code);
    // A failure without an answer has status 0, so the row's -1 becomes max(-1, 0) = 0, while 503
    // and 429 stay as they are.
    QCOMPARE(reported.first().status(), std::max(status, 0));
    QCOMPARE(reported.first().message(), message.isEmpty() ? scope.l10n()->errorNetwork(base) : message);
  }

  void providersFallback() {
    Fixture f;
    f.svc.stop();
    QSignalSpy changed(f.session.get(), &SessionController::changed);
    const auto outcome = finish(f.session->loadAuthProviders());
    // With no service to ask, the task still gives a value, the default providers, and `changed`
    // stays quiet because nothing in the session moved.
    QCOMPARE(*outcome.value, AuthProviders());
    QCOMPARE(changed.count(), 0);
  }
};

// Uses a core application without a GUI, which is enough here: the tests need an event loop for
// requests and signals but no window.
QTEST_GUILESS_MAIN(TestSessionController)
#include "tst_session_controller.moc"
