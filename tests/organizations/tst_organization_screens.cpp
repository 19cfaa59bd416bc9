// The invitation gate in the real main window, and the organization page of
// a person without organization: the pitch and the creation form.

#include <QQmlApplicationEngine>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "auth/auth_gate_controller.h"
#include "chat/chat_controller.h"
#include "demo/demo_accounts.h"
#include "demo/organization.h"
#include "desktop/prompt_links.h"
#include "main/tavro_main.h"
#include "organizations/invitation_gate_controller.h"
#include "organizations/organization_links.h"
#include "organizations/organization_section_controller.h"
#include "organizations/organization_section_page.h"
#include "support/screen_test.h"
#include "util/format.h"
#include "util/shown_names.h"

using namespace tavro;
using tavro::test::findItem;

namespace {

// The real main window over a session of the fake service.
struct MainWindow : test::SessionFixture {
  // As a member of the derived struct, the engine is destroyed before the base's session, api and
  // prefs, which the window reads while it lives.
  QQmlApplicationEngine engine;
  // Null if the main QML fails to load or its root is not a window. The engine's root list holds
  // the object, and the destructor deletes it through that list.
  QQuickWindow* window = nullptr;

  // The order matters: the chat factory and the session property must be in place before load,
  // because creating the window can already use both. The helpers below read the window without a
  // null check, so a test can only go on once it has loaded.
  explicit MainWindow(int width = 1000) {
    // Each signed-in scope gets its chat state, as in the app.
    AuthGateController::setChatFactory([this](bool guest) -> ChatController* {
      return new ChatController(*api, nullptr, guest, prefs);
    });
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("session"), QVariant::fromValue(session.get())}});
    engine.load(QUrl(QString::fromLatin1(mainQmlUrl())));
    // The root is read straight after load, which Qt allows for local and resource addresses, as
    // it creates those at once. A remote address would still give an empty list here, and value(0)
    // would turn it into null.
    window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    // The width is the part that matters to the tests, since it decides between dialog and bottom
    // sheet; the height is the same for all of them.
    if (window) window->resize(width, 760);
  }
  ~MainWindow() {
    // The pending invitation is held statically, outside this struct, so it would otherwise still
    // be waiting when the next test opens its window.
    OrganizationLinks::clearInvite();
    // Windows go first, while the engine and the session they are bound to still exist.
    // rootObjects returns its list by value, so the loop is not disturbed if the engine's own list
    // changes during the deletes.
    for (QObject* root : engine.rootObjects()) delete root;
    test::settle();
    // The factory is static and its lambda captured this object. Left in place, a later signed-in
    // scope would call into a destroyed fixture. It goes last, after the windows that could still
    // ask for a chat.
    AuthGateController::setChatFactory({});
  }

  // Pages made by repeaters and stacks are not QObject children of the
  // window: walk the item tree, and the objects each item holds (popups).
  static void collect(QObject* object, const QString& name, QSet<QObject*>& found) {
    // A popup without content or an item without a match can lead here with null, and the
    // recursion simply stops.
    if (!object) return;
    // Results go into a set because one object may be reachable both through QObject children and
    // through visual children; it must count once, or the single-sheet checks would see two.
    if (object->objectName() == name) found.insert(object);
    for (QObject* child : object->children()) collect(child, name, found);
    // The second walk follows visual children only where their QObject parent is another object.
    // Those whose parent is this item were already visited by the loop above.
    if (auto* item = qobject_cast<QQuickItem*>(object))
      for (QQuickItem* child : item->childItems())
        if (child->parent() != item) collect(child, name, found);
  }
  // Walks the whole tree on each call and keeps the sheets that are visible, so a sheet object
  // that exists but is closed does not count. The order comes from a hash set and means nothing.
  QList<QObject*> openSheets() const {
    QSet<QObject*> found;
    collect(window->contentItem(), QStringLiteral("feuille-invitation"), found);
    QList<QObject*> open;
    for (QObject* sheet : std::as_const(found))
      if (sheet->property("visible").toBool()) open << sheet;
    return open;
  }
  // Null when no sheet is open, which is what the many "!m.sheet()" checks rely on. With several
  // open it would return an arbitrary one, so sheets() is the check for duplicates.
  QObject* sheet() const { return openSheets().value(0); }
  int sheets() const { return int(openSheets().size()); }
  // Null covers four cases alike: no open sheet, a sheet without content, no item of that name,
  // and an item that is hidden itself or through a parent. A test of "not there" therefore means
  // "not on screen".
  QQuickItem* inSheet(const QString& name) const {
    QObject* open = sheet();
    if (!open) return nullptr;
    auto* content = open->property("contentItem").value<QQuickItem*>();
    QQuickItem* item = content ? findItem(content, name) : nullptr;
    return item && item->isVisible() ? item : nullptr;
  }
  // A missing or hidden item gives an empty text too, so comparing with a real text also proves
  // that the item is visible.
  QString sheetText(const QString& name) const {
    QQuickItem* item = inSheet(name);
    return item ? item->property("text").toString() : QString();
  }
  // Emits the button's signal directly instead of moving a mouse, so position and overlap play no
  // part. Emitting would also work on a disabled button, hence the explicit check before it.
  bool clickInSheet(const QString& name) {
    QQuickItem* item = inSheet(name);
    if (!item || !item->isEnabled()) return false;
    QMetaObject::invokeMethod(item, "clicked");
    return true;
  }
  /// The facts box's lines as the person reads them: only those on screen.
  QStringList facts() const {
    QStringList lines;
    if (!inSheet(QStringLiteral("invitation-faits"))) return lines;
    // The lines come out in the order of this array, whatever their order on screen. A line laid
    // out with no height counts as absent even if it is flagged visible.
    for (const char* name : {"invitation-fait-forfait", "invitation-fait-courriel", "invitation-fait-expiration"})
      if (QQuickItem* line = inSheet(QString::fromLatin1(name)); line && line->height() > 0)
        lines << line->property("text").toString();
    return lines;
  }
  bool shown(const QString& name) const {
    QQuickItem* item = findItem(window->contentItem(), name);
    return item && item->isVisible();
  }
  // Gives back the outcome of the login itself. The window reacts afterwards, so callers follow up
  // with QTRY checks on what it shows.
  bool login(const char* email, const char* password) {
    return run(session->login(QString::fromLatin1(email), QString::fromLatin1(password), {}));
  }
  /// Lets the gate's scheduled looks run.
  static void settleLooks() {
    // Several rounds, because an event handled in one round can queue another. Tests call this
    // before checking that something did not happen: a QTRY check of that kind would pass at once,
    // before the gate had its chance to act.
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  }
};

}  // namespace

