// The organization controller against the fake service: reads, the busy key
// of actions and the local changes they make.

#include <QSignalSpy>
#include <QTest>

#include "demo/demo_accounts.h"
#include "demo/organization.h"
#include "organizations/organization_api.h"
#include "fake_service.h"
#include "organizations/organization_controller.h"
#include "support/api_test_support.h"

using namespace tavro;
using namespace tavro::fake;

namespace {

// These tests drive OrganizationController through a real client against an in-process service. A
// test builds an OrgFixture, scripts answers or leaves them to the demo service, runs a controller
// call to its end and compares state, role, stored error, busy key and sent requests with what
// those answers allow. Scripted sequences are used up in order, so the first answer serves load()
// and the next one the read after it. Two tests hold answers back to look at the controller while
// a call is still under way.
Json orgAnswer(const Json& invitations = Json::array()) {
  return {{"organization", {{"id", "o1"}, {"name", "Nord"}}},
          {"membership", {{"role", "owner"}}},
          {"members", Json::array({{{"user_id", "u-1"}, {"role", "owner"}}})},
          {"invitations", invitations}};
}

// Members are destroyed in reverse order, so org goes first, then the client it was built on, then
// the service. Keep org declared last.
struct OrgFixture {
  FakeService svc;
  std::unique_ptr<test::TestClient> api;
  int changedRuns = 0;
  std::unique_ptr<OrganizationController> org;
  OrgFixture() {
    svc.installService();
    (void)svc.start();
    api = test::clientFor(test::baseOf(svc));
    // Taken because the demo accounts are shared with the running service. It is held until the
    // constructor ends, so nothing that waits for an answer may be added below it.
    std::lock_guard lock(svc.state().lock());
    api->setToken(QString::fromStdString(demoIssueToken(demoAccounts(svc), "u-1", "Tavro Linux (box)")));
    // The callback only counts its runs and finishes at once. It captures this, so a fixture must
    // stay where it was constructed.
    org = std::make_unique<OrganizationController>(*api, [this]() -> QCoro::Task<> {
      ++changedRuns;
      co_return;
    });
  }
  // The body runs before any member is destroyed, so work that settle() lets finish still finds
  // the controller, the client and the service.
  ~OrgFixture() { test::settle(); }
};

}  // namespace

class TestOrganizationController : public QObject {
  Q_OBJECT

