// The organization console on the settings page against the fake service:
// an owner's and an admin's console, the invite form, the danger zone, and
// the member view; pictures under Xvfb with TAVRO_SCREENSHOT_DIR.

#include <QQuickItem>
#include <QTest>
#include <functional>

#include "demo/demo_accounts.h"
#include "demo/organization.h"
#include "organizations/organization_console_controller.h"
#include "organizations/organization_section_controller.h"
#include "organizations/organization_section_page.h"
#include "settings/settings_screen.h"
#include "support/screen_test.h"
#include "util/format.h"
#include "util/snack_host.h"

using namespace tavro;

namespace {

// Puts the signed-in demo account into an organization of its own with the given role.
void seatDemoAccount(test::ScreenFixture& f, const std::string& role, int seats = 6) {
  // Held to the end of the function, so the service can't answer from accounts and an organization
  // that are only half set up.
  std::lock_guard lock(f.svc.state().lock());
  fake::DemoAccounts& a = f.accounts();
  std::string self;
  for (const auto& [id, account] : a.accounts)
    if (account.user.value("email", std::string()) == "demo@tavro.app") self = id;
  fake::OrganizationDemo& demo = fake::organizationDemo(f.svc);
  // As owner, the demo account takes the owner's place and the organization has three members. In
  // any other role Olga is the owner and the demo account is added as a fourth.
  const std::string owner = role == "owner" ? self : fake::demoAddAccount(a, "olga@atelier.example", "", "Olga Owner");
  const std::string admin = fake::demoAddAccount(a, "adam@atelier.example", "", "Adam Admin");
  // Mia has no name on purpose of the label check: her row has to fall back to the address.
  const std::string member = fake::demoAddAccount(a, "mia@atelier.example", "", "");
  fake::DemoOrganization org;
  org.id = "org_console";
  org.name = "Atelier Sud";
  org.status = "active";
  org.seats = seats;
  // Stored from the lowest role to the highest, so a list with the owner first proves that the
  // console sorts it.
  org.members = {{member, "member"}, {admin, "admin"}, {owner, "owner"}};
  if (role != "owner") org.members.push_back({self, role});
  fake::DemoInvitation invitation;
  invitation.id = "inv_console";
  invitation.token = "invite-console";
  invitation.email = "new@atelier.example";
  // The open invitation takes a seat too: with the default 6 seats and an owner's three members, 6
  // - 3 - 1 leaves 2 free.
  org.invitations = {invitation};
  demo.organizations[org.id] = org;
}

// The item of that name that is drawn (a row holds a hidden twin of some controls).
QQuickItem* shownItem(QQuickItem* root, const QString& name) {
  // A hidden item ends the search of its whole branch. An item of no width is passed over, but its
  // children are still searched.
  if (!root || !root->isVisible()) return nullptr;
  if (root->objectName() == name && root->width() > 0) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = shownItem(child, name)) return found;
  return nullptr;
}

// True when the item's indicator keeps clear of every text of its content.
bool indicatorClearOfTexts(QQuickItem* item) {
  auto* indicator = item->property("indicator").value<QQuickItem*>();
  auto* content = item->property("contentItem").value<QQuickItem*>();
  // A control without a mark or content counts as a failure, so a wrong item can't pass the check.
  if (!indicator || !content) return false;
  // Mark and texts are both mapped into the control's own coordinates; rectangles from different
  // parents couldn't be compared.
  const QRectF mark = indicator->mapRectToItem(item, indicator->boundingRect());
  bool texts = false;
  for (QQuickItem* child : content->childItems()) {
    // Looks at the direct children of the content only, and skips empty texts, which draw nothing.
    if (!child->inherits("QQuickText") || child->property("text").toString().isEmpty()) continue;
    texts = true;
    // Where the glyphs are: the text's line sits at its aligned end of the item.
    const qreal used = child->property("contentWidth").toReal();
    const int align = child->property("effectiveHorizontalAlignment").toInt();
    // For an item 200 wide whose text takes 80, the glyphs start at 120 when aligned right, at 60
    // when centred and at 0 otherwise. The effective alignment is read because it includes the
    // mirroring of right-to-left languages.
    const qreal start = align == Qt::AlignRight ? child->width() - used
                        : align == Qt::AlignHCenter ? (child->width() - used) / 2 : 0;
    const QRectF drawn = child->mapRectToItem(item, QRectF(start, 0, used, child->height()));
    if (drawn.intersects(mark)) return false;
  }
  // False when no text was found at all, so an empty row doesn't count as clear.
  return texts;
}

}  // namespace