// Invitation tests build a MainWindow and drive the sheet by item names; page tests build one
// organization page through organizationPage. Every test gets a fresh window and service, but
// theme and language belong to the application, so a test that changes them puts back light and en
// at its end.
class TestOrganizationScreens : public test::ScreenTest {
  Q_OBJECT

 public:
  TestOrganizationScreens() : ScreenTest(QStringLiteral("en-GB"), Motion::Still) {}

 private:
  // Signs in the demo account, which belongs to no organization, so the page settles on the pitch.
  // The page may still be loading on return, which is why each caller first waits for "org-creer".
  std::unique_ptr<test::ScreenFixture> organizationPage(int width = 720) {
    return std::make_unique<test::ScreenFixture>(
        test::kOrganizationSectionPage, width, 1100,
        [](test::ScreenFixture& f) {
          (void)f.run(f.session->login(QStringLiteral("demo@tavro.app"), QStringLiteral("demo-password"), {}));
        });
  }

  // Uses real key events rather than setting the text, so the field's own limits apply as they do
  // for a person. Empty keys leave the field cleared. The QVERIFY in here leaves only this helper,
  // not the calling test.
  void selectAllAndType(test::ScreenFixture& f, const QString& name, const QString& keys) {
    QQuickItem* field = f.item(name);
    QVERIFY(field);
    field->forceActiveFocus();
    QMetaObject::invokeMethod(field, "selectAll");
    QTest::keyClick(f.window.get(), Qt::Key_Backspace);
    test::keyClicks(f.window.get(), keys);
  }