 private slots:
  // An error of 0 stands for no stored error. With 404 and 405 the feature counts as unavailable,
  // a 401 leaves no trace here, and a 500 is kept for display.
  void firstLoad_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("unavailable");
    QTest::addColumn<int>("error");
    QTest::newRow("404: not offered") << 404 << true << 0;
    QTest::newRow("405: not offered") << 405 << true << 0;
    QTest::newRow("401: the session reacts") << 401 << false << 0;
    QTest::newRow("500: an error to show") << 500 << false << 500;
  }
  void firstLoad() {
    QFETCH(int, status);
    QFETCH(bool, unavailable);
    QFETCH(int, error);
    OrgFixture f;
    f.svc.on("GET", "/api/organization", Response::error(status, "failed"));
    // Even for the 500 the call itself reports no error. The failure is read from error() on the
    // controller, so a caller that checks only the outcome misses it.
    QVERIFY(!test::finish(f.org->load()).error);
    QVERIFY(!f.org->state());
    QCOMPARE(f.org->unavailable(), unavailable);
    QCOMPARE(f.org->error() ? f.org->error()->statusCode() : 0, error);
    QVERIFY(!f.org->loading());
  }

  void refreshRefusedWith401ChangesNothing() {
    OrgFixture f;
    // load() takes the good answer and refresh() takes the 401.
    f.svc.onSequence("GET", "/api/organization", {Response::json(orgAnswer()), Response::error(401, "unauthorized")});
    QVERIFY(!test::finish(f.org->load()).error);
    // A copy, not a reference: otherwise the comparison after the refresh would hold the state
    // against itself.
    const OrganizationState before = *f.org->state();
    QVERIFY(!test::finish(f.org->refresh()).error);
    QCOMPARE(*f.org->state(), before);
    QVERIFY(!f.org->error());
    QVERIFY(!f.org->unavailable());
  }

  void invoicesOnlyForThoseWhoManage() {
    OrgFixture f;
    // The second entry has no id and is dropped, which is why one invoice is expected from two.
    f.svc.on("GET", "/api/organization/invoices",
             Response::json(Json::array({{{"id", "in_1"}, {"amount", 75}}, {{"amount", 1}}})));
    // The same person is owner in the first answer and member in the second, so the refresh takes
    // the right to manage away.
    f.svc.onSequence("GET", "/api/organization",
                     {Response::json(orgAnswer()),
                      Response::json({{"organization", {{"id", "o1"}}}, {"membership", {{"role", "member"}}}})});
    QVERIFY(!test::finish(f.org->load()).error);
    QCOMPARE(f.org->role(), OrgRole::owner);
    QCOMPARE(f.org->invoices().size(), 1);
    QVERIFY(!test::finish(f.org->refresh()).error);
    QCOMPARE(f.org->role(), OrgRole::member);
    QVERIFY(f.org->invoices().isEmpty());
    // One request in total: the load as owner asked for invoices, while the refresh as member
    // emptied the list without asking.
    QCOMPARE(f.svc.requestsTo("/api/organization/invoices").size(), size_t(1));
  }

  // Two kinds of absence differ. An organization without a membership gives the role member, which
  // does not manage; no organization gives no role at all.
  void roleWithoutMembershipOrOrganization() {
    OrgFixture f;
    f.svc.onSequence("GET", "/api/organization",
                     {Response::json({{"organization", {{"id", "o1"}}}}), Response::json({{"organization", nullptr}})});
    QVERIFY(!test::finish(f.org->load()).error);
    QCOMPARE(f.org->role(), OrgRole::member);
    QVERIFY(!f.org->manages());
    QVERIFY(!test::finish(f.org->refresh()).error);
    QVERIFY(!f.org->role());
  }

  void inviteKeepsAnAlreadyListedInvitationOnce() {
    OrgFixture f;
    const Json listed = Json::array({{{"id", "i1"}, {"email", "a@b.c"}}});
    // The load sees i1 listed. The 500 is for the read that follows the invitation, so whatever
    // the list holds afterwards comes from the local merge.
    f.svc.onSequence("GET", "/api/organization", {Response::json(orgAnswer(listed)), Response::error(500, "down")});
    f.svc.on("POST", "/api/organization/invitations",
             Response::json({{"invitations", Json::array({{{"id", "i1"}}, {{"id", "i2"}}})}}));
    QVERIFY(!test::finish(f.org->load()).error);
    const auto outcome = test::finish(f.org->invite({QStringLiteral("a@b.c"), QStringLiteral("d@e.f")}, OrgRole::admin));
    QVERIFY(outcome.value);
    // The outcome carries both invitations of the answer, including i1, which was listed before.
    QCOMPARE(outcome.value->invitations().size(), 2);
    // The re-read failed: the local merge stays, the failure is stored.
    const QList<OrgInvitation>& invitations = f.org->state()->invitations();
    // i1 is in the old list and in the answer, i2 only in the answer. Merging by id gives two
    // entries, where appending would give three.
    QCOMPARE(invitations.size(), 2);
    QCOMPARE(invitations.at(0).id(), QStringLiteral("i1"));
    QCOMPARE(invitations.at(1).id(), QStringLiteral("i2"));
    // The invitation succeeded although the read after it failed: the outcome has its value and
    // the failure shows only here.
    QCOMPARE(f.org->error()->statusCode(), 500);
    QVERIFY(!f.org->busy());
    QVERIFY(f.svc.requestsTo("/api/organization/invitations").front().json() ==
            Json({{"emails", {"a@b.c", "d@e.f"}}, {"role", "admin"}}));
  }

  void creationWithoutOrganizationIsAnInvalidResponse() {
    OrgFixture f;
    // The status says created, but the body holds no organization. The controller must turn this
    // into an error that keeps the 201 and carries its own code.
    f.svc.on("POST", "/api/organizations", Response::json({{"organization", nullptr}}, 201));
    QSignalSpy busy(f.org.get(), &OrganizationController::busyChanged);
    const auto outcome = test::finish(f.org->create(BillingInterval::month, QStringLiteral("Nord"), 5));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->statusCode(), 201);
    QCOMPARE(outcome.error->code().value_or(QString()), QStringLiteral("invalid_response"));
    QVERIFY(!f.org->busy());
    // One signal when the key is set and one when it is cleared, so a failed creation does not
    // leave the controller busy.
    QCOMPARE(busy.count(), 2);
    QVERIFY(!f.org->state());
  }

  void creationAgainstTheDemo_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("seats");
    QTest::addColumn<QString>("refusal");  // empty: created
    QTest::newRow("created") << "Nord" << 6 << "";
    QTest::newRow("too few seats") << "Nord" << 4 << "seats";
    QTest::newRow("no name") << " " << 5 << "name";
  }
  // No answer is scripted, so the demo service applies its own rules and a refusal comes from
  // there.
  void creationAgainstTheDemo() {
    QFETCH(QString, name);
    QFETCH(int, seats);
    QFETCH(QString, refusal);
    OrgFixture f;
    const auto outcome = test::finish(f.org->create(BillingInterval::month, name, seats));
    if (refusal.isEmpty()) {
      QVERIFY(!outcome.error);
      QCOMPARE(f.org->state()->organization()->name(), name);
      // The cast matters because QCOMPARE needs both sides to have the same type.
      QCOMPARE(f.org->state()->organization()->seats().total(), qint64(seats));
      QCOMPARE(f.org->role(), OrgRole::owner);
      QVERIFY(f.svc.requestsTo("/api/organizations").front().json() ==
              Json({{"name", name.toStdString()}, {"seats", seats}, {"interval", "month"}}));
      // A second one is refused.
      const auto again = test::finish(f.org->create(BillingInterval::month, name, seats));
      QVERIFY(again.error && again.error->hasCode("already_in_organization"));
    } else {
      QVERIFY(outcome.error);
      QCOMPARE(outcome.error->statusCode(), 422);
      // The 422 has to name the refused field: 4 seats must give an error on seats, and the blank
      // name one on name.
      QVERIFY(outcome.error->fieldError(refusal));
    }
  }

  // Two actions overlap and the busy key belongs to the one started last. The earlier one may
  // clear the key on ending only if it is still its own.
  void aResendEndingDuringAnInviteLeavesTheInvitesKey() {
    OrgFixture f;
    f.svc.on("GET", "/api/organization", Response::json(orgAnswer()));
    QVERIFY(!test::finish(f.org->load()).error);
    f.svc.on("POST", "/api/organization/invitations/i1/resend", Response::noContent());
    f.svc.on("POST", "/api/organization/invitations", Response::json({{"invitations", Json::array()}}));
    // Holding the answer keeps the invitation under way while the resend runs to its end.
    f.svc.holdAnswers("POST", "/api/organization/invitations");
    auto resending = test::start(f.org->resend(QStringLiteral("i1")));
    QCOMPARE(f.org->busy().value_or(QString()), QStringLiteral("resend:i1"));
    auto inviting = test::start(f.org->invite({QStringLiteral("x@y.z")}, OrgRole::member));
    // The resend has not ended yet; the newer action simply takes the key over.
    QCOMPARE(f.org->busy().value_or(QString()), QStringLiteral("invite"));
    QVERIFY(test::runUntil([&] { return resending->done; }));
    QVERIFY(!resending->error);
    // Had the resend cleared the key without comparing it, this would be empty while the
    // invitation is still waiting.
    QCOMPARE(f.org->busy().value_or(QString()), QStringLiteral("invite"));
    f.svc.releaseAnswers();
    QVERIFY(test::runUntil([&] { return inviting->done; }));
    QVERIFY(!f.org->busy());
  }

  // Sent again, the invitation takes the new expiry of the answer; an answer
  // that names no invitation has the organization read again for it.
  void resendTakesTheNewExpiry() {
    OrgFixture f;
    // Compared as UTC text, so the time zone of the machine cannot change the result.
    const auto expiry = [](const QDateTime& moment) { return moment.toUTC().toString(Qt::ISODate); };
    Json answer = orgAnswer(Json::array({{{"id", "i1"}, {"expires_at", "2027-01-20T12:00:00Z"}}}));
    f.svc.on("GET", "/api/organization", Response::json(answer));
    QVERIFY(!test::finish(f.org->load()).error);
    f.svc.on("POST", "/api/organization/invitations/i1/resend",
             Response::json({{"invitation", {{"id", "i1"}, {"email", "a@b.c"}, {"expires_at", "2027-02-20T12:00:00Z"}}}}));
    // Counted after the load. An unchanged count later shows that the new expiry came from the
    // resend's answer and not from another read.
    const size_t reads = f.svc.requestsTo("/api/organization").size();
    QVERIFY(!test::finish(f.org->resend(QStringLiteral("i1"))).error);
    QCOMPARE(expiry(*f.org->state()->invitations().at(0).expiresAt()), QStringLiteral("2027-02-20T12:00:00Z"));
    QCOMPARE(f.svc.requestsTo("/api/organization").size(), reads);

    // The resend now answers without a body. March is found only in the organization's answer, so
    // seeing it proves that a read took place.
    answer["invitations"][0]["expires_at"] = "2027-03-20T12:00:00Z";
    f.svc.on("GET", "/api/organization", Response::json(answer));
    f.svc.on("POST", "/api/organization/invitations/i1/resend", Response::noContent());
    QVERIFY(!test::finish(f.org->resend(QStringLiteral("i1"))).error);
    QCOMPARE(expiry(*f.org->state()->invitations().at(0).expiresAt()), QStringLiteral("2027-03-20T12:00:00Z"));
  }

  void localChangesOfMemberActions() {
    OrgFixture f;
    const Json members = Json::array({{{"user_id", "u-1"}, {"role", "owner"}}, {{"user_id", "u-2"}, {"role", "member"}}});
    Json answer = orgAnswer(Json::array({{{"id", "i1"}}}));
    answer["members"] = members;
    // The load takes the good answer. The 503 behind it holds no members or invitations, so the
    // changes checked below are made locally.
    f.svc.onSequence("GET", "/api/organization", {Response::json(answer), Response::error(503, "down")});
    f.svc.on("PATCH", "/api/organization/members/.*", Response::noContent());
    // One pattern answers both the removal of a member and the revocation of an invitation.
    f.svc.on("DELETE", "/api/organization/.*", Response::noContent());
    QVERIFY(!test::finish(f.org->load()).error);
    QVERIFY(!test::finish(f.org->changeRole(QStringLiteral("u-2"), OrgRole::admin)).error);
    QCOMPARE(f.org->state()->members().at(1).role(), OrgRole::admin);
    // An id missing from the local list is no error: the request is still sent and the service
    // decides.
    QVERIFY(!test::finish(f.org->changeRole(QStringLiteral("nobody"), OrgRole::admin)).error);
    QCOMPARE(f.svc.requestsTo("/api/organization/members/nobody").size(), size_t(1));
    QVERIFY(!test::finish(f.org->removeMember(QStringLiteral("u-2"))).error);
    QCOMPARE(f.org->state()->members().size(), 1);
    QVERIFY(!test::finish(f.org->revoke(QStringLiteral("i1"))).error);
    QVERIFY(f.org->state()->invitations().isEmpty());
  }

  void leaveEmptiesTheStateAndTellsTheSession() {
    OrgFixture f;
    f.svc.on("GET", "/api/organization", Response::json(orgAnswer()));
    f.svc.on("POST", "/api/organization/leave", Response::noContent());
    QVERIFY(!test::finish(f.org->load()).error);
    QVERIFY(!test::finish(f.org->leave()).error);
    // The state itself stays present and only its organization is empty, unlike before a first
    // load, when state() holds nothing.
    QVERIFY(!f.org->state()->organization());
    // The count covers the whole fixture, so the load did not run the callback and leaving ran it
    // once.
    QCOMPARE(f.changedRuns, 1);
    QVERIFY(!f.org->busy());
  }

  // The demo service moves the account to the team plan while it belongs to
  // the organization, on both places the program reads the plan from.
  void joiningAndLeavingMoveThePlan() {
    OrgFixture f;
    // Reads the plan from the user record and from the usage, in that order. The lock ends with
    // the lambda, before a call that the service has to answer.
    const auto plans = [&f] {
      std::lock_guard lock(f.svc.state().lock());
      DemoAccounts& a = demoAccounts(f.svc);
      return std::pair{a.accounts["u-1"].user["plan"].value("key", ""),
                       demoUsageOf(a, "u-1")["plan"].value("key", "")};
    };
    QCOMPARE(plans(), std::pair(std::string("free"), std::string("free")));
    // The invitation is accepted past the controller, over the same client and so as the same
    // account. The controller learns of the organization only through the load that follows.
    OrganizationApi calls(*f.api);
    QVERIFY(!test::finish(calls.acceptInvitation(QStringLiteral("invite-valid"))).error);
    QCOMPARE(plans(), std::pair(std::string("team"), std::string("team")));
    QVERIFY(!test::finish(f.org->load()).error);
    QCOMPARE(f.org->state()->organization()->name(), QStringLiteral("Studio Nord"));
    QVERIFY(!test::finish(f.org->leave()).error);
    QCOMPARE(plans(), std::pair(std::string("free"), std::string("free")));
    // Back on the free plan, the account belongs to no organization again.
    QVERIFY(!test::finish(f.org->load()).error);
    QVERIFY(!f.org->state()->organization());
  }

  void renameAdoptsOrganizationAndMembership() {
    OrgFixture f;
    f.svc.on("GET", "/api/organization", Response::json(orgAnswer()));
    // The answer names the organization alone. The checks below make sure that adopting it
    // replaces neither the role nor the member list.
    f.svc.on("PATCH", "/api/organization", Response::json({{"organization", {{"id", "o1"}, {"name", "Sud"}}}}));
    QVERIFY(!test::finish(f.org->load()).error);
    QVERIFY(!test::finish(f.org->rename(QStringLiteral("Sud"))).error);
    QCOMPARE(f.org->state()->organization()->name(), QStringLiteral("Sud"));
    QCOMPARE(f.org->role(), OrgRole::owner);  // no membership in the answer keeps the current one
    QCOMPARE(f.org->state()->members().size(), 1);
  }

  void controllerGoneMidCallStaysQuiet() {
    OrgFixture f;
    f.svc.holdAnswers("GET", "/api/organization");
    auto loading = test::start(f.org->load());
    // The load is suspended on the held answer when its controller is destroyed. Once released, it
    // must end without touching the controller and without reporting an error of either kind.
    f.org.reset();
    f.svc.releaseAnswers();
    QVERIFY(test::runUntil([&] { return loading->done; }));
    QVERIFY(!loading->error && !loading->otherError);
  }
};

QTEST_GUILESS_MAIN(TestOrganizationController)
#include "tst_organization_controller.moc"