// Each test builds its own page, which signs in the demo account and seats it in a fresh
// organization. The tests then find controls by object name, act through the window or through the
// page's controllers, and poll with QTRY because answers arrive later. Language and theme belong
// to the application, not to the page, so a test that changes them puts them back.
class TestOrganizationConsoleScreens : public test::ScreenTest {
  Q_OBJECT

 public:
  TestOrganizationConsoleScreens() : ScreenTest(QStringLiteral("en-GB"), Motion::Still) {}

 private:
  std::unique_ptr<test::ScreenFixture> page(const std::string& role, int width = 720, int seats = 6) {
    // The role is captured by value, so the setup doesn't depend on the caller's string. At the
    // default width of 720 the section is min(640, 720 - 48) = 640 wide; at 640 it is 592.
    return std::make_unique<test::ScreenFixture>(test::kOrganizationSectionPage, width, 1400, [role, seats](test::ScreenFixture& f) {
      (void)f.run(f.session->login(QStringLiteral("demo@tavro.app"), QStringLiteral("demo-password"), {}));
      seatDemoAccount(f, role, seats);
    });
  }

 private slots:
  void ownerConsole() {
    auto f = page("owner");
    // The header appears only after the organization has loaded, so waiting for it comes before
    // any check that something is absent.
    QTRY_VERIFY(f->shown(QStringLiteral("org-entete")));
    auto* console = f->find<OrganizationConsoleController>();
    QVERIFY(console->isOwner());
    QVERIFY(f->shown(QStringLiteral("org-formulaire-invitation")));
    QTRY_VERIFY(f->shown(QStringLiteral("renvoyer-inv_console")));
    QVERIFY(f->shown(QStringLiteral("transferer")));
    // An owner gets the transfer button where other members get the one for leaving.
    QVERIFY(!f->shown(QStringLiteral("quitter-organisation")));
    // Below 1000 px there is no full-screen button.
    QVERIFY(!f->shown(QStringLiteral("org-agrandir")));
    // The mark keeps its size inside the header's row.
    QTRY_COMPARE(f->item(QStringLiteral("org-marque"))->width(), 48.0);
    // Owner first; a member without name is labelled by the address.
    QTRY_COMPARE(console->members()->size(), qsizetype(3));
    // The owner was stored last and still comes first. It is the viewer's own row, which can't be
    // removed.
    QCOMPARE(console->members()->at(0).role, OrgRole::owner);
    QVERIFY(console->members()->at(0).self);
    QVERIFY(!console->members()->at(0).canRemove);
    QCOMPARE(console->members()->at(2).label, isolatedName(QStringLiteral("mia@atelier.example")));
    // The address already serves as the label, so the row leaves its address field empty rather
    // than show it twice.
    QVERIFY(console->members()->at(2).email.isEmpty());

    // The same role sends nothing.
    const QString mia = console->members()->at(2).userId;
    console->changeRole(mia, QStringLiteral("member"));
    // Gives a request time to go out; without it the count of 0 below would prove nothing.
    test::settle();
    QCOMPARE(f->svc.requestsTo(("/api/organization/members/" + mia).toStdString().c_str()).size(), size_t(0));
    console->changeRole(mia, QStringLiteral("admin"));
    // Looked up by id and not by position, because the list is ordered by role and the change may
    // move the row.
    QTRY_COMPARE(console->members()->find(mia)->role, OrgRole::admin);

    // Invite: a bad address blocks the send.
    f->type(QStringLiteral("invitation-courriels"), QStringLiteral("A@x.com, B@y.org;"));
    QTRY_VERIFY(f->shown(QStringLiteral("courriel-a@x.com")));
    QVERIFY(f->shown(QStringLiteral("courriel-b@y.org")));
    // The closing semicolon finished the second address, so nothing is left in the field.
    QCOMPARE(f->text(QStringLiteral("invitation-courriels")), QString());
    // The space at the end finishes the piece; it becomes an entry although its form is wrong.
    f->type(QStringLiteral("invitation-courriels"), QStringLiteral("bad@nodot "));
    QTRY_VERIFY(f->shown(QStringLiteral("courriel-bad@nodot")));
    QVERIFY(f->click(QStringLiteral("envoyer-invitations")));
    QTRY_COMPARE(f->text(QStringLiteral("invitation-erreur")), l10n().orgInviteFixInvalid());
    // One wrong entry holds back the whole send, the two good addresses included.
    QCOMPARE(f->sent("/api/organization/invitations"), size_t(0));
  }

