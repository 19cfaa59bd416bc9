// The organization console over answers no service should send: a hundred
// thousand members open the page at once, building only the rows that show
// and saying that the list was cut; a member whose name carries a
// right-to-left override cannot reorder the texts around it.

#include <QDir>
#include <QQuickItem>
#include <QTest>

#include "organizations/organization_console_controller.h"
#include "organizations/organization_records.h"
#include "organizations/organization_section_controller.h"
#include "organizations/organization_section_page.h"
#include "support/screen_test.h"
#include "util/shown_names.h"
#include "util/snack_host.h"

using namespace tavro;

namespace {

fake::Json member(const std::string& id, const std::string& name, const std::string& role = "member") {
  return {{"user_id", id}, {"name", name}, {"email", id + "@atelier.example"}, {"role", role},
          {"usage", {{"messages_week", 3}, {"percent_week", 10}}}};
}

// The viewer owns an organization with these members.
fake::Json ownedOrganization(const std::string& name, fake::Json members) {
  return {{"organization", {{"id", "org_outside"}, {"name", name}, {"status", "active"},
                            {"seats", {{"total", 12}, {"used", 3}, {"pending", 0}}}}},
          {"membership", {{"role", "owner"}}},
          {"members", std::move(members)},
          {"invitations", fake::Json::array()}};
}

// The rows the members card has built.
int builtRows(QQuickItem* list) {
  auto* view = list->property("view").value<QQuickItem*>();
  int count = 0;
  for (QQuickItem* child : view->property("contentItem").value<QQuickItem*>()->childItems())
    count += child->objectName().startsWith(QLatin1String("membre-"));
  return count;
}

}  // namespace

class TestOrganizationOutsideAnswers : public test::ScreenTest {
  Q_OBJECT

 public:
  TestOrganizationOutsideAnswers() : ScreenTest(QStringLiteral("en-GB"), Motion::Still) {}

 private:
  std::unique_ptr<test::ScreenFixture> page(const fake::Json& answer) {
    fake::Response shown = fake::Response::json(answer);
    // Sent as is: the fake compresses plain JSON, which takes it seconds per
    // megabyte.
    shown.contentType = "application/json; charset=utf-8";
    return std::make_unique<test::ScreenFixture>(test::kOrganizationSectionPage, 720, 1400,
                                                 [shown](test::ScreenFixture& f) {
      (void)f.run(f.session->login(QStringLiteral("demo@tavro.app"), QStringLiteral("demo-password"), {}));
      f.svc.on("GET", "/api/organization", shown);
      f.svc.on("GET", "/api/organization/invoices", fake::Response::json(fake::Json::array()));
    });
  }

 private slots:
  // Reading 100,000 members froze the page for a minute and took 6 GB: each
  // had its row built. The first 10,000 are read, a screenful is built.
  void aHundredThousandMembersOpenAtOnce() {
    fake::Json members = fake::Json::array();
    for (int i = 0; i < 100000; ++i) members.push_back(member("u" + std::to_string(i), "Member " + std::to_string(i)));
    auto f = page(ownedOrganization("Foule", std::move(members)));
    QTRY_VERIFY(f->shown(QStringLiteral("org-membres")));
    auto* console = f->find<OrganizationConsoleController>();
    QTRY_COMPARE(console->members()->size(), kMaxListEntries);
    QQuickItem* list = f->item(QStringLiteral("org-membres-liste"));
    QVERIFY(list);
    QTRY_VERIFY(builtRows(list) > 0);
    QVERIFY2(builtRows(list) < 100, qPrintable(QString::number(builtRows(list))));
    QVERIFY(f->shown(QStringLiteral("org-membres-liste-coupee")));
    QCOMPARE(f->text(QStringLiteral("org-membres-liste-coupee")), QStringLiteral("Only the first 10,000 entries are shown."));
  }