 private slots:
  // Follows one token through its whole life: shown while signed out, kept across sign-in,
  // accepted once, then forgotten. The request counts at each stage matter as much as the texts.
  void linkWhileSignedOutWaitsForSignIn() {
    MainWindow m;
    QVERIFY(m.window);
    QVERIFY(m.run(m.session->restore()));
    QTRY_VERIFY(m.shown(QStringLiteral("accueil")));
    OrganizationLinks::receiveInvite(QStringLiteral("invite-valid"));
    QTRY_VERIFY(m.inSheet(QStringLiteral("invitation-principal")));
    QCOMPARE(m.sheetText(QStringLiteral("invitation-principal")), l10n().inviteSignIn());
    QCOMPARE(m.sheetText(QStringLiteral("invitation-invite-connexion")), l10n().inviteSignInPrompt());
    QCOMPARE(m.sheetText(QStringLiteral("invitation-titre")), l10n().inviteJoinTitle(isolatedName(QStringLiteral("Studio Nord"))));
    // The invitation's facts: the plan, where it was sent and until when.
    const QDateTime expiry = QDateTime::fromString(QStringLiteral("2027-01-20T12:00:00Z"), Qt::ISODate);
    // The expected date goes through local time, so it holds in any time zone: noon UTC is still
    // 20 January at UTC+11, and becomes the 21st at UTC+12, in the sheet as in this list.
    const QStringList facts = {
        l10n().invitePlanLine(l10n().planTeam()), l10n().inviteForEmail(isolatedName(QStringLiteral("d***@tavro.app"))),
        l10n().inviteExpires(formatDateSkeleton(expiry.toLocalTime(), l10n().localeName(), QStringLiteral("yMMMMd")))};
    // Waits, because a line only enters facts() once layout has given it a height.
    QTRY_COMPARE(m.facts(), facts);
    // The same token again opens no second sheet.
    OrganizationLinks::receiveInvite(QStringLiteral("invite-valid"));
    // The count is already 1 at this point, so a second sheet could only be noticed after the
    // scheduled looks have run.
    m.settleLooks();
    QCOMPARE(m.sheets(), 1);

    QVERIFY(m.clickInSheet(QStringLiteral("invitation-principal")));
    QTRY_VERIFY(m.shown(QStringLiteral("connexion")));
    // Checked twice on purpose: first that the sheet closes, then, after the looks have run, that
    // it does not come back over the sign-in page.
    QTRY_VERIFY(!m.sheet());
    m.settleLooks();
    QVERIFY(!m.sheet());
    // Going to sign in must keep the token, since nothing else would bring the sheet back
    // afterwards.
    QCOMPARE(OrganizationLinks::pendingInvite().value_or(QString()), QStringLiteral("invite-valid"));

    // Signed in: the sheet comes back with the accept button.
    QVERIFY(m.login("demo@tavro.app", "demo-password"));
    // The same button now carries the join text, so waiting for its text, not for the button
    // alone, tells the signed-in sheet from the earlier one.
    QTRY_COMPARE(m.sheetText(QStringLiteral("invitation-principal")),
                 l10n().inviteJoinTitle(isolatedName(QStringLiteral("Studio Nord"))));
    QVERIFY(m.sheetText(QStringLiteral("invitation-invite-connexion")).isEmpty());
    QTRY_COMPARE(m.facts(), facts);
    // Showing the sheet to a signed-in person must not accept by itself; the count goes from 0 to
    // 1 only with the click below.
    QCOMPARE(m.svc.requestsTo("/api/invitations/invite-valid/accept").size(), size_t(0));
    QVERIFY(m.clickInSheet(QStringLiteral("invitation-principal")));
    QTRY_VERIFY(m.inSheet(QStringLiteral("invitation-commencer")));
    QCOMPARE(m.svc.requestsTo("/api/invitations/invite-valid/accept").size(), size_t(1));
    // One look before sign-in, one after: the welcome flow's gate, going away, made none.
    QCOMPARE(m.svc.requestsTo("/api/invitations/invite-valid").size(), size_t(2));
    QVERIFY(m.inSheet(QStringLiteral("invitation-voir-organisation")));
    QVERIFY(m.clickInSheet(QStringLiteral("invitation-commencer")));
    QTRY_VERIFY(!m.sheet());
    // Once accepted, the token has to go, or the gate would offer the same invitation again.
    QVERIFY(!OrganizationLinks::pendingInvite());
  }