  void inviteOutcomeAndSeats() {
    // 6 seats: 3 members and 1 invitation leave two free, for three addresses.
    auto f = page("owner");
    QTRY_VERIFY(f->shown(QStringLiteral("org-formulaire-invitation")));
    f->type(QStringLiteral("invitation-courriels"), QStringLiteral("one@x.com two@x.com "));
    // Two addresses for two free seats just fit, so the warning starts only with the third.
    QVERIFY(!f->item(QStringLiteral("invitation-places"))->property("warning").toBool());
    f->type(QStringLiteral("invitation-courriels"), QStringLiteral("three@x.com "));
    QTRY_VERIFY(f->item(QStringLiteral("invitation-places"))->property("warning").toBool());
    // This fixed answer doesn't match the three typed addresses: it reports two sent and one
    // skipped that nobody typed. The result box must therefore take its count and its names from
    // the answer, not from the form.
    f->svc.on("POST", "/api/organization/invitations",
              fake::Response::json({{"invitations",
                                     {{{"id", "n1"}, {"email", "one@x.com"}}, {{"id", "n2"}, {"email", "two@x.com"}}}},
                                    {"skipped", {{{"email", "new@atelier.example"}, {"reason", "already_invited"}}}}},
                                   201));
    QVERIFY(f->click(QStringLiteral("envoyer-invitations")));
    QTRY_VERIFY(f->shown(QStringLiteral("invitations-resultat")));
    QCOMPARE(f->text(QStringLiteral("invitations-envoyees")), l10n().orgInvitesSent(2));
    // The 0 in the object name is the position in the answer's `skipped` list, and its code is
    // shown as a text.
    QCOMPARE(f->text(QStringLiteral("invitation-ignoree-0")),
             isolatedName(QStringLiteral("new@atelier.example")) + QStringLiteral(" — ") + l10n().orgSkipAlreadyInvited());
  }

  void noFreeSeatShowsTheBoxBeforeSending() {
    // Three members and one invitation fill all 4 seats.
    auto f = page("owner", 720, 4);
    QTRY_VERIFY(f->shown(QStringLiteral("org-formulaire-invitation")));
    // Full seats alone don't bring up the box; it takes a first address in the form.
    QVERIFY(!f->shown(QStringLiteral("sieges-pleins")));
    f->type(QStringLiteral("invitation-courriels"), QStringLiteral("one@x.com,"));
    QTRY_VERIFY(f->shown(QStringLiteral("sieges-pleins")));
    QCOMPARE(f->sent("/api/organization/invitations"), size_t(0));
  }

