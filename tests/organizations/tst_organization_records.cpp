// The organization records read leniently from the service's answers.

#include <QTest>

#include "organizations/organization_records.h"
#include "organizations/organization_views.h"

using namespace tavro;

// Feeds JSON to the fromJson readers of the organization records and checks what they make of
// missing, mistyped or unknown values. Reading never fails here: a bad field takes a default, an
// organization without an id counts as absent, and list entries without one are dropped. The last
// tests cover the initials of an organization and the limits on typed seat counts.
class TestOrganizationRecords : public QObject {
  Q_OBJECT

 private slots:
  void organizationNeedsAnId_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("present");
    QTest::newRow("id") << R"({"organization": {"id": "o1", "name": "N"}})" << true;
    // A number is accepted as an id, while an empty text and null count as no id.
    QTest::newRow("numeric id") << R"({"organization": {"id": 7}})" << true;
    QTest::newRow("no id, a name") << R"({"organization": {"name": "N"}})" << false;
    QTest::newRow("empty id") << R"({"organization": {"id": ""}})" << false;
    QTest::newRow("null id") << R"({"organization": {"id": null}})" << false;
    QTest::newRow("not an object") << R"({"organization": "o1"})" << false;
    QTest::newRow("absent") << R"({})" << false;
  }
  void organizationNeedsAnId() {
    QFETCH(QString, json);
    QFETCH(bool, present);
    const OrganizationState state = OrganizationState::fromJson(*parseJson(json.toStdString()));
    QCOMPARE(state.organization().has_value(), present);
  }

  // An unreadable role becomes member and an unreadable status becomes pendingPayment. Keys are
  // matched by exact case, so "Admin" does not grant the admin role.
  void enumerationsFallBack_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("expectedRole");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("expectedStatus");
    QTest::newRow("known") << R"("admin")" << int(OrgRole::admin) << R"("past_due")" << int(OrgStatus::pastDue);
    QTest::newRow("owner, canceled") << R"("owner")" << int(OrgRole::owner) << R"("canceled")"
                                     << int(OrgStatus::canceled);
    QTest::newRow("unknown") << R"("chief")" << int(OrgRole::member) << R"("frozen")"
                             << int(OrgStatus::pendingPayment);
    QTest::newRow("missing") << "null" << int(OrgRole::member) << "null" << int(OrgStatus::pendingPayment);
    QTest::newRow("not a text") << "3" << int(OrgRole::member) << "true" << int(OrgStatus::pendingPayment);
    QTest::newRow("case differs") << R"("Admin")" << int(OrgRole::member) << R"("Active")"
                                  << int(OrgStatus::pendingPayment);
  }
  void enumerationsFallBack() {
    QFETCH(QString, role);
    QFETCH(int, expectedRole);
    QFETCH(QString, status);
    QFETCH(int, expectedStatus);
    QCOMPARE(int(orgRoleFromKey(*parseJson(role.toStdString()))), expectedRole);
    QCOMPARE(int(orgStatusFromKey(*parseJson(status.toStdString()))), expectedStatus);
  }

  void organizationDefaults() {
    const Organization organization = Organization::fromJson(Json{{"id", "o1"}});
    QVERIFY(organization.isValid());
    QCOMPARE(organization.plan(), QStringLiteral("team"));
    QCOMPARE(organization.status(), OrgStatus::pendingPayment);
    QCOMPARE(organization.seats(), OrgSeats{});
    QCOMPARE(organization.billing().currency(), QStringLiteral("CAD"));
    QVERIFY(!organization.managedBilling());
    // Either sign is enough by itself: the enterprise plan without a provider, or the manual
    // provider while the plan keeps its default of team.
    QVERIFY(Organization::fromJson(Json{{"id", "o1"}, {"plan", "enterprise"}}).managedBilling());
    QVERIFY(Organization::fromJson(Json{{"id", "o1"}, {"billing", {{"provider", "manual"}}}}).managedBilling());
  }

  // Amounts arrive in the minor unit and are divided by 100, so 1500 gives 15.00. XOF and XAF have
  // none, so 5000 stays 5000. The currency is put in upper case first, and an amount sent as text
  // is read as a number.
  void amountPerSeat_data() {
    QTest::addColumn<QString>("billing");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("amount");  // -1: nothing
    QTest::newRow("CAD by default") << R"({"amount_per_seat_cents": 1500})" << "CAD" << 15.0;
    QTest::newRow("lower case") << R"({"amount_per_seat_cents": 999, "currency": "usd"})" << "USD" << 9.99;
    QTest::newRow("XOF has no minor unit") << R"({"amount_per_seat_cents": 5000, "currency": "XOF"})" << "XOF"
                                           << 5000.0;
    QTest::newRow("XAF") << R"({"amount_per_seat_cents": "250", "currency": "xaf"})" << "XAF" << 250.0;
    QTest::newRow("no amount") << R"({"currency": "EUR"})" << "EUR" << -1.0;
    // Billing that is not an object reads like an empty one: the default currency and no amount.
    QTest::newRow("not an object") << R"("stripe")" << "CAD" << -1.0;
  }
  void amountPerSeat() {
    QFETCH(QString, billing);
    QFETCH(QString, currency);
    QFETCH(double, amount);
    const OrgBilling read = OrgBilling::fromJson(*parseJson(billing.toStdString()));
    QCOMPARE(read.currency(), currency);
    QCOMPARE(read.amountPerSeat().value_or(-1.0), amount);
  }

  // The percentage is rounded and kept within 0 to 100: 150 gives 100, -3 gives 0 and 41.6 gives
  // 42. The label is the name, or the email when there is no name. Initials come from the first
  // two words, and for an email the dot separates words, so ana.lima gives AL.
  void members_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("initials");
    QTest::newRow("user id") << R"({"user_id": "u1", "name": "dev team lead", "usage": {"percent_week": 150}})"
                             << "u1" << 100 << "dev team lead" << "DT";
    QTest::newRow("id when no user id") << R"({"id": "u2", "name": "ops", "usage": {"percent_week": -3}})" << "u2"
                                        << 0 << "ops" << "O";
    QTest::newRow("null user id takes the id")
        << R"({"user_id": null, "id": "u3", "email": "ana.lima@x.io", "usage": {"percent_week": 41.6}})" << "u3" << 42
        << "ana.lima@x.io" << "AL";
    // A name of spaces counts as missing. With the email empty too, the label is empty and the
    // initials fall back to a question mark.
    QTest::newRow("numeric text") << R"({"user_id": "u4", "name": "  ", "email": "", "usage": {"percent_week": "7"}})"
                                  << "u4" << 7 << "" << "?";
    // The first letter takes two UTF-16 units. Initials must be cut by code point, since taking
    // one QChar would leave half a character.
    QTest::newRow("first code point") << QString::fromUtf8(R"({"user_id": "u5", "name": "𝒜lex bo"})") << "u5" << 0
                                      << QString::fromUtf8("𝒜lex bo") << QString::fromUtf8("𝒜B");
  }
  void members() {
    QFETCH(QString, member);
    QFETCH(QString, userId);
    QFETCH(int, percent);
    QFETCH(QString, label);
    QFETCH(QString, initials);
    const OrgMember read = OrgMember::fromJson(*parseJson(member.toStdString()));
    QCOMPARE(read.userId(), userId);
    QCOMPARE(read.percentWeek(), qint64(percent));
    QCOMPARE(read.label(), label);
    QCOMPARE(read.initials(), initials);
  }

  void listsDropEntriesWithoutId() {
    const OrganizationState state = OrganizationState::fromJson(Json{
        {"organization", {{"id", "o1"}}},
        {"membership", {{"role", "owner"}}},
        {"members", Json::array({{{"user_id", "u1"}}, {{"name", "nobody"}}, {{"id", "u2"}}})},
        {"invitations", Json::array({{{"id", "i1"}, {"role", "admin"}}, {{"email", "x@y.z"}}})}});
    // u1 and u2 stay, the second through the plain id; the entry with only a name is dropped.
    QCOMPARE(state.members().size(), 2);
    QCOMPARE(state.invitations().size(), 1);
    QCOMPARE(state.invitations().first().role(), OrgRole::admin);
    QCOMPARE(state.membership()->role(), OrgRole::owner);
    // A text where the list should be does no harm, and a membership that was not sent stays
    // absent instead of getting a default role.
    QVERIFY(!OrganizationState::fromJson(Json{{"members", "u1"}}).membership());
    const InviteOutcome outcome = InviteOutcome::fromJson(
        Json{{"invitations", Json::array({{{"id", ""}}, {{"id", "i2"}}})},
             {"skipped", Json::array({{{"email", "a@b.c"}, {"reason", "already_member"}}, Json::object()})}});
    QCOMPARE(outcome.invitations().size(), 1);
    // Unlike invitations, skipped entries need no id, so even the empty object is kept.
    QCOMPARE(outcome.skipped().size(), 2);
    QCOMPARE(outcome.skipped().first().reason(), QStringLiteral("already_member"));
  }

  void copyWith() {
    const OrganizationState state = OrganizationState::fromJson(
        Json{{"organization", {{"id", "o1"}, {"name", "N"}}}, {"members", Json::array({{{"user_id", "u1"}}})}});
    // Fields that are not given keep their value, so an empty change returns an equal state.
    QCOMPARE(state.copyWith({}), state);
    // A given but empty list replaces the members. It must not be taken for a field left out, or
    // the last member could never be removed this way.
    QVERIFY(state.copyWith({.members = QList<OrgMember>{}}).members().isEmpty());
    QCOMPARE(state.copyWith({.members = QList<OrgMember>{}}).organization(), state.organization());
    QCOMPARE(OrganizationState::empty(), OrganizationState{});
  }

  void preview() {
    // A null document still gives a usable preview: plan and status have defaults, while the
    // inviter stays absent.
    const InvitationPreview empty = InvitationPreview::fromJson(Json());
    QCOMPARE(empty.plan(), QStringLiteral("team"));
    QCOMPARE(empty.status(), QStringLiteral("valid"));
    QVERIFY(!empty.inviterName());
    const InvitationPreview read = InvitationPreview::fromJson(
        Json{{"organization", {{"name", "Nord"}, {"plan", "enterprise"}}}, {"inviter", {{"name", "Camille"}}},
             {"email_hint", "d***@tavro.app"}, {"expires_at", "2027-01-20T12:00:00Z"}, {"status", "expired"}});
    QCOMPARE(read.organizationName(), QStringLiteral("Nord"));
    QCOMPARE(read.plan(), QStringLiteral("enterprise"));
    QCOMPARE(read.inviterName().value_or(QString()), QStringLiteral("Camille"));
    QCOMPARE(read.emailHint().value_or(QString()), QStringLiteral("d***@tavro.app"));
    QVERIFY(read.expiresAt());
    QCOMPARE(read.status(), QStringLiteral("expired"));
  }

  void markInitials_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    QTest::newRow("two words") << "studio nord" << "SN";
    QTest::newRow("three words") << "dev team lead" << "DT";
    QTest::newRow("one word") << "atelier" << "A";
    QTest::newRow("spaces only") << "   " << "?";
    QTest::newRow("empty") << "" << "?";
    // The dot stays inside the first word here, so the letters are A and C. A member's email is
    // split at the dot instead.
    QTest::newRow("dots are not separators here") << "a.b c" << "AC";
  }
  void markInitials() {
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QCOMPARE(orgInitialsOf(name), initials);
  }

  // Typing caps at 500 but allows values below the minimum, so that a number can be entered digit
  // by digit; submitting raises them. With a minimum of 5, "3" is typed as 3 and submitted as 5.
  void seatCounts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("submitted");
    QTest::newRow("within") << "12" << 12 << 12;
    QTest::newRow("below the minimum") << "3" << 3 << 5;
    QTest::newRow("above the maximum") << "9999" << 500 << 500;
    // -1 marks an empty field and keeps it apart from a typed 0. Both are submitted as the
    // minimum.
    QTest::newRow("empty") << "" << -1 << 5;
    QTest::newRow("zero") << "0" << 0 << 5;
  }
  void seatCounts() {
    QFETCH(QString, text);
    QFETCH(int, typed);
    QFETCH(int, submitted);
    QCOMPARE(OrganizationViews::typedSeats(text), typed);
    QCOMPARE(OrganizationViews::submittedSeats(text, 5), submitted);
  }
};

QTEST_GUILESS_MAIN(TestOrganizationRecords)
#include "tst_organization_records.moc"