  // U+202E "nimda" U+202C " (Owner)" read "admin (Owner)" beside the role
  // Member; the organization "proC emcA" read "Acme Corp".
  void namesOfOthersCannotReorderTheirRow() {
    const std::string overridden = "\xE2\x80\xAEnimda\xE2\x80\xAC (Owner)";
    auto f = page(ownedOrganization("\xE2\x80\xAEproC emcA", {member("u1", overridden)}));
    f->svc.on("DELETE", "/api/organization/members/u1", fake::Response::noContent());
    QTRY_VERIFY(f->shown(QStringLiteral("membre-u1")));
    auto* console = f->find<OrganizationConsoleController>();
    const OrgMemberRow row = *console->members()->find(QStringLiteral("u1"));
    const QString shownLabel = QChar(0x2068) + QStringLiteral("\\u202Enimda\\u202C (Owner)") + QChar(0x2069);
    QCOMPARE(row.label, shownLabel);
    QCOMPARE(row.roleLabel, l10n().orgRoleMember());
    QVERIFY(!row.initials.contains(QChar(0x202E)));
    QCOMPARE(console->name(), QChar(0x2068) + QStringLiteral("\\u202EproC emcA") + QChar(0x2069));
    QCOMPARE(console->editableName(), QString::fromUtf8("\xE2\x80\xAEproC emcA"));

    // The sentence that carries the name keeps it isolated.
    SnackHost::instance()->hide();
    console->removeMember(QStringLiteral("u1"));
    QTRY_COMPARE(SnackHost::instance()->message(), l10n().orgMemberRemoved(shownLabel));
    QVERIFY(!SnackHost::instance()->message().contains(QChar(0x202E)));

    // So does the one that says the person left the organization.
    f->svc.on("POST", "/api/organization/leave", fake::Response::noContent());
    const QString shownOrg = console->name();
    SnackHost::instance()->hide();
    f->find<OrganizationSectionController>()->leave();
    QTRY_COMPARE(SnackHost::instance()->message(), l10n().orgLeft(shownOrg));
  }

  // docs/screenshots: the end of a cut members list, and a member whose
  // name carries an override beside the role it does not have.
  void pictures() {
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("pictures only when TAVRO_SCREENSHOT_DIR is set");
    {
      fake::Json members = fake::Json::array();
      for (int i = 0; i < 10001; ++i) members.push_back(member("u" + std::to_string(i), "Member " + std::to_string(i)));
      auto f = page(ownedOrganization("Foule", std::move(members)));
      QTRY_VERIFY(f->shown(QStringLiteral("org-membres-liste-coupee")));
      QQuickItem* scroll = f->item(QStringLiteral("org-membres"))->parentItem();
      while (scroll && !scroll->inherits("QQuickFlickable")) scroll = scroll->parentItem();
      QVERIFY(scroll);
      QTRY_VERIFY(scroll->property("contentHeight").toReal() > 10000 * 40);
      QQuickItem* note = f->item(QStringLiteral("org-membres-liste-coupee"));
      const QQuickItem* content = scroll->property("contentItem").value<QQuickItem*>();
      scroll->setProperty("contentY", note->mapToItem(content, QPointF(0, 0)).y() - scroll->height() + 200);
      QTest::qWait(400);
      QVERIFY(f->window->grabWindow().save(QDir(folder).filePath(QStringLiteral("organization-members-cut.png"))));
    }
    {
      auto f = page(ownedOrganization("\xE2\x80\xAEproC emcA",
                                      {member("u1", "\xE2\x80\xAEnimda\xE2\x80\xAC (Owner)"), member("u2", "Mia Rossi")}));
      QTRY_VERIFY(f->shown(QStringLiteral("membre-u1")));
      QTest::qWait(400);
      QVERIFY(f->window->grabWindow().save(QDir(folder).filePath(QStringLiteral("organization-member-override.png"))));
    }
  }
};

TAVRO_APP_TEST_MAIN(TestOrganizationOutsideAnswers)
#include "tst_organization_outside_answers.moc"