  // An invitation and a prompt that waited together for sign-in: the prompt
  // goes into the composer unsent, and the sheet over it keeps the keys.
  void aPromptLeavesTheKeysToTheInvitationSheet() {
    MainWindow m;
    QVERIFY(m.run(m.session->restore()));
    QTRY_VERIFY(m.shown(QStringLiteral("accueil")));
    OrganizationLinks::receiveInvite(QStringLiteral("invite-valid"));
    // Both links arrive before sign-in, so both are waiting when the signed-in window appears and
    // compete for the focus.
    PromptLinks::receive(QStringLiteral("Summarise this week"));
    QVERIFY(m.login("demo@tavro.app", "demo-password"));
    // Waits until the composer has taken the prompt, the moment at which it could pull the focus
    // away. Checking the focus any earlier would prove nothing.
    QTRY_VERIFY(!PromptLinks::instance()->pending());
    QTRY_VERIFY(m.inSheet(QStringLiteral("invitation-principal")));
    // A popup reports "opened" only when its opening is complete, whereas "visible" is already
    // true while it opens.
    QTRY_VERIFY(m.sheet()->property("opened").toBool());
    m.settleLooks();
    auto* content = m.sheet()->property("contentItem").value<QQuickItem*>();
    QQuickItem* focus = m.window->activeFocusItem();
    QVERIFY(content && focus);
    // The content's parent is the popup's own item, which may hold the focus itself. isAncestorOf
    // does not count an item as its own ancestor, so the check below accepts both cases.
    QQuickItem* sheetItem = content->parentItem();
    QVERIFY2(focus == sheetItem || sheetItem->isAncestorOf(focus), qPrintable(focus->objectName()));
    QVERIFY(m.clickInSheet(QStringLiteral("invitation-principal")));
    QTRY_VERIFY(m.inSheet(QStringLiteral("invitation-commencer")));
    QVERIFY(m.clickInSheet(QStringLiteral("invitation-commencer")));
    QTRY_VERIFY(!m.sheet());
    // Back to the composer, with the prompt unsent.
    QTRY_COMPARE(m.window->activeFocusItem() ? m.window->activeFocusItem()->objectName() : QString(),
                 QStringLiteral("composerField"));
    // The text still standing in the field is the proof that the prompt was not sent.
    QCOMPARE(m.window->activeFocusItem()->property("text").toString(), QStringLiteral("Summarise this week"));
  }

  // The mismatch appears only once the person tries to accept. The same button then changes its
  // role, from accepting to signing out, and after that to signing in.
  void emailMismatchSwitchesAccount() {
    MainWindow m;
    QVERIFY(m.run(m.session->restore()));
    QVERIFY(m.login("demo@tavro.app", "demo-password"));
    // The signed-in part must be up before the link arrives, so that this sheet starts with the
    // accept button and not with sign-in.
    QTRY_VERIFY(m.shown(QStringLiteral("sessionScope")));
    OrganizationLinks::receiveInvite(QStringLiteral("invite-other"));
    QTRY_VERIFY(m.inSheet(QStringLiteral("invitation-principal")));
    // This first click tries to accept as demo, while the invitation was sent to an address at
    // else.example.
    QVERIFY(m.clickInSheet(QStringLiteral("invitation-principal")));
    QTRY_COMPARE(m.sheetText(QStringLiteral("invitation-message")),
                 l10n().inviteErrorEmailMismatch(isolatedName(QStringLiteral("s***@else.example"))));
    QCOMPARE(m.sheetText(QStringLiteral("invitation-principal")), l10n().inviteSwitchAccount());
    QCOMPARE(m.sheetText(QStringLiteral("invitation-plus-tard")), l10n().sheetClose());
    QVERIFY(m.clickInSheet(QStringLiteral("invitation-principal")));
    // The second click on the same button ends the session.
    QTRY_COMPARE(m.session->status(), SessionController::Status::signedOut);
    QTRY_VERIFY(m.shown(QStringLiteral("accueil")));
    // The invitation outlives the sign-out: its sheet returns on the welcome screen, ready for the
    // other account.
    QTRY_COMPARE(m.sheetText(QStringLiteral("invitation-principal")), l10n().inviteSignIn());
  }

  void noSheetWhileOnboarding() {
    MainWindow m;
    {
      // The lock covers just the edit of the service's accounts and ends with the inner block,
      // before any request needs that state.
      std::lock_guard lock(m.svc.state().lock());
      fake::DemoAccounts& a = fake::demoAccounts(m.svc);
      const std::string id = fake::demoAddAccount(a, "new@tavro.app", "new-password", "New");
      // Set before sign-in, so the session already meets the flag with its first answer about this
      // user.
      a.accounts[id].user["needs_onboarding"] = true;
    }
    QVERIFY(m.run(m.session->restore()));
    QVERIFY(m.login("new@tavro.app", "new-password"));
    QTRY_VERIFY(m.session->needsOnboarding());
    OrganizationLinks::receiveInvite(QStringLiteral("invite-valid"));
    m.settleLooks();
    QVERIFY(!m.sheet());
    // The gate does not merely hide the sheet during onboarding: it does not even ask the service
    // about the invitation.
    QCOMPARE(m.svc.requestsTo("/api/invitations/invite-valid").size(), size_t(0));
  }