  void adminConsole() {
    auto f = page("admin");
    QTRY_VERIFY(f->shown(QStringLiteral("org-entete")));
    QVERIFY(!f->shown(QStringLiteral("org-formulaire-invitation")));
    QTRY_VERIFY(f->shown(QStringLiteral("invitation-inv_console")));
    // An admin sees the invitation's row but neither of its two actions.
    QVERIFY(!f->shown(QStringLiteral("renvoyer-inv_console")));
    QVERIFY(!f->shown(QStringLiteral("annuler-invitation-inv_console")));
    QVERIFY(f->shown(QStringLiteral("quitter-organisation")));
    QVERIFY(!f->shown(QStringLiteral("transferer")));
    auto* console = f->find<OrganizationConsoleController>();
    for (const OrgMemberRow& row : console->members()->records()) {
      QVERIFY(!row.canChangeRole);
      // Of the four rows only Mia's can be removed: the others are the owner, another admin and
      // the viewer.
      QCOMPARE(row.canRemove, row.role == OrgRole::member && !row.self);
    }
  }

  void ownerAloneCannotTransfer() {
    auto f = page("owner");
    QTRY_VERIFY(f->shown(QStringLiteral("transferer")));
    {
      // The block frees the lock before the reload below, whose request reads the same state.
      std::lock_guard lock(f->svc.state().lock());
      auto& org = fake::organizationDemo(f->svc).organizations["org_console"];
      std::erase_if(org.members, [](const fake::DemoOrgMember& m) { return m.role != "owner"; });
    }
    auto* section = f->find<OrganizationSectionController>();
    // The page has already loaded three members, so the change in the service shows only after a
    // new load.
    section->retry();
    auto* console = f->find<OrganizationConsoleController>();
    QTRY_COMPARE(console->members()->size(), qsizetype(1));
    // The button stays clickable without candidates; the click answers with a message and opens no
    // dialog.
    QVERIFY(f->click(QStringLiteral("transferer")));
    QTRY_COMPARE(SnackHost::instance()->message(), l10n().orgTransferNoMembers());
    QVERIFY(!f->shownPopup(QStringLiteral("org-transfert")));
  }