  void outsideTapClearsAndWidthPicksTheForm_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    // The two rows sit on either side of the limit, so a change from "at least 640" to "more than
    // 640" would fail the second.
    QTest::newRow("639: bottom sheet") << 639 << false;
    QTest::newRow("640: dialog") << 640 << true;
  }
  void outsideTapClearsAndWidthPicksTheForm() {
    QFETCH(int, width);
    QFETCH(bool, wide);
    MainWindow m(width);
    QVERIFY(m.run(m.session->restore()));
    QTRY_VERIFY(m.shown(QStringLiteral("accueil")));
    // Resizing may take effect later than the call. The form follows the width, so the link is
    // held back until the width is right.
    QTRY_COMPARE(m.window->width(), width);
    OrganizationLinks::receiveInvite(QStringLiteral("invite-expired"));
    QTRY_VERIFY(m.inSheet(QStringLiteral("invitation-message")));
    QCOMPARE(m.sheet()->property("wide").toBool(), wide);
    QCOMPARE(m.sheetText(QStringLiteral("invitation-message")), l10n().inviteErrorExpired());
    // An expired invitation cannot be accepted, so the message stands without a main button.
    QVERIFY(!m.inSheet(QStringLiteral("invitation-principal")));
    // A tap outside the sheet.
    QTest::mouseClick(m.window, Qt::LeftButton, {}, QPoint(4, 4));
    QTRY_VERIFY(!m.sheet());
    // Tapping outside drops the invitation for good, unlike leaving for sign-in, which keeps it.
    QVERIFY(!OrganizationLinks::pendingInvite());
  }

  void invitationSheetPictures_data() { test::addThemeRows(QStringLiteral("light")); }
  void invitationSheetPictures() {
    QFETCH(QString, mode);
    QFETCH(QString, language);
    // 900 lies above the 640 limit and 420 below it, so each theme and language gives one picture
    // of each form.
    for (const int width : {900, 420}) {
      const QString path = test::screenshotPath(
          width >= 640 ? QStringLiteral("invitation-dialog") : QStringLiteral("invitation-bottom-sheet"), mode,
          language);
      // Skips before theme or language is touched, so there is nothing to put back in that case.
      if (path.isEmpty()) QSKIP("pictures only when TAVRO_SCREENSHOT_DIR is set");
      ThemeController::instance()->setMode(mode);
      app_->locale.select(language);
      MainWindow m(width);
      QVERIFY(m.run(m.session->restore()));
      QVERIFY(m.login("demo@tavro.app", "demo-password"));
      QTRY_VERIFY(m.shown(QStringLiteral("sessionScope")));
      OrganizationLinks::receiveInvite(QStringLiteral("invite-valid"));
      QTRY_VERIFY(m.inSheet(QStringLiteral("invitation-principal")));
      // A fixed wait, since a picture has no property to wait for; it gives the sheet time to
      // finish drawing.
      QTest::qWait(400);
      QVERIFY(m.window->grabWindow().save(path));
    }
    app_->locale.select(QStringLiteral("en"));
    ThemeController::instance()->setMode(QStringLiteral("light"));
  }

  // The pitch's icon tile keeps its square in every language and width.
  void pitchTileStaysSquare_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    // Three languages by two widths make six rows, named like "de 420". Longer words and a
    // narrower page are what could squeeze the tile.
    for (const char* language : {"en", "de", "fr"})
      for (const int width : {720, 420})
        QTest::addRow("%s %d", language, width) << QString::fromLatin1(language) << width;
  }
  void pitchTileStaysSquare() {
    QFETCH(QString, language);
    QFETCH(int, width);
    // The language is chosen before the page exists, so the first layout already uses its texts.
    app_->locale.select(language);
    auto f = organizationPage(width);
    QTRY_VERIFY(f->shown(QStringLiteral("org-creer")));
    QQuickItem* tile = f->item(QStringLiteral("org-presentation-icone"));
    QVERIFY(tile);
    // Only the width is waited for; once layout has set it, the height can be compared directly.
    QTRY_COMPARE(tile->width(), 44.0);
    QCOMPARE(tile->height(), 44.0);
    app_->locale.select(QStringLiteral("en"));
  }

  // After a click on "+", whose tooltip then shows, a click into the name
  // field reaches the field, and the keys type there instead of pressing "+".
  void aClickIntoTheNameAfterPlusFocusesIt() {
    auto f = organizationPage();
    QTRY_VERIFY(f->shown(QStringLiteral("org-creer")));
    QVERIFY(f->click(QStringLiteral("org-creer")));
    QTRY_VERIFY(f->shown(QStringLiteral("org-places-plus")));
    QQuickItem* plus = f->shown(QStringLiteral("org-places-plus"));
    QQuickItem* name = f->shown(QStringLiteral("org-nom"));
    QQuickItem* seats = f->shown(QStringLiteral("org-places-champ"));
    // Laid out: the stepper after its label, "+" after the seat field.
    QTRY_VERIFY(name->width() > 0 && plus->parentItem()->x() > 0 && plus->x() >= seats->x() + seats->width());
    // Computed once and reused for every move and click, which is why the layout had to be
    // finished first: a button that moved later would be missed.
    const QPoint onPlus = plus->mapToScene(QPointF(plus->width() / 2, plus->height() / 2)).toPoint();
    // Hover as on the desktop (the offscreen platform asks for no hover effects).
    plus->setProperty("hoverEnabled", true);
    // Starting in the corner makes the next move a real entry into the button, which is what sets
    // "hovered".
    QTest::mouseMove(f->window.get(), QPoint(2, 2));
    QTest::mouseMove(f->window.get(), onPlus);
    QTRY_VERIFY(plus->property("hovered").toBool());
    QTest::mouseClick(f->window.get(), Qt::LeftButton, {}, onPlus);
    // The form opens at the minimum of 5, so one click gives 6.
    QTRY_COMPARE(f->text(QStringLiteral("org-places-champ")), QStringLiteral("6"));
    // The pointer still on "+": its tooltip shows.
    QObject* tip = nullptr;
    // The tooltip is found by class name among the button's children, because its C++ class is
    // private to Qt Quick.
    for (QObject* child : plus->findChildren<QObject*>())
      if (child->inherits("QQuickToolTip")) tip = child;
    QVERIFY(tip);
    QTRY_VERIFY(tip->property("opened").toBool());
    // Straight up into the middle of the field.
    const QPoint onName(onPlus.x(), name->mapToScene(QPointF(0, name->height() / 2)).toPoint().y());
    QTest::mouseClick(f->window.get(), Qt::LeftButton, {}, onName);
    QTRY_VERIFY(name->hasActiveFocus());
    // The trailing space is the real test: a focused button takes Space as a press, so with the
    // focus still on "+" the seats would go from 6 to 7.
    test::keyClicks(f->window.get(), QStringLiteral("Nord "));
    QCOMPARE(f->text(QStringLiteral("org-nom")), QStringLiteral("Nord "));
    QCOMPARE(f->text(QStringLiteral("org-places-champ")), QStringLiteral("6"));
  }

  // One long pass in which each step starts from what the last one left: the name "Nord" typed
  // early and the 6 seats reached late are what the final request must carry.
  void creationFormChecksBeforeCalling() {
    auto f = organizationPage();
    QTRY_VERIFY(f->shown(QStringLiteral("org-creer")));
    QVERIFY(!f->shown(QStringLiteral("org-indisponible")));
    // The benefits' icons sit in their bordered squares.
    QQuickItem* benefitIcon = f->item(QStringLiteral("avantage-icone"));
    QVERIFY(benefitIcon);
    QTRY_COMPARE(benefitIcon->width(), 36.0);
    QCOMPARE(benefitIcon->height(), 36.0);
    QCOMPARE(f->text(QStringLiteral("org-places-minimum")), l10n().orgMinSeats(5));
    QVERIFY(f->click(QStringLiteral("org-creer")));
    QTRY_VERIFY(f->shown(QStringLiteral("org-formulaire")));
    // At the minimum the minus may be hidden or disabled; either way it cannot be pressed.
    QVERIFY(!f->shown(QStringLiteral("org-places-moins")) || !f->item(QStringLiteral("org-places-moins"))->isEnabled());
    // Tab from the name skips the disabled minus and rings the seat field.
    QTRY_VERIFY(f->item(QStringLiteral("org-nom"))->hasActiveFocus());
    QTest::keyClick(f->window.get(), Qt::Key_Tab);
    QQuickItem* seatField = f->item(QStringLiteral("org-places-champ"));
    QTRY_VERIFY(seatField->hasActiveFocus());
    // The ring is checked after a Tab because the focus came from the keyboard here.
    QQuickItem* ring = findItem(seatField, QStringLiteral("focusRing"));
    QVERIFY(ring && ring->isVisible());

    // A name of spaces.
    f->type(QStringLiteral("org-nom"), QStringLiteral("   "));
    QVERIFY(f->click(QStringLiteral("org-creer-valider")));
    QTRY_COMPARE(f->text(QStringLiteral("org-nom-erreur")), l10n().orgNameRequired());

    // Three seats stay three, and are refused at submit.
    f->type(QStringLiteral("org-nom"), QStringLiteral("Nord"));
    selectAllAndType(*f, QStringLiteral("org-places-champ"), QStringLiteral("3"));
    // Numbers below the minimum are left alone during typing, since a 3 may be the start of 30.
    QCOMPARE(f->text(QStringLiteral("org-places-champ")), QStringLiteral("3"));
    QVERIFY(f->click(QStringLiteral("org-creer-valider")));
    QTRY_COMPARE(f->text(QStringLiteral("org-places-erreur")), l10n().orgSeatsMinError(5));
    // The name is valid now, so its earlier error must be gone while the seats' error shows.
    QVERIFY(f->text(QStringLiteral("org-nom-erreur")).isEmpty());
    QCOMPARE(f->sent("/api/organizations"), size_t(0));

    // 9999 is 500; Enter on an empty field is the minimum.
    selectAllAndType(*f, QStringLiteral("org-places-champ"), QStringLiteral("9999"));
    QTRY_COMPARE(f->text(QStringLiteral("org-places-champ")), QStringLiteral("500"));
    // At the maximum "+" is off, just as minus is at 5.
    QVERIFY(!f->item(QStringLiteral("org-places-plus"))->isEnabled());
    selectAllAndType(*f, QStringLiteral("org-places-champ"), QString());
    QCOMPARE(f->text(QStringLiteral("org-places-champ")), QString());
    // Enter corrects the empty field to 5 and stops there: the name is valid, yet the count of
    // requests below stays at 0.
    QTest::keyClick(f->window.get(), Qt::Key_Return);
    QTRY_COMPARE(f->text(QStringLiteral("org-places-champ")), QStringLiteral("5"));
    QVERIFY(!f->item(QStringLiteral("org-places-moins"))->isEnabled());
    QCOMPARE(f->sent("/api/organizations"), size_t(0));
    QVERIFY(f->click(QStringLiteral("org-places-plus")));
    QTRY_COMPARE(f->text(QStringLiteral("org-places-champ")), QStringLiteral("6"));

    // The service refuses: already in an organization.
    f->svc.on("POST", "/api/organizations",
              fake::Response::error(409, "already_in_organization", "Already in one."));
    // The refusal is recognised by its code and shown in the app's own words, over the whole form
    // rather than at one field.
    QVERIFY(f->click(QStringLiteral("org-creer-valider")));
    QTRY_COMPARE(f->text(QStringLiteral("org-formulaire-erreur")), l10n().orgAlreadyInOrganization());
    QVERIFY(f->text(QStringLiteral("org-places-erreur")).isEmpty());

    // Created: the form gives way to the organization.
    f->svc.clearRoutes();
    // With the prepared 409 removed, the fake service answers by itself, and the same form can be
    // sent again without retyping.
    QVERIFY(f->click(QStringLiteral("org-creer-valider")));
    QTRY_VERIFY(!f->shown(QStringLiteral("org-formulaire")));
    auto* section = f->find<OrganizationSectionController>();
    QCOMPARE(section->pageName(), QStringLiteral("organization"));
    QCOMPARE(section->organizationName(), isolatedName(QStringLiteral("Nord")));
    // Takes the last request, since the refused attempt went to the same address before it. The
    // whole body is compared, so an extra or missing field fails too.
    QVERIFY(f->svc.requestsTo("/api/organizations").back().json() ==
            Json({{"name", "Nord"}, {"seats", 6}, {"interval", "month"}}));
  }

  // Enter in a field takes the button's path once the form is complete; a
  // number Enter had to correct, or a missing name, sends nothing.
  void enterSubmitsACompleteForm_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("seats");  // null: left at the minimum
    QTest::addColumn<int>("sentSeats");  // 0: nothing sent
    // Each row names the field in which Enter is pressed. The seats row with 7 is valid as typed,
    // so a single Enter both leaves the field and sends.
    QTest::newRow("name field") << "org-nom" << "Nord" << QString() << 5;
    QTest::newRow("seat field") << "org-places-champ" << "Nord" << "7" << 7;
    QTest::newRow("name of spaces") << "org-nom" << "  " << QString() << 0;
    QTest::newRow("too few seats, corrected") << "org-places-champ" << "Nord" << "3" << 0;
    QTest::newRow("empty seat field, corrected") << "org-places-champ" << "Nord" << "" << 0;
  }
  void enterSubmitsACompleteForm() {
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, seats);
    QFETCH(int, sentSeats);
    auto f = organizationPage();
    QTRY_VERIFY(f->shown(QStringLiteral("org-creer")));
    QVERIFY(f->click(QStringLiteral("org-creer")));
    QTRY_VERIFY(f->shown(QStringLiteral("org-formulaire")));
    f->type(QStringLiteral("org-nom"), name);
    // Null means "do not touch the field", while an empty text that is not null clears it, so
    // isEmpty would merge two different rows.
    if (!seats.isNull()) selectAllAndType(*f, QStringLiteral("org-places-champ"), seats);
    // Typing left the focus in whichever field came last, so the row's field gets it back before
    // Enter.
    f->item(field)->forceActiveFocus();
    QTest::keyClick(f->window.get(), Qt::Key_Return);
    if (sentSeats == 0) {
      // Every row that sends nothing ends at 5: untouched fields started there, and the 3 and the
      // empty field are corrected up to it.
      QTRY_COMPARE(f->text(QStringLiteral("org-places-champ")), QStringLiteral("5"));
      QCOMPARE(f->sent("/api/organizations"), size_t(0));
      // Nothing was submitted, so no error shows either.
      QVERIFY(f->text(QStringLiteral("org-nom-erreur")).isEmpty());
      QVERIFY(f->shown(QStringLiteral("org-formulaire")));
      return;
    }
    QTRY_VERIFY(!f->shown(QStringLiteral("org-formulaire")));
    QVERIFY(f->svc.requestsTo("/api/organizations").back().json() ==
            Json({{"name", "Nord"}, {"seats", sentSeats}, {"interval", "month"}}));
  }

  void unavailablePitchOffersNoForm() {
    auto f = organizationPage();
    // The first load ends first (the pitch), so that its answer cannot land after the 404's.
    QTRY_VERIFY(f->shown(QStringLiteral("org-creer")));
    // From here on the service answers 404 for the organization, which the page treats as the
    // feature not being offered.
    f->svc.on("GET", "/api/organization", fake::Response::error(404, "not_found"));
    f->find<OrganizationSectionController>()->retry();
    QTRY_VERIFY(f->shown(QStringLiteral("org-indisponible")));
    QVERIFY(!f->shown(QStringLiteral("org-creer")));
    // Calls the controller directly, past the button that is no longer there: the refusal has to
    // sit in the controller, not just in the page.
    f->find<OrganizationSectionController>()->openForm();
    QVERIFY(!f->shown(QStringLiteral("org-formulaire")));
  }

  void organizationPagePictures_data() { test::addThemeRows(QStringLiteral("light")); }
  void organizationPagePictures() {
    QFETCH(QString, mode);
    QFETCH(QString, language);
    const QString pitchPath = test::screenshotPath(QStringLiteral("organization-pitch"), mode, language);
    if (pitchPath.isEmpty()) QSKIP("pictures only when TAVRO_SCREENSHOT_DIR is set");
    ThemeController::instance()->setMode(mode);
    app_->locale.select(language);
    auto f = organizationPage(760);
    QTRY_VERIFY(f->shown(QStringLiteral("org-creer")));
    QTest::qWait(300);
    QVERIFY(f->window->grabWindow().save(pitchPath));
    QVERIFY(f->click(QStringLiteral("org-creer")));
    QTRY_VERIFY(f->shown(QStringLiteral("org-formulaire")));
    // Sending the untouched form puts the name error into the picture.
    QVERIFY(f->click(QStringLiteral("org-creer-valider")));
    QTRY_VERIFY(!f->text(QStringLiteral("org-nom-erreur")).isEmpty());
    QTest::qWait(300);
    QVERIFY(f->window->grabWindow().save(test::screenshotPath(QStringLiteral("organization-form"), mode, language)));
    app_->locale.select(QStringLiteral("en"));
    ThemeController::instance()->setMode(QStringLiteral("light"));
  }
};

TAVRO_APP_TEST_MAIN(TestOrganizationScreens)
#include "tst_organization_screens.moc"