  // Sent again, the invitation's row shows the expiry the answer gives.
  void resendShowsTheNewExpiry() {
    auto f = page("owner");
    QTRY_VERIFY(f->shown(QStringLiteral("renvoyer-inv_console")));
    const auto expiry = [&](const char* when) {
      // Formats the date as local time in the page's language, so the comparison holds in every
      // time zone, even where the day differs from the UTC one.
      return formatDateSkeleton(QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate).toLocalTime(),
                                l10n().localeName(), QStringLiteral("yMMMd"));
    };
    const QString meta = QStringLiteral("invitation-meta-inv_console");
    // Waits for the first expiry before the click; otherwise the later date would not prove that
    // the row changed.
    QTRY_VERIFY(f->text(meta).contains(expiry("2027-01-20T12:00:00Z")));
    QVERIFY(f->click(QStringLiteral("renvoyer-inv_console")));
    QTRY_COMPARE(SnackHost::instance()->message(), l10n().orgInviteResent(isolatedName(QStringLiteral("new@atelier.example"))));
    QTRY_VERIFY2(f->text(meta).contains(expiry("2027-02-20T12:00:00Z")), qPrintable(f->text(meta)));
    // The new date replaces the old one and isn't added beside it.
    QVERIFY(!f->text(meta).contains(expiry("2027-01-20T12:00:00Z")));
  }

  void failuresAsSnacks() {
    auto f = page("owner");
    QTRY_VERIFY(f->shown(QStringLiteral("org-entete")));
    auto* console = f->find<OrganizationConsoleController>();
    QTRY_VERIFY(console->invitations()->size() > 0);
    // The snack host is one shared instance, so a message left from earlier could satisfy the next
    // comparison.
    SnackHost::instance()->hide();
    // The path is a pattern and matches the resend call of any invitation.
    f->svc.on("POST", "/api/organization/invitations/.*/resend", fake::Response::error(409, "managed_billing", "No."));
    console->resend(QStringLiteral("inv_console"));
    QTRY_COMPARE(SnackHost::instance()->message(), l10n().orgManagedBilling());
    SnackHost::instance()->hide();
    // This time the task itself is run to its end, so the 401 answer has been handled before the
    // message is read.
    f->svc.on("POST", "/api/organization/invitations/.*/resend", fake::Response::error(401, "unauthenticated", "No."));
    (void)f->run(console->resendTask(QStringLiteral("inv_console")));
    // Only the managed-billing text is ruled out here; no message, or a different one, passes.
    QVERIFY(SnackHost::instance()->message().isEmpty() || SnackHost::instance()->message() != l10n().orgManagedBilling());
  }

  // The role menu and the transfer list: every choice whole, its mark beside the texts.
  void roleMenuAndTransferListFitTheirTexts_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    // Arabic runs from right to left, so the same rows are checked mirrored.
    QTest::newRow("ar") << QStringLiteral("ar");
  }
  void roleMenuAndTransferListFitTheirTexts() {
    QFETCH(QString, language);
    // Selected before the page is built, so the page starts out in that language.
    app_->locale.select(language);
    auto f = page("owner");
    QTRY_VERIFY(f->shown(QStringLiteral("org-entete")));
    auto* console = f->find<OrganizationConsoleController>();
    QTRY_COMPARE(console->members()->size(), qsizetype(3));
    const QString mia = console->members()->at(2).userId;
    QQuickItem* roleButton = nullptr;
    QTRY_VERIFY((roleButton = f->shown(QStringLiteral("role-") + mia)));
    // A popup is no item in the visual tree, so the menu is found as a child object of its button.
    QObject* menu = roleButton->findChild<QObject*>(QStringLiteral("menu-role-") + mia);
    QVERIFY(menu);
    QVERIFY(f->click(QStringLiteral("role-") + mia));
    QTRY_VERIFY(menu->property("opened").toBool());
    auto* menuContent = menu->property("contentItem").value<QQuickItem*>();
    for (const char* role : {"admin", "member"}) {
      QQuickItem* choice = test::findItem(menuContent, QStringLiteral("role-choix-") + QLatin1String(role));
      QVERIFY2(choice, role);
      // An item narrower than its implicit width would cut its text. Polled, since the menu may
      // still be laying out its rows.
      QTRY_VERIFY2(choice->width() >= choice->implicitWidth(), role);
      QVERIFY2(indicatorClearOfTexts(choice), role);
    }
    QMetaObject::invokeMethod(menu, "close");
    // The menu has to be gone before the next click, which it might otherwise take.
    QTRY_VERIFY(!menu->property("visible").toBool());

    QVERIFY(f->click(QStringLiteral("transferer")));
    QTRY_VERIFY(f->shownPopup(QStringLiteral("org-transfert")));
    QObject* dialog = f->window->findChild<QObject*>(QStringLiteral("org-transfert"));
    // The dialog's width without its padding: a candidate's row has to fill exactly that.
    const qreal inside = dialog->property("availableWidth").toReal();
    QQuickItem* candidate = nullptr;
    QTRY_VERIFY((candidate = f->item(QStringLiteral("transfert-") + mia)));
    QTRY_COMPARE(candidate->width(), inside);
    QVERIFY(indicatorClearOfTexts(candidate));
    // The radio at the row's end, not in its middle.
    auto* radio = candidate->property("indicator").value<QQuickItem*>();
    QVERIFY(radio);
    // The row's end is the left edge in Arabic and the right edge otherwise. Each is measured from
    // the padding, with one pixel for rounding.
    if (language == QLatin1String("ar"))
      QVERIFY(radio->x() <= candidate->property("leftPadding").toReal() + 1);
    else
      QVERIFY(radio->x() + radio->width() >= candidate->width() - candidate->property("rightPadding").toReal() - 1);
    app_->locale.select(QStringLiteral("en"));
  }

  // In the settings window, with a member's row at the foot of the visible
  // page: the role menu opens inside the window's frame with a radio mark on
  // the current role, and the role button's tooltip leaves the row above in view.
  void roleMenuStaysInsideTheSettingsWindow_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("ar") << QStringLiteral("ar");
  }
  void roleMenuStaysInsideTheSettingsWindow() {
    QFETCH(QString, language);
    app_->locale.select(language);
    // A window only 720 high makes the page scroll, which the checks at the foot of the view
    // depend on.
    test::SettingsScreen s(1152, 720, test::Who::account, [](test::ScreenFixture& f) { seatDemoAccount(f, "owner"); });
    QVERIFY(s.push(QStringLiteral("organization")));
    OrganizationConsoleController* console = nullptr;
    // The controller exists only once the pushed page has been built, so finding it and counting
    // its rows are polled together.
    QTRY_VERIFY((console = s.window->findChild<OrganizationConsoleController*>()) && console->members()->size() == 3);
    QQuickItem* frame = s.any(QStringLiteral("fenetre-parametres"));
    QVERIFY(frame);
    // Window frame, page view and popups have different parents; scene coordinates make their
    // rectangles comparable.
    const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    // The item of that name once drawn in the same place for a few frames.
    const auto steady = [&](const QString& name) {
      QQuickItem* item = nullptr;
      QRectF last;
      int same = 0;
      const bool found = QTest::qWaitFor([&] {
        s.window->update();
        QQuickItem* now = shownItem(s.window->contentItem(), name);
        const QRectF rect = now ? sceneRect(now) : QRectF();
        // The first sighting gives 0, and each further check with the same item in the same place
        // adds one, so it takes six equal checks in a row. Any move or new item starts again from
        // 0.
        same = now && now == item && rect == last ? same + 1 : 0;
        item = now;
        last = rect;
        return same >= 5;
      });
      // Null after a timeout, so callers check the result before using it.
      return found ? item : nullptr;
    };
    // Row 0 is the viewer's own and has no role to change; rows 1 and 2 are the admin and the
    // member.
    for (const int row : {1, 2}) {
      const QString id = console->members()->at(row).userId;
      QQuickItem* roleButton = steady(QStringLiteral("role-") + id);
      QVERIFY(roleButton);
      // Scrolled so that the button sits at the foot of the page's view.
      QQuickItem* view = roleButton->parentItem();
      while (view && !view->clip()) view = view->parentItem();
      // The nearest ancestor that clips is the scrolling view; anything else would make the scroll
      // position below meaningless.
      QVERIFY(view && view->inherits("QQuickFlickable"));
      auto* content = view->property("contentItem").value<QQuickItem*>();
      // Measured in the scrolled content, so the value doesn't depend on where the page stands
      // now.
      const qreal buttonBottom = roleButton->mapToItem(content, QPointF(0, roleButton->height())).y();
      const qreal most = qMax(0.0, view->property("contentHeight").toReal() - view->height());
      // Leaves 16 px below the button: with its bottom at 900 in a view 600 high, contentY becomes
      // 316. The bounds keep the page from scrolling past either end.
      view->setProperty("contentY", qBound(0.0, buttonBottom - view->height() + 16, most));
      // Waits until the scrolling has settled, and makes sure the row wasn't built anew, since the
      // pointer is used further on.
      QCOMPARE(steady(QStringLiteral("role-") + id), roleButton);
      QVERIFY(sceneRect(roleButton).bottom() <= sceneRect(view).bottom());

      // The tooltip, on hover, stays clear of the row above.
      const QPoint onButton = roleButton->mapToScene(QPointF(roleButton->width() / 2, roleButton->height() / 2)).toPoint();
      // The pointer first goes to a corner, so that the next move really enters the button and
      // starts the hover.
      QTest::mouseMove(s.window.get(), QPoint(2, 2));
      QTest::mouseMove(s.window.get(), onButton);
      QTRY_VERIFY(roleButton->property("hovered").toBool());
      QObject* tip = nullptr;
      for (QObject* child : roleButton->findChildren<QObject*>())
        if (child->inherits("QQuickToolTip")) tip = child;
      QVERIFY(tip);
      QTRY_VERIFY(tip->property("opened").toBool());
      auto* tipBox = tip->property("background").value<QQuickItem*>();
      // For row 1 this is the owner's row, for row 2 the admin's.
      QQuickItem* above = shownItem(s.window->contentItem(), QStringLiteral("membre-") + console->members()->at(row - 1).userId);
      QVERIFY2(!sceneRect(tipBox).intersects(sceneRect(above)), qPrintable(id));
      QVERIFY(!sceneRect(tipBox).intersects(sceneRect(roleButton)));

      QObject* menu = roleButton->findChild<QObject*>(QStringLiteral("menu-role-") + id);
      QVERIFY(menu);
      // Emits the button's signal directly, so the menu opens while the pointer stays where the
      // hover check left it.
      QMetaObject::invokeMethod(roleButton, "clicked");
      QTRY_VERIFY(menu->property("opened").toBool());
      auto* menuBox = menu->property("background").value<QQuickItem*>();
      QVERIFY2(sceneRect(frame).contains(sceneRect(menuBox)),
               qPrintable(QStringLiteral("%1: menu at %2,%3 %4x%5")
                              .arg(id)
                              .arg(sceneRect(menuBox).x())
                              .arg(sceneRect(menuBox).y())
                              .arg(sceneRect(menuBox).width())
                              .arg(sceneRect(menuBox).height())));
      // One choice of two: radio marks, the current role's filled.
      auto* menuContent = menu->property("contentItem").value<QQuickItem*>();
      for (const char* role : {"admin", "member"}) {
        QQuickItem* choice = test::findItem(menuContent, QStringLiteral("role-choix-") + QLatin1String(role));
        QVERIFY2(choice, role);
        auto* mark = choice->property("indicator").value<QQuickItem*>();
        QVERIFY2(mark && mark->objectName() == QStringLiteral("role-choix-marque") && mark->isVisible(), role);
        // Exactly one mark is filled: "admin" for the first row tested, "member" for the second.
        QCOMPARE(choice->property("checked").toBool(), orgRoleKey(console->members()->at(row).role) == QLatin1String(role));
      }
      QMetaObject::invokeMethod(menu, "close");
      QTRY_VERIFY(!menu->property("visible").toBool());
      QTest::mouseMove(s.window.get(), QPoint(2, 2));
      // Menu and tooltip must both be gone before the next row, where a leftover one could cover
      // the button or be measured.
      QTRY_VERIFY(!tip->property("visible").toBool());
    }
    app_->locale.select(QStringLiteral("en"));
  }

  // A question closed with Escape hands the focus back to what opened it, so a
  // second Escape reaches the window behind instead of nothing.
  void questionsGiveTheFocusBack_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("question");
    QTest::newRow("delete") << QStringLiteral("supprimer-organisation") << QStringLiteral("org-suppression");
    QTest::newRow("rename") << QStringLiteral("org-renommer") << QStringLiteral("org-renommage");
    QTest::newRow("revoke") << QStringLiteral("annuler-invitation-inv_console") << QStringLiteral("org-annulation-confirmation");
  }
  void questionsGiveTheFocusBack() {
    QFETCH(QString, opener);
    QFETCH(QString, question);
    auto f = page("owner");
    QTRY_VERIFY(f->shown(opener));
    QQuickItem* button = f->shown(opener);
    // The focus is put on the button first, so there is a known place for it to return to.
    button->forceActiveFocus();
    QVERIFY(button->hasActiveFocus());
    QVERIFY(f->click(opener));
    QTRY_VERIFY(f->shownPopup(question));
    // Proves that the question took the focus; without this the last check would also pass if the
    // focus had never moved.
    QTRY_VERIFY(!button->hasActiveFocus());
    QTest::keyClick(f->window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!f->shownPopup(question));
    QTRY_VERIFY(button->hasActiveFocus());
  }

  void memberView() {
    auto f = page("member");
    QTRY_VERIFY(f->shown(QStringLiteral("org-membre")));
    QVERIFY(!f->shown(QStringLiteral("org-entete")));
    QVERIFY(f->shown(QStringLiteral("quitter-organisation")));
    // A member sees the date of joining and the way out, but no console header.
    QVERIFY(f->shown(QStringLiteral("org-membre-depuis")));
  }

  // A member's week ("12 Nachrichten diese Woche") is never cut, in the
  // settings page and on the wide console page alike.
  void memberWeekIsWhole_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("consolePage");
    for (const char* language : {"de", "fr"}) {
      QTest::addRow("%s, settings page", language) << QString::fromLatin1(language) << false;
      QTest::addRow("%s, console page", language) << QString::fromLatin1(language) << true;
    }
  }
  void memberWeekIsWhole() {
    QFETCH(QString, language);
    QFETCH(bool, consolePage);
    app_->locale.select(language);
    // 1200 is above the 1000 px from which the full-screen button is shown; 640 leaves the
    // settings page a column of 592.
    auto f = page("owner", consolePage ? 1200 : 640);
    QTRY_VERIFY(f->shown(QStringLiteral("org-entete")));
    if (consolePage) {
      QTRY_VERIFY(f->shown(QStringLiteral("org-agrandir")));
      QVERIFY(f->click(QStringLiteral("org-agrandir")));
      QTRY_VERIFY(f->shownPopup(QStringLiteral("console-organisation")));
    }
    QList<QQuickItem*> texts;
    // A std::function, because the lambda has to call itself by name for the children.
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
      if (!item->isVisible()) return;
      // Hidden items and those of no width are left out: they have no real layout to measure.
      if (item->objectName() == u"usage-texte" && item->width() > 0) texts << item;
      for (QQuickItem* child : item->childItems()) collect(child);
    };
    QTRY_VERIFY([&] {
      // QTRY calls this again and again, so each pass starts empty; otherwise texts would be
      // counted twice and pointers to removed items kept.
      texts.clear();
      collect(f->window->contentItem());
      // One text for each of the three members; more may turn up when the console page lies over
      // the settings page.
      return texts.size() >= 3;
    }());
    // The picture itself is dropped: grabbing renders a frame, which brings the text layout up to
    // date before it is measured.
    f->window->grabWindow();
    for (QQuickItem* text : std::as_const(texts)) {
      const QString shown = text->property("text").toString();
      QVERIFY2(!text->property("truncated").toBool(), qPrintable(shown));
      // Catches a text that runs past its item without being marked as truncated. Half a pixel is
      // allowed for rounding.
      QVERIFY2(text->property("contentWidth").toReal() <= text->width() + 0.5, qPrintable(shown));
    }
    app_->locale.select(QStringLiteral("en"));
  }

  void consolePictures_data() { test::addThemeRows(QStringLiteral("light")); }
  void consolePictures() {
    QFETCH(QString, mode);
    QFETCH(QString, language);
    const QString path = test::screenshotPath(QStringLiteral("organization-console"), mode, language);
    // An empty path means no picture is wanted, and the skip comes before theme and language are
    // changed.
    if (path.isEmpty()) QSKIP("pictures only when TAVRO_SCREENSHOT_DIR is set");
    ThemeController::instance()->setMode(mode);
    app_->locale.select(language);
    {
      // Each picture has its own block, so one page and its service are gone before the next is
      // built.
      auto f = page("owner", 720);
      QTRY_VERIFY(f->shown(QStringLiteral("org-entete")));
      QTest::qWait(300);
      QVERIFY(f->window->grabWindow().save(path));
    }
    {
      auto f = page("owner", 1200);
      QTRY_VERIFY(f->shown(QStringLiteral("org-agrandir")));
      QVERIFY(f->click(QStringLiteral("org-agrandir")));
      QTRY_VERIFY(f->shownPopup(QStringLiteral("console-organisation")));
      QTest::qWait(400);
      QVERIFY(f->window->grabWindow().save(test::screenshotPath(QStringLiteral("organization-console-page"), mode, language)));
    }
    {
      auto f = page("member", 720);
      QTRY_VERIFY(f->shown(QStringLiteral("org-membre")));
      QTest::qWait(300);
      QVERIFY(f->window->grabWindow().save(test::screenshotPath(QStringLiteral("organization-member"), mode, language)));
    }
    // Language and theme outlive the pages, so both go back to the values the other tests expect.
    app_->locale.select(QStringLiteral("en"));
    ThemeController::instance()->setMode(QStringLiteral("light"));
  }
};

TAVRO_APP_TEST_MAIN(TestOrganizationConsoleScreens)
#include "tst_organization_console_screens.moc"
